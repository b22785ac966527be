// A source view's source found in a project, its steps, directive table and
// inactive-code switch, and the file coloured from them.

#include "source/ColoringTestSupport.h"
#include "source/CUnicodeFile.h"
#include "source/ShownSource.h"

#include "mxgen/ProjectBuilder.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "project/records/CRAAutoInsertSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace lumo {
namespace {

// Nine CRLF lines. The trailing comments give the 1-based line numbers that the steps and the
// expected colours refer to.
constexpr const char* kMainText =
    "int main(void)\r\n"          // 1
    "{\r\n"                       // 2
    "    __MxTestPointFuncCall(1);\r\n"  // 3: function-call step
    "#if OLD\r\n"                 // 4
    "    old();\r\n"              // 5
    "#endif\r\n"                  // 6
    "    run(); /* go */\r\n"     // 7: step, mark 1
    "    stop();\r\n"             // 8: unchecked step
    "}\r\n";                      // 9

// SetUp builds one environment with one source and its steps in the temporary folder. It reads the
// project file into m_startup, then loads the environment into m_project; m_source points into
// m_project and lives as long as it.
class ShownSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mxgen::ProjectBuilder builder;
        mxgen::EnvBuilder& env = builder.AddEnvironment("envA");
        mxgen::SourceBuilder& source = env.AddSource("src\\Main.c", kMainText);
        source.Data().inactiveDirectives = {true, false};
        mxgen::FunctionBuilder& main = source.AddFunction("main", 1);
        main.AddStep(0x0020);                       // FuncIn on line 1
        main.AddStep(0x0010 | 8, 2);                // function call on line 3
        main.AddStep(0x0010 | 1, 6).storedValue9 = 1;  // line 7
        main.AddStep(0x0040, 7).checkState = 0;        // line 8
        const mxgen::ProjectBuilder::Output files = builder.Write(m_dir.Path());
        ReadProjectFile(files.projectFile, m_startup);
        const EnvLoadResult result = LoadReportProject(m_startup, files.environmentFolders.at(0), "envA", m_project);
        ASSERT_TRUE(result.Ok()) << result.message;
        m_source = m_project.FirstTestEnv()->Sources().at(0).get();
    }

    test::TempDir m_dir;
    CRAProject m_startup;
    CRAProject m_project;
    CRASourceProp* m_source = nullptr;
};

// The path compares without regard to case. An extra character makes it miss, and an empty project
// finds nothing.
TEST_F(ShownSourceTest, FoundByItsTextPathWithoutRegardToCase)
{
    std::string upper = m_source->SourceTextPath();
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(FindShownSource(m_project, m_source->SourceTextPath()), m_source);
    EXPECT_EQ(FindShownSource(m_project, upper), m_source);
    EXPECT_EQ(FindShownSource(m_project, m_source->SourceTextPath() + "x"), nullptr);
    EXPECT_EQ(FindShownSource(CRAProject(), m_source->SourceTextPath()), nullptr);
}

// ColorInputOfSource gives the steps in line order with 1-based lines, each still pointing to its
// step record, and copies the directive table. This project is not analysed.
TEST_F(ShownSourceTest, StepsInLineOrderWithTheirState)
{
    const SourceColorInput input = ColorInputOfSource(m_project, *m_source);
    ASSERT_EQ(input.steps.size(), 4u);
    const struct {
        int32_t line;
        bool checked, mark1, functionCall;
    } expected[] = {{1, true, false, false}, {3, true, false, true}, {7, true, true, false}, {8, false, false, false}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(input.steps[i].line, expected[i].line);
        EXPECT_EQ(input.steps[i].checked, expected[i].checked) << i;
        EXPECT_EQ(input.steps[i].mark1, expected[i].mark1) << i;
        EXPECT_EQ(input.steps[i].functionCall, expected[i].functionCall) << i;
        EXPECT_NE(input.steps[i].step, nullptr);
    }
    EXPECT_EQ(input.directives, (std::vector<bool>{true, false}));
    EXPECT_FALSE(input.projectAnalysed);
}

// The profile's switch is word 0 of its preprocess settings. When the source carries its own
// settings, setting word 12 and clearing word 0 there turns the result off again although the
// profile's switch is on.
TEST_F(ShownSourceTest, InactiveCodeSwitchOfTheProfileUnlessTheSourceOverrides)
{
    CRAProfile* profile = m_project.FirstTestEnv()->FirstProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(InactiveCodeSwitchOf(m_project, *m_source));
    profile->AutoInsertSettings().preProcess.words[0] = 1;
    EXPECT_TRUE(InactiveCodeSwitchOf(m_project, *m_source));
    CRAAutoInsertSettings* own = m_source->AutoInsertSettings();
    if (own == nullptr)
        GTEST_SKIP() << "the source carries no settings of its own";
    own->preProcess.words[12] = 1;  // the source's own switch, which is off
    own->preProcess.words[0] = 0;
    EXPECT_FALSE(InactiveCodeSwitchOf(m_project, *m_source));
}

TEST_F(ShownSourceTest, TheFileColouredFromItsSource)
{
    m_project.FirstTestEnv()->FirstProfile()->AutoInsertSettings().preProcess.words[0] = 1;
    SourceText text;
    ASSERT_EQ(LoadSourceText(m_source->SourceTextPath(), text), SourceLoadResult::Loaded);
    SourceColorInput input = ColorInputOfSource(m_project, *m_source);
    input.languageKind = kLanguageC;
    SyntaxColorSettings settings;
    CSyntaxEdit scheme(settings);
    SourceColorizer colorizer(text, scheme, input);
    ASSERT_EQ(colorizer.Prepare(), SourceColorizer::PassResult::Colored);
    std::vector<std::string> lines;
    colorizer.ColorLines(0, text.LineCount(), [&](int64_t line, const ColorRuns& runs) {
        lines.push_back(test::ShowRuns(text.LineContent(line), runs));
    });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "S{int main(void)}",
                         "P{{}",
                         "P{    }S{__MxTestPointFuncCall}P{(1);}",
                         "K{#if}P{ OLD}",
                         "I{    old();}",
                         "K{#endif}",
                         "M{    run(); /* go */}",
                         "U{    stop();}",
                         "P{}}",
                         "",
                     }));
}

// A failed load returns OpenFailed and leaves the text as it was.
TEST(SourceTextLoad, MissingFileFails)
{
    SourceText text(u"kept");
    FileError error;
    EXPECT_EQ(LoadSourceText("/no/such/file.c", text, nullptr, &error), SourceLoadResult::OpenFailed);
    EXPECT_EQ(text.Text(), u"kept");
}

}  // namespace
}  // namespace lumo
