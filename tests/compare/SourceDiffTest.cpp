// The project source diff: normalised lines, language kinds, and the blocks
// two versions of an instrumented file give.

#include "DiffEngineTestSupport.h"
#include "SourceDiffTestSupport.h"
#include "compare/CDiffKeyEngine.h"
#include "compare/CWVProjSourceDiff.h"
#include "source/SourceLanguageKind.h"
#include "platform/ResourceTexts.h"
#include "source/CLineAccessFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>

namespace lumo {
namespace {

using test::Describe;
using test::SourceDiffBlocks;

TEST(SourceDiffNormalise, LinesBecomeWhatTheComparisonSees)
{
    struct Case {
        const char* line;
        bool objectOriented;
        bool takesPart;
        const char* normalised;
    };
    const Case cases[] = {
        {"    x = 1;", false, true, "    x = 1;"},
        {"    __MxTestPoint(0x10, 5);", false, false, ""},
        {"    x = 1; /** MX-BC 12 */", false, true, "    x = 1; "},
        // The step argument goes up to the next comma; the comma stays.
        {"    __MxTestPointFuncCall(__MxStep 5, f(a));", false, true, "    __MxTestPointFuncCall(, f(a));"},
        {"    __MxTestPointFuncCall(f(a));", false, true, "    __MxTestPointFuncCall(f(a));"},
        // No comma: the text from the last character on stays.
        {"__MxTestPointFuncCall(__MxStep 7)", false, true, "__MxTestPointFuncCall()"},
        {"__MxTestPointFuncCall(__MxStep 7 \xC3\xA9", false, true, "__MxTestPointFuncCall(\xC3\xA9"},
        // The function-call rule wins over the brace comment.
        {"__MxTestPointFuncCall(__MxStep 1, g()); /** MX-BC 3 */", false, true,
         "__MxTestPointFuncCall(, g()); /** MX-BC 3 */"},
        {"    MxTestPointDriver.MxTestPoint(4);", true, false, ""},
        {"    MxTestPointDriver.MxTestPoint(4);", false, true, "    MxTestPointDriver.MxTestPoint(4);"},
        {"    __MxTestPoint(1);", true, true, "    __MxTestPoint(1);"},
        {"", false, true, ""},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        const char* keyword =
            c.objectOriented ? CWVProjSourceDiff::kObjectTestPointKeyword : CWVProjSourceDiff::kTestPointKeyword;
        EXPECT_EQ(CWVProjSourceDiff::NormaliseLine(line, keyword), c.takesPart) << c.line;
        if (c.takesPart) {
            EXPECT_EQ(line, c.normalised) << c.line;
        }
    }
}

TEST(SourceDiffLanguage, KindFollowsTheExtension)
{
    struct Case {
        const char* path;
        SourceLanguageKind kind;
    };
    const Case cases[] = {
        {"main.c", kLanguageC},           {"C:\\src\\Main.CPP", kLanguageCpp}, {"src/App.java", kLanguageJava},
        {"src\\Form.Cs", kLanguageCSharp}, {"include\\main.h", kLanguageOther}, {"Makefile", kLanguageOther},
        {"dir.c\\readme", kLanguageOther}, {"main.c.bak", kLanguageOther},     {"main.", kLanguageOther},
        {"main.cc", kLanguageOther},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageKindOf(c.path), c.kind) << c.path;
    EXPECT_FALSE(IsObjectOrientedLanguage(LanguageKindOf("main.h")));
    EXPECT_TRUE(IsObjectOrientedLanguage(LanguageKindOf("A.java")));
    EXPECT_TRUE(IsObjectOrientedLanguage(LanguageKindOf("A.cs")));
}

TEST(SourceDiff, BlocksOfTwoVersions)
{
    struct Case {
        const char* name;
        std::vector<std::string> first;
        std::vector<std::string> second;
        bool objectOriented;
        const char* blocks;
    };
    const Case cases[] = {
        {"renumbered test points",
         {"int f(void) {", "  __MxTestPoint(0x10, 1);", "  x = 1;", "  __MxTestPoint(0x10, 2);", "}"},
         {"int f(void) {", "  __MxTestPoint(0x10, 7);", "  x = 1;", "  __MxTestPoint(0x10, 8);", "}"},
         false,
         ""},
        {"brace comment cut off",
         {"int f(void) {", "  if (a) { /** MX-BC 4 */", "}"},
         {"int f(void) {", "  if (a) { ", "}"},
         false,
         ""},
        {"function-call test points renumbered",
         {"a", "  __MxTestPointFuncCall(__MxStep 3, g(x));", "b"},
         {"a", "  __MxTestPointFuncCall(__MxStep 12, g(x));", "b"},
         false,
         ""},
        {"function-call line without step argument compared whole",
         {"a", "  __MxTestPointFuncCall(g(1));", "b"},
         {"a", "  __MxTestPointFuncCall(g(2));", "b"},
         false,
         "3(2,2,1,1)"},
        {"changed line", {"a", "b", "c"}, {"a", "x", "c"}, false, "3(2,2,1,1)"},
        // Positions are line numbers: the first line takes part too.
        {"changed first line", {"a", "b", "c"}, {"z", "b", "c"}, false, "3(1,1,1,1)"},
        {"line added at the end", {"a", "b"}, {"a", "b", "c"}, false, "2(3,3,0,1)"},
        {"line inserted", {"a", "b", "c"}, {"a", "new", "b", "c"}, false, "2(2,2,0,1)"},
        {"object-oriented test points",
         {"class A {", "  MxTestPointDriver.MxTestPoint(1);", "}"},
         {"class A {", "  MxTestPointDriver.MxTestPoint(2);", "}"},
         true,
         ""},
        {"object-oriented call in a C source is plain text",
         {"class A {", "  MxTestPointDriver.MxTestPoint(1);", "}"},
         {"class A {", "  MxTestPointDriver.MxTestPoint(2);", "}"},
         false,
         "3(2,2,1,1)"},
        // The run over the unchanged lines passes the extra test-point line
        // of the second file and counts as many lines in the first: the
        // closing brace is left over as a line of the second file.
        {"test-point line only in the second file",
         {"int f(void) {", "  __MxTestPoint(1);", "  x = 1;", "  __MxTestPoint(2);", "}"},
         {"int f(void) {", "  __MxTestPoint(1);", "  __MxTestPoint(2);", "  x = 1;", "  __MxTestPoint(3);", "}"},
         false,
         "2(6,6,0,1)"},
        // A run that starts on a test-point line of the shorter file (here the
        // first: both are equally long) passes it even when nothing is equal.
        {"changed line right after a test point",
         {"int f(void) {", "  __MxTestPoint(1);", "  x = 1;", "}"},
         {"int f(void) {", "  __MxTestPoint(9);", "  x = 2;", "}"},
         false,
         "2(2,2,0,1) 1(3,4,1,0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(SourceDiffBlocks(c.first, c.second, c.objectOriented)), c.blocks) << c.name;
}

// Without test-point lines the source diff is a plain line diff: the same
// items as the key engine over the same lines, also when the search is split.
TEST(SourceDiff, PlainLinesGiveThePlainDifference)
{
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        auto lines = [&](int count) {
            std::vector<std::string> result;
            for (int i = 0; i < count; ++i)
                result.push_back(std::string(1, static_cast<char>('a' + random() % 4)));
            return result;
        };
        const std::vector<std::string> first = lines(static_cast<int>(random() % 60));
        const std::vector<std::string> second = lines(static_cast<int>(random() % 60));
        const int64_t budget = round % 2 == 0 ? CDiffEngineBase::kDefaultNodeBudget : 64;

        test::LineStream stream1(first), stream2(second);
        CWVProjSourceDiff diff;
        diff.SetSequences(&stream1, &stream2, false);
        diff.SetNodeBudget(budget);
        NullProgress progress;
        ASSERT_EQ(diff.Run(&progress, true), CDiffEngineBase::kFinished);

        CDiffKeyEngine<std::string> plain(first, second);
        plain.SetNodeBudget(budget);
        ASSERT_EQ(plain.Run(&progress, true), CDiffEngineBase::kFinished);
        EXPECT_EQ(Describe(diff.Items()), Describe(plain.Items())) << "round " << round;
        EXPECT_EQ(test::CheckMergedScript(first, second, diff.Items()), "") << "round " << round;
    }
}

TEST(SourceDiff, BuildsTheIndexesAndReportsMissingInput)
{
    test::LineStream stream1({"a"}), stream2({"b"});
    CWVProjSourceDiff diff;
    diff.SetSequences(&stream1, &stream2, false);
    EXPECT_EQ(stream1.indexBuilds, 1);
    EXPECT_EQ(stream2.indexBuilds, 1);

    CWVProjSourceDiff empty;
    NullProgress progress;
    EXPECT_EQ(empty.Run(&progress, true), CDiffEngineBase::kInputMissing);
    EXPECT_EQ(empty.GetErrorMessage(), "Internal Error! File not found.");
}

TEST(SourceDiff, CancelLeavesNoResult)
{
    test::LineStream stream1({"a", "b", "c"}), stream2({"x", "y", "c"});
    CWVProjSourceDiff diff;
    diff.SetSequences(&stream1, &stream2, false);
    CancelAtProgress cancel(0);
    EXPECT_EQ(diff.Run(&cancel, true), CDiffEngineBase::kCancelled);
    EXPECT_EQ(diff.GetErrorMessage(), ResText(20355));
    EXPECT_EQ(diff.GetItemCount(), 0);
}

// Two files of different character code and line ends with the same text
// hold the same lines.
TEST(SourceDiff, ComparesSourceFilesByLine)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.File("a.c"), "int f(void) {\r\n  __MxTestPoint(0x10, 1);\r\n  x = 1;\r\n  y = 1;\r\n}\r\n");
    test::WriteFileBytes(dir.File("b.c"),
                         "\xEF\xBB\xBFint f(void) {\n  __MxTestPoint(0x10, 9);\n  x = 1;\n  y = 2;\n}\n");
    CLineAccessFile file1(CEncoding(), dir.File("a.c"));
    CLineAccessFile file2(CEncoding(), dir.File("b.c"));
    CWVProjSourceDiff diff;
    diff.SetSequences(&file1, &file2, false);
    NullProgress progress;
    ASSERT_EQ(diff.Run(&progress, true), CDiffEngineBase::kFinished);
    EXPECT_EQ(Describe(diff.Items()), "3(4,4,1,1)");
}

}  // namespace
}  // namespace lumo
