// What a source view remembers between show-line requests: the shown file,
// a failed load that refuses every later request, cancelled loads, and the
// warning of a directive table out of step with the text.

#include "source/CSyntaxEdit.h"
#include "source/SourceViewSession.h"

#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "support/RecordingNotifier.h"
#include "support/InstalledTexts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

// Each test gets a temporary directory holding two C files with CR LF line ends. a.c is a single
// plain line. In b.c a block comment spans the first two lines, with an #if directive after its
// close on the second.
class SourceViewSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteFileBytes(m_dir.File("a.c"), "int a;\r\n");
        test::WriteFileBytes(m_dir.File("b.c"), "/* b\r\n*/ #if X\r\nx;\r\n");
    }

    // Loads a file from the temporary directory, always as C whatever the given input says, with
    // no progress object unless one is passed.
    SourceLoadOutcome Load(const std::string& name, SourceColorInput input = {}, IProgress* progress = nullptr)
    {
        input.languageKind = kLanguageC;
        return LoadColoredSource(m_dir.File(name), std::move(input), scheme, progress);
    }

    test::InstalledTexts m_texts;
    test::TempDir m_dir;
    SyntaxColorSettings settings;
    // Members are initialised in declaration order, so settings exists before the scheme built
    // from it.
    CSyntaxEdit scheme{settings};
    test::RecordingNotifier notifier;
};

TEST_F(SourceViewSessionTest, ShowsALoadedFileAndKnowsItWhateverTheCase)
{
    SourceViewSession session;
    EXPECT_TRUE(session.NeedsLoad(m_dir.File("a.c")));
    EXPECT_FALSE(session.Accept(Load("a.c"), &notifier));
    ASSERT_NE(session.Shown(), nullptr);
    EXPECT_EQ(session.Shown()->text.LineContent(0), u"int a;");
    EXPECT_TRUE(session.Shown()->colorizer->IsColored());
    // File names are compared ignoring case, so A.C names the file already shown.
    EXPECT_FALSE(session.NeedsLoad(m_dir.File("A.C")));
    EXPECT_TRUE(session.NeedsLoad(m_dir.File("b.c")));
    EXPECT_FALSE(session.Refuses());
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(SourceViewSessionTest, AFailedLoadRefusesEveryLaterRequest)
{
    SourceViewSession session;
    session.Accept(Load("a.c"), &notifier);
    session.Accept(Load("missing.c"), &notifier);
    // The missing file is told once and the previous text stays shown. From then on every request
    // is refused, even for a file that loads.
    EXPECT_EQ(notifier.messages, std::vector<std::string>{"File open error!"});
    EXPECT_TRUE(session.Refuses());
    EXPECT_EQ(session.Shown()->text.LineContent(0), u"int a;");  // the old text stays
    EXPECT_FALSE(session.NeedsLoad(m_dir.File("missing.c")));
    session.Accept(Load("b.c"), &notifier);
    EXPECT_TRUE(session.Refuses());
}

TEST_F(SourceViewSessionTest, ACancelledLoadChangesNothing)
{
    SourceViewSession session;
    session.Accept(Load("a.c"), &notifier);
    CancelAtProgress cancel(0);
    const SourceLoadOutcome outcome = Load("b.c", {}, &cancel);
    EXPECT_EQ(outcome.result, SourceLoadResult::Cancelled);
    // Handing the cancelled outcome to Accept leaves a.c shown, leaves b.c still needing a load,
    // and does not make the session refuse.
    session.Accept(Load("b.c", {}, &cancel), &notifier);
    EXPECT_FALSE(session.Refuses());
    EXPECT_TRUE(session.NeedsLoad(m_dir.File("b.c")));
    EXPECT_EQ(session.Shown()->fileName, m_dir.File("a.c"));
}

TEST_F(SourceViewSessionTest, ADirectiveAfterAMultiLineCommentIsTold)
{
    SourceColorInput input;
    // With one true table entry and the inactive-code switch on, the directive on b.c's second
    // line, after the comment that closes there, brings one warning. The line after it stays plain
    // text of two characters.
    input.directives = {true};
    input.inactiveCodeSwitch = true;
    SourceViewSession session;
    EXPECT_EQ(session.Accept(Load("b.c", input), &notifier), 1);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0], ResText(kTextDirectiveWarning));
    EXPECT_EQ(session.Shown()->colorizer->ColorLine(2), (ColorRuns{{0, 2, ColorType::PlainText}}));

    // Coloured again without the table (the caller dropped it): no warning.
    EXPECT_FALSE(session.Recolor({}, scheme, &notifier));
    EXPECT_EQ(notifier.messages.size(), 1u);
    // In mode 3 recolouring leaves the text uncoloured.
    scheme.SetMode(3);
    session.Recolor({}, scheme, &notifier);
    EXPECT_FALSE(session.Shown()->colorizer->IsColored());
}

}  // namespace
}  // namespace lumo
