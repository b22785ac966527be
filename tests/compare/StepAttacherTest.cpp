// The step attacher over projects written by the mxgen builder: two builds of
// the same sources, read as the reports' own projects, get their steps paired
// by place in the source files.

#include "StepAttacherTestSupport.h"
#include "compare/CLumoStepAttacher.h"
#include "platform/Exceptions.h"
#include "platform/HostPath.h"
#include "platform/ResourceTexts.h"
#include "project/CRAProfile.h"
#include "source/CLineAccessFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lumo {
namespace {

using test::LoadProject;
using test::MatchedLines;
using test::SourceLines;

const std::vector<std::string> kMainLines{
    "#include \"app.h\"",            // 1
    "int Init(void) {",              // 2
    "  __MxTestPoint(0x10, 1);",     // 3
    "  x = 0;",                      // 4
    "  __MxTestPoint(0x10, 2);",     // 5
    "}",                             // 6
    "",                              // 7
    "int Run(int n) {",              // 8
    "  __MxTestPoint(0x10, 3);",     // 9
    "  for (i = 0; i < n; i++) {",   // 10
    "    __MxTestPoint(0x10, 4);",   // 11
    "    Step(i);",                  // 12
    "  }",                           // 13
    "  __MxTestPoint(0x10, 5);",     // 14
    "}",                             // 15
};

const std::vector<std::string> kUtilLines{
    "int Helper(void) {",
    "  __MxTestPoint(0x20, 1);",
    "  return 1;",
    "}",
};

// The main source with lines inserted before line `before` (1-based).
std::vector<std::string> MainWith(size_t before, const std::vector<std::string>& inserted)
{
    std::vector<std::string> lines = kMainLines;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(before - 1), inserted.begin(), inserted.end());
    return lines;
}

std::vector<std::string> WithoutLine(size_t line)
{
    // Removing a 1-based line moves every later line up by one. WithoutLine(11) drops Run's second
    // step, and the step on 14 moves to 13.
    std::vector<std::string> lines = kMainLines;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line - 1));
    return lines;
}

// Keeps every title, text and percent in call order so a test can check the whole sequence
// afterwards.
class RecordingProgress : public IProgress {
public:
    void SetTitle(const std::string& title) override { titles.push_back(title); }
    void SetText(const std::string& text) override { texts.push_back(text); }
    bool Report(int percent) override
    {
        percents.push_back(percent);
        // Returning true means this progress never asks the attacher to stop.
        return true;
    }
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    std::vector<int> percents;
};

class StepAttacherTest : public ::testing::Test {
protected:
    // Each name is a folder inside the fixture's own temporary directory, so builds in one test
    // cannot overwrite each other.
    std::unique_ptr<test::LoadedProject> Load(const std::string& name, const std::vector<SourceLines>& sources)
    {
        return LoadProject(m_dir.File(name), sources);
    }

    test::TempDir m_dir;
};

TEST_F(StepAttacherTest, PairsStepsAtTheSamePlace)
{
    struct Case {
        const char* name;
        std::vector<std::string> second;
        const char* matched;  // each step of the first build: line > its partner's line
    };
    const Case cases[] = {
        {"identical sources", kMainLines, "3>3 5>5 9>9 11>11 14>14"},
        {"lines inserted before a function", MainWith(7, {"static int y;", "/* run */"}),
         "3>3 5>5 9>11 11>13 14>16"},
        {"test-point line only in the second file", MainWith(13, {"    __MxTestPoint(0x10, 9);"}),
         "3>3 5>5 9>9 11>11 14>15"},
        {"test-point line only in the first file", WithoutLine(11), "3>3 5>5 9>9 11>- 14>13"},
        {"line inserted inside a function", MainWith(13, {"    Trace(i);"}), "3>3 5>5 9>9 11>11 14>15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index (0, 1, 2, …) prefixes the folder names, so every case writes its two
        // builds to fresh folders.
        const std::string folder = std::to_string(&c - cases);
        auto first = Load(folder + "a", {{"src\\main.c", kMainLines}});
        auto second = Load(folder + "b", {{"src\\main.c", c.second}});
        CLumoStepAttacher attacher;
        // A null progress runs the pairing without any progress calls. The message is streamed so
        // that a failure shows the attacher's reason.
        ASSERT_EQ(attacher.AttachMatchedStep(&first->report, &second->report, nullptr), CLumoStepAttacher::kDone)
            << attacher.Message();
        // A successful run leaves this set, while every failing case in the error test expects it
        // cleared.
        EXPECT_TRUE(attacher.PairByNumber());
        // MatchedLines also prints "one-way" when a partner does not point back, so this checks
        // that the links go both ways.
        EXPECT_EQ(MatchedLines(*first->Source("main.c")), c.matched);
    }
}

TEST_F(StepAttacherTest, ObjectOrientedSourcesSkipTheirDriverCalls)
{
    const std::vector<std::string> v1{"class A {", "void run() {", "  MxTestPointDriver.MxTestPoint(1);",
                                      "  work();", "  MxTestPointDriver.MxTestPoint(2);", "}", "}"};
    std::vector<std::string> v2 = v1;
    // The second build differs only in the numbers inside the driver calls. The expected "3>3 5>5"
    // shows those differing calls do not count as changed lines.
    v2[2] = "  MxTestPointDriver.MxTestPoint(7);";
    v2[4] = "  MxTestPointDriver.MxTestPoint(8);";
    auto first = Load("a", {{"src\\A.java", v1}});
    auto second = Load("b", {{"src\\A.java", v2}});
    CLumoStepAttacher attacher;
    ASSERT_EQ(attacher.AttachMatchedStep(&first->report, &second->report, nullptr), CLumoStepAttacher::kDone);
    EXPECT_EQ(MatchedLines(*first->Source("A.java")), "3>3 5>5");
}

TEST_F(StepAttacherTest, SourceWithoutPartnerStaysUnpaired)
{
    // util.c exists only in the first build, so it has no partner source.
    auto first = Load("a", {{"src\\main.c", kMainLines}, {"src\\util.c", kUtilLines}});
    auto second = Load("b", {{"src\\main.c", kMainLines}});
    CLumoStepAttacher attacher;
    ASSERT_EQ(attacher.AttachMatchedStep(&first->report, &second->report, nullptr), CLumoStepAttacher::kDone);
    // Only sources found in both builds are listed, with the two lists aligned by index.
    ASSERT_EQ(attacher.FirstSources().size(), 1u);
    EXPECT_EQ(attacher.FirstSources()[0], first->Source("main.c"));
    EXPECT_EQ(attacher.SecondSources()[0], second->Source("main.c"));
    EXPECT_EQ(MatchedLines(*first->Source("main.c")), "3>3 5>5 9>9 11>11 14>14");
    // A source without a partner still gets its steps visited and left unlinked.
    EXPECT_EQ(MatchedLines(*first->Source("util.c")), "2>-");
}

TEST_F(StepAttacherTest, MissingSourceFileFailsWithTheFileMessage)
{
    auto first = Load("a", {{"src\\main.c", kMainLines}, {"src\\util.c", kUtilLines}});
    auto second = Load("b", {{"src\\main.c", kMainLines}, {"src\\util.c", kUtilLines}});
    // Only the second build's util.c text is removed, after both projects have loaded.
    const std::string missing = second->Source("util.c")->SourceTextPath();
    ASSERT_TRUE(std::filesystem::remove(LocalPath(missing)));
    std::string expected;
    // Opening the missing file directly gives the exact exception text the attacher is expected to
    // pass on.
    try {
        CLineAccessFile file(CEncoding(), missing);
    } catch (const FileException& error) {
        expected = error.what();
    }
    // Without this guard, an open that did not throw would leave both messages empty and the
    // comparison would prove nothing.
    ASSERT_FALSE(expected.empty());

    CLumoStepAttacher attacher;
    EXPECT_EQ(attacher.AttachMatchedStep(&first->report, &second->report, nullptr), CLumoStepAttacher::kFailed);
    EXPECT_EQ(attacher.Message(), expected);
    // main.c is listed before util.c, so its pairs are made before the failure and are not undone.
    EXPECT_EQ(MatchedLines(*first->Source("main.c")), "3>3 5>5 9>9 11>11 14>14") << "earlier pairs stay";
    EXPECT_EQ(MatchedLines(*first->Source("util.c")), "2>-");
}

TEST_F(StepAttacherTest, CancelStopsWithResultTwo)
{
    auto first = Load("a", {{"src\\main.c", kMainLines}});
    auto second = Load("b", {{"src\\main.c", MainWith(7, {"static int y;"})}});
    {
        CLumoStepAttacher attacher;
        CancelAtProgress cancel(0);  // while the files are compared
        EXPECT_EQ(attacher.AttachMatchedStep(&first->report, &second->report, &cancel), CLumoStepAttacher::kCancelled);
        // Stopping while the files are compared leaves every step of the first build unpaired.
        EXPECT_EQ(MatchedLines(*first->Source("main.c")), "3>- 5>- 9>- 11>- 14>-");
    }
    {
        CLumoStepAttacher attacher;
        CancelAtProgress cancel(100);  // at the end of the pairing
        EXPECT_EQ(attacher.AttachMatchedStep(&first->report, &second->report, &cancel), CLumoStepAttacher::kCancelled);
        // A stop at the very end still reports kCancelled, and the message is resource text 20355
        // rather than empty.
        EXPECT_EQ(attacher.Message(), ResText(20355));
    }
}

TEST_F(StepAttacherTest, ShowsTheFileAndReportsRisingProgress)
{
    auto first = Load("a", {{"src\\main.c", kMainLines}, {"src\\util.c", kUtilLines}});
    // The inserted line gives main.c real differences, so its comparison has work to report.
    auto second = Load("b", {{"src\\main.c", MainWith(7, {"static int y;"})}, {"src\\util.c", kUtilLines}});
    CLumoStepAttacher attacher;
    RecordingProgress progress;
    ASSERT_EQ(attacher.AttachMatchedStep(&first->report, &second->report, &progress), CLumoStepAttacher::kDone);
    ASSERT_EQ(progress.titles.size(), 1u);
    // The same resource formatted without a file name serves as both the title and the first text.
    EXPECT_EQ(progress.titles[0], ResFormat(26021, {}));
    EXPECT_EQ(progress.texts,
              (std::vector<std::string>{ResFormat(26021, {}), ResFormat(26021, {"main.c"}), ResFormat(26021, {"util.c"})}));
    ASSERT_FALSE(progress.percents.empty());
    // The percents never go down and end at exactly 100.
    EXPECT_TRUE(std::is_sorted(progress.percents.begin(), progress.percents.end()));
    EXPECT_EQ(progress.percents.back(), 100);
}

TEST_F(StepAttacherTest, RunningAgainStartsAfresh)
{
    auto first = Load("a", {{"src\\main.c", kMainLines}});
    auto second = Load("b", {{"src\\main.c", kMainLines}});
    // In this third build, main.c is a different file with a function and no steps.
    auto other = Load("c", {{"src\\other.c", {"int Other(void) {", "  __MxTestPoint(0x10, 1);", "}"}},
                            {"src\\main.c", {"int Gone(void) {", "}"}}});
    CLumoStepAttacher attacher;
    ASSERT_EQ(attacher.AttachMatchedStep(&first->report, &second->report, nullptr), CLumoStepAttacher::kDone);
    EXPECT_EQ(MatchedLines(*first->Source("main.c")), "3>3 5>5 9>9 11>11 14>14");
    // The source of the same key in the third build is another file: nothing pairs.
    ASSERT_EQ(attacher.AttachMatchedStep(&first->report, &other->report, nullptr), CLumoStepAttacher::kDone);
    // The second run drops the pairs from the first run instead of keeping them where nothing new
    // pairs.
    EXPECT_EQ(MatchedLines(*first->Source("main.c")), "3>- 5>- 9>- 11>- 14>-");
}

TEST(StepAttacherErrors, MissingProjectEnvironmentOrProfile)
{
    CRAProject withEnvironment;
    // The environment and profile here are empty, which is enough to pass every check. The
    // returned pointer lets the profile be added after the unique_ptr has moved in.
    CRATestEnv* env = withEnvironment.InsertTestEnvFront(std::make_unique<CRATestEnv>());
    env->InsertProfileFront(std::make_unique<CRAProfile>());
    CRAProject withoutEnvironment;
    CRAProject withoutProfile;
    withoutProfile.InsertTestEnvFront(std::make_unique<CRATestEnv>());

    struct Case {
        CRAProject* first;
        CRAProject* second;
        const char* message;
    };
    // Each check is tried on both sides: a null project, a project with no test environment, and
    // an environment with no profile.
    const Case cases[] = {
        {nullptr, &withEnvironment, "Internal error: AttachMatchedStep: Illegal parameter."},
        {&withEnvironment, nullptr, "Internal error: AttachMatchedStep: Illegal parameter."},
        {&withEnvironment, &withoutEnvironment, "Internal error: AttachMatchedStep: TestEnv not found."},
        {&withoutEnvironment, &withEnvironment, "Internal error: AttachMatchedStep: TestEnv not found."},
        {&withEnvironment, &withoutProfile, "Internal error: AttachMatchedStep: Profile not found."},
        {&withoutProfile, &withEnvironment, "Internal error: AttachMatchedStep: Profile not found."},
    };
    for (const Case& c : cases) {
        CLumoStepAttacher attacher;
        EXPECT_EQ(attacher.AttachMatchedStep(c.first, c.second, nullptr), CLumoStepAttacher::kFailed);
        EXPECT_EQ(attacher.Message(), c.message);
        EXPECT_FALSE(attacher.PairByNumber()) << "nothing is paired";
    }
    CLumoStepAttacher attacher;
    // A project with an environment and profile but no sources finishes normally, even when
    // compared with itself.
    EXPECT_EQ(attacher.AttachMatchedStep(&withEnvironment, &withEnvironment, nullptr), CLumoStepAttacher::kDone);
}

// Keys compose with the second project's base and mask.
TEST(StepAttacherSources, PairedByComposedKey)
{
    auto addSource = [](CRATestEnv& env, uint32_t key) {
        auto source = std::make_unique<CRASourceProp>();
        source->SetKey(SourceKey(key));
        return env.AppendSource(std::move(source));
    };
    CRAProject project1;
    CRATestEnv* env1 = project1.InsertTestEnvFront(std::make_unique<CRATestEnv>());
    // The first build's keys are used as they stand. a1 (0x80000010) pairs with a2 (0x40000010),
    // and c1 with c2.
    CRASourceProp* a1 = addSource(*env1, 0x80000010);
    addSource(*env1, 0x80000020);
    CRASourceProp* c1 = addSource(*env1, 0x80000030);
    CRAProject project2;
    project2.SetSourceKeyBase(0x40000000);
    CRATestEnv* env2 = project2.InsertTestEnvFront(std::make_unique<CRATestEnv>());
    CRASourceProp* c2 = addSource(*env2, 0x40000030);
    CRASourceProp* a2 = addSource(*env2, 0x40000010);
    // The literal 0x80000020 finds no partner for the first project's middle source.
    addSource(*env2, 0x80000020);  // the first project's key, not the composed one

    CLumoStepAttacher attacher;
    // PairSources can be called alone, without AttachMatchedStep.
    attacher.PairSources(*env1, *env2);
    EXPECT_EQ(attacher.FirstSources(), (std::vector<CRASourceProp*>{a1, c1}));
    // The second list follows the first project's order, so a2 comes before c2 even though c2 was
    // appended first.
    EXPECT_EQ(attacher.SecondSources(), (std::vector<CRASourceProp*>{a2, c2}));
}

TEST(StepAttacherSources, StepsSortedByLineWithTheExchangeSort)
{
    CRASourceProp source;
    CRAFuncProp late, early;
    late.SetFirstLine(20);
    early.SetFirstLine(10);
    // These unique_ptrs keep the steps alive for the whole test, while the functions are given
    // only raw pointers.
    std::vector<std::unique_ptr<CRAStepSimple>> owned;
    auto addStep = [&](CRAFuncProp& function, int32_t offset) {
        auto step = std::make_unique<CRAStepSimple>();
        step->SetLineOffset(offset);
        function.AppendStep(step.get());
        owned.push_back(std::move(step));
        return owned.back().get();
    };
    CRAStepSimple* l0 = addStep(late, 0);
    CRAStepSimple* l1 = addStep(late, 5);
    CRAStepSimple* e0 = addStep(early, 0);
    CRAStepSimple* e1 = addStep(early, 10);  // line 20, as l0
    CRAStepSimple* e2 = addStep(early, 1);
    // The later function is added first, so collection order is not line order.
    source.AddFunction(&late);
    source.AddFunction(&early);

    std::vector<int64_t> lines;
    std::vector<CRAStepSimple*> steps;
    CLumoStepAttacher::CollectStepsByLine(source, lines, steps);
    // Each line is the function's first line plus the step's offset: l1 is 20 + 5 = 25, and e2 is
    // 10 + 1 = 11.
    EXPECT_EQ(lines, (std::vector<int64_t>{10, 11, 20, 20, 25}));
    // From [l0 l1 e0 e1 e2] the exchanges leave e1 ahead of l0 on line 20,
    // although l0 came first: the order of equal lines follows the exchanges.
    EXPECT_EQ(steps, (std::vector<CRAStepSimple*>{e0, e2, e1, l0, l1}));
}

}  // namespace
}  // namespace lumo
