// The object tree: function lists, module trees and ids, source keys, the
// test point table, check states, the shared error record, paths and the
// environment list.

#include "platform/Exceptions.h"
#include "project/CModuleIDMgr.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProfileMgr.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectPaths.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lumo {
namespace {

// Builds small object trees in memory and checks their rules: function lists without duplicates,
// depth-first module lookup, module ids from 1 to 255, source keys from base and mask, and test
// point numbering across sources. It also covers check states spreading through module trees, the
// error record shared by all model objects, the modified lock, Windows path arithmetic and the
// environment list. MakeStep creates a step with a step number and a stored test point value and
// returns it as the base step type that RegisterStep takes. ModelFixture owns the project, and its
// env and profile pointers point into it.
std::unique_ptr<CRAStepSimple> MakeStep(uint16_t number, int32_t testPoint)
{
    auto step = std::make_unique<CRAStepProp>();
    step->SetNumber(StepNumber(number));
    step->SetTestPointValue(testPoint);
    return step;
}

// A project with one environment, one profile and sources whose steps carry
// the given test point values (one function per source).
struct ModelFixture {
    CRAProject project;
    // Owned by project and env; these pointers stay valid as long as the fixture lives.
    CRATestEnv* env;
    CRAProfile* profile;

    ModelFixture()
    {
        // Each Front insert takes ownership and returns the raw pointer kept in the fields.
        env = project.InsertTestEnvFront(std::make_unique<CRATestEnv>());
        profile = env->InsertProfileFront(std::make_unique<CRAProfile>());
    }

    CRASourceProp* AddSource(uint32_t key, const std::vector<int32_t>& testPoints, bool withSteps = true)
    {
        auto created = std::make_unique<CRASourceProp>();
        created->SetKey(SourceKey(key));
        // The environment takes ownership; the profile only receives the pointer on the next line.
        CRASourceProp* source = env->AppendSource(std::move(created));
        profile->AppendSource(source);
        // With withSteps false the source gets no function, which the numbering test uses as a
        // gap.
        if (!withSteps)
            return source;
        CRAFuncProp* function = profile->AppendFunction(SourceKey(key), std::make_unique<CRAFuncProp>());
        source->AddFunction(function);
        // Step numbers start at 1 within each function, so a source's steps are numbered 1, 2, 3
        // and so on.
        uint16_t number = 1;
        for (int32_t tp : testPoints)
            function->AppendStep(profile->RegisterStep(SourceKey(key), MakeStep(number++, tp)));
        return source;
    }
};

TEST(FunctionList, AddingTheSameFunctionTwiceKeepsOneEntry)
{
    CRAModuleProp module;
    CRAFuncProp f, g;
    EXPECT_TRUE(module.AddFunction(&f));
    // Adding or inserting a pointer already in the list returns false and keeps a single entry.
    EXPECT_FALSE(module.AddFunction(&f));
    EXPECT_TRUE(module.InsertFunction(0, &g));
    EXPECT_FALSE(module.InsertFunction(1, &g));
    ASSERT_EQ(module.GetFunctionCount(), 2u);
    EXPECT_EQ(module.GetFunctionAt(0), &g);
    // Past the end, GetFunctionAt returns null, while RemoveAt throws.
    EXPECT_EQ(module.GetFunctionAt(2), nullptr);
    EXPECT_THROW(module.RemoveAt(2), InvalidArgumentException);
    EXPECT_TRUE(module.RemoveFunction(&g));
    EXPECT_EQ(module.GetFunctionAt(0), &f);
}

TEST(ModuleTree, FindByNameIsDepthFirstAndCaseSensitive)
{
    CRAModuleProp root;
    root.SetName("root");
    CRAModuleProp* a = root.AppendSubModule(std::make_unique<CRAModuleProp>());
    a->SetName("a");
    CRAModuleProp* deep = a->AppendSubModule(std::make_unique<CRAModuleProp>());
    deep->SetName("x");
    CRAModuleProp* b = root.AppendSubModule(std::make_unique<CRAModuleProp>());
    b->SetName("x");
    // The depth-first search reaches the x under a before the later sibling b, which is also named
    // x.
    EXPECT_EQ(root.FindByName("x"), deep);
    EXPECT_EQ(root.FindByName("X"), nullptr);
    // The search includes the module it starts from.
    EXPECT_EQ(root.FindByName("root"), &root);
    EXPECT_EQ(deep->TopModule(), &root);
}

TEST(ModuleIds, GivesTheLowestFreeIdAndNoneWhenAllAreUsed)
{
    CModuleIDMgr ids;
    std::vector<std::unique_ptr<CRAModuleProp>> modules;
    for (int i = 0; i < 256; ++i)
        modules.push_back(std::make_unique<CRAModuleProp>());
    // Ids are handed out lowest first starting at 1, so module i gets i + 1.
    for (int i = 0; i < 255; ++i)
        EXPECT_EQ(ids.IdOf(modules[i].get()), i + 1);
    // Once ids 1 to 255 are taken, the 256th module gets 0.
    EXPECT_EQ(ids.IdOf(modules[255].get()), 0) << "ids end at 255";
    EXPECT_EQ(ids.IdOf(modules[3].get()), 4) << "a module keeps its id";
    ids.ReleaseId(4);
    EXPECT_FALSE(ids.IsIdInUse(4));
    // Releasing 4 frees the lowest id, which the waiting module then takes.
    EXPECT_EQ(ids.IdOf(modules[255].get()), 4);
}

TEST(SourceKeys, ComposeFromBaseAndMask)
{
    CRAProject project;
    EXPECT_EQ(project.ComposeSourceKey(SourceNumber(5)), SourceKey(0x80000005));
    // Bit 0x4000 of 0x4005 is dropped, leaving 5, so the number is cut to its low bits before the
    // base is added and both calls give 0x80000005.
    EXPECT_EQ(project.ComposeSourceKey(SourceNumber(0x4005)), SourceKey(0x80000005));
    // Codes 3 and 7 give their own masks, while codes 0, 1, 2 and 4 all give 0x3FFF0.
    project.SetSourceMaskFromLayoutCode(3);
    EXPECT_EQ(project.SourceMask(), 0x1FFF0u);
    project.SetSourceMaskFromLayoutCode(7);
    EXPECT_EQ(project.SourceMask(), 0u);
    for (int code : {0, 1, 2, 4}) {
        project.SetSourceMaskFromLayoutCode(code);
        EXPECT_EQ(project.SourceMask(), 0x3FFF0u) << code;
    }
    // Reset puts back mask 0x3FFF and kind tag MX70, not any mask a layout code gives.
    project.Reset();
    EXPECT_EQ(project.SourceMask(), 0x3FFFu);
    EXPECT_EQ(project.KindTag(), "MX70");
}

TEST(TestPointTable, NumbersStepsInSourceOrderSkippingUnnumberedOnes)
{
    ModelFixture m;
    // The stored test point values are 0, -1, 5 and then 9; -1 marks a step with no test point.
    m.AddSource(0x80000010, {0, -1, 5});
    m.AddSource(0x80000020, {9});
    m.profile->BuildTestPointTable();
    ASSERT_EQ(m.profile->TestPointCount(), 3u);
    const auto& first = *m.profile->StepsOfSource(SourceKey(0x80000010));
    EXPECT_EQ(m.profile->FindStepByTestPoint(TestPointNumber(0)), first[0].get());
    // Numbers are given in order, not taken from the stored values: 0 goes to the first step, 1 to
    // the third step (stored 5) and 2 to the second source's step (stored 9), so the count is 3.
    EXPECT_EQ(m.profile->FindStepByTestPoint(TestPointNumber(1)), first[2].get())
        << "the step after an unnumbered one takes the number it would have had";
    SourceKey key;
    ASSERT_TRUE(m.profile->SourceKeyOfTestPoint(TestPointNumber(2), key));
    EXPECT_EQ(key, SourceKey(0x80000020));
    StepNumber number;
    ASSERT_TRUE(m.profile->StepNumberOfTestPoint(TestPointNumber(2), number));
    // Step numbers follow MakeStep order from 1, so test point 2 is step 1 of the second source.
    EXPECT_EQ(number, StepNumber(1));
    EXPECT_EQ(m.profile->SourceOfTestPoint(TestPointNumber(2))->Key(), SourceKey(0x80000020));
    // Numbers past the count and negative numbers find nothing.
    EXPECT_EQ(m.profile->FindStepByTestPoint(TestPointNumber(3)), nullptr);
    EXPECT_EQ(m.profile->FindStepByTestPoint(TestPointNumber(-1)), nullptr);
}

TEST(TestPointTable, ASourceWithoutStepsStopsTheNumbering)
{
    ModelFixture m;
    m.AddSource(0x80000010, {0});
    // The middle source has no function or steps, so numbering stops there and the third source's
    // two steps get none: the count is 1, not 3.
    m.AddSource(0x80000020, {}, false);
    m.AddSource(0x80000030, {1, 2});
    m.profile->BuildTestPointTable();
    EXPECT_EQ(m.profile->TestPointCount(), 1u);
}

TEST(Lookups, ProjectFindsStepsBySourceNumber)
{
    ModelFixture m;
    // Two steps without test points, numbered 1 and 2; FindStep goes by step number, not test
    // point.
    m.AddSource(0x80000005, {-1, -1});
    EXPECT_NE(m.project.FindStep(SourceNumber(5), StepNumber(2)), nullptr);
    EXPECT_EQ(m.project.FindStep(SourceNumber(5), StepNumber(3)), nullptr);
    EXPECT_EQ(m.project.FindStep(SourceNumber(6), StepNumber(1)), nullptr);
    EXPECT_EQ(m.project.FindSource(SourceNumber(5))->Key(), SourceKey(0x80000005));
    EXPECT_EQ(m.project.GetTestEnv(), m.env);
    EXPECT_EQ(m.profile->GetTestEnv(), m.env);
}

TEST(CheckStates, ModuleStatePropagatesAndMixesFromChildren)
{
    ModelFixture m;
    m.AddSource(0x80000010, {-1});
    m.AddSource(0x80000020, {-1});
    CRAFuncProp* f1 = m.env->Sources()[0]->GetFunctionAt(0);
    CRAFuncProp* f2 = m.env->Sources()[1]->GetFunctionAt(0);
    CRAModuleProp& root = m.env->RootModule();
    CRAModuleProp* sub = root.AppendSubModule(std::make_unique<CRAModuleProp>());
    root.AddFunction(f1);
    sub->AddFunction(f2);
    // The true argument carries Off down through sub-modules to their functions, f2 included
    // through sub.
    root.SetCheckState(CheckState::Off, true);
    EXPECT_EQ(f1->GetCheckState(), CheckState::Off);
    EXPECT_EQ(f2->GetCheckState(), CheckState::Off);
    EXPECT_EQ(sub->GetCheckState(), CheckState::Off);
    sub->SetCheckState(CheckState::On, true);
    // root still has f1 at Off while sub is On, so root reports Mixed.
    EXPECT_EQ(root.GetCheckState(), CheckState::Mixed);
    EXPECT_EQ(f2->GetCheckState(), CheckState::On);
}

TEST(LastError, SharedRecordAndMessages)
{
    CRAFuncProp f;
    CRAModuleProp m;
    f.SetErrorText(18, "own text");
    // f and m are separate objects, yet m reads the code that f set.
    EXPECT_EQ(m.GetErrorCode(), 18) << "one record for the whole model";
    EXPECT_EQ(m.GetLastErrorMessage(), "own text");
    // Each known code has a fixed text, and an unknown code gets a generic message.
    EXPECT_EQ(f.GetErrorMessage(20), "Internal error!! : TestPoint infomation file read error.");
    EXPECT_EQ(f.GetErrorMessage(99), "Unknown error occured");
    f.SetErrorNumber(3, 42);
    // The number given to SetErrorNumber appears in the message.
    EXPECT_NE(f.GetLastErrorMessage().find("42"), std::string::npos);
}

TEST(Modified, LockIgnoresChanges)
{
    CRAFuncProp f;
    // Lock and unlock are static and act on every object; a change made while locked is dropped,
    // not applied later.
    CRAObject::LockModified();
    f.SetModified(true);
    CRAObject::UnlockModified();
    EXPECT_FALSE(f.IsModified());
    f.SetModified(true);
    EXPECT_TRUE(f.IsModified());
}

struct AbsoluteCase {
    const char* stored;
    const char* base;
    const char* expected;
};

TEST(ProjectPaths, MakeAbsolute)
{
    // Rows cover .. climbing above the base, an absolute path on another drive kept as it is, .
    // parts dropped, an empty base leaving the path relative, and a climb of two levels.
    const AbsoluteCase cases[] = {
        {"..\\lib\\x.c", "D:\\work\\prj", "D:\\work\\lib\\x.c"},
        {"C:\\abs\\y.c", "D:\\work\\prj", "C:\\abs\\y.c"},
        {".\\src\\.\\a.c", "D:\\work", "D:\\work\\src\\a.c"},
        {"src\\a.c", "", "src\\a.c"},
        {"..\\..\\x", "D:\\a\\b\\c", "D:\\a\\x"},
    };
    for (const AbsoluteCase& c : cases)
        EXPECT_EQ(MakeAbsolutePath(c.stored, c.base), c.expected) << c.stored << " against " << c.base;
}

TEST(ProjectPaths, EnvironmentCopiesAndFolders)
{
    // An absolute stored path goes under src\abs with the drive colon dropped, and a relative one
    // goes under src\rel.
    EXPECT_EQ(EnvironmentSourceCopyPath("E:\\env", "C:\\prj\\a.c"), "E:\\env\\src\\abs\\C\\prj\\a.c");
    EXPECT_EQ(EnvironmentSourceCopyPath("E:\\env", "src\\a.c"), "E:\\env\\src\\rel\\src\\a.c");
    EXPECT_EQ(FolderOfPath("C:\\prj\\p.prj"), "C:\\prj");
    // A file at the root keeps the root separator, and slash-separated paths work too.
    EXPECT_EQ(FolderOfPath("\\p.prj"), "\\");
    EXPECT_EQ(FolderOfPath("/tmp/x/p.prj"), "/tmp/x");
    EXPECT_EQ(JoinCollapsingParents("D:\\a\\b", "..\\src"), "D:\\a\\src");
    // FileTitle drops both the folder and the extension.
    EXPECT_EQ(FileTitle("C:\\envs\\envA.pprj"), "envA");
}

TEST(SourceRoot, FromTheRelativeTextOrTextB)
{
    CRAProject project;
    project.SetFilePath("D:\\work\\prj\\p.prj");
    // With only textB set, the absolute textB is the root.
    project.StoredFields().textB = "E:\\abs";
    EXPECT_EQ(project.SourceRoot(), "E:\\abs");
    // Once fourTexts[0] holds text, it wins over textB and is resolved against the project folder:
    // . gives D:\work\prj and ..\src gives D:\work\src.
    project.StoredFields().fourTexts[0] = ".";
    EXPECT_EQ(project.SourceRoot(), "D:\\work\\prj");
    project.StoredFields().fourTexts[0] = "..\\src";
    EXPECT_EQ(project.SourceRoot(), "D:\\work\\src");
}

TEST(EnvironmentList, AddReplacesTheSameFolderAndRemoveAdjustsTheCurrentIndex)
{
    CRAProfileMgr list;
    for (int i = 0; i < 5; ++i)
        list.Add("env" + std::to_string(i), "C:\\envs\\env" + std::to_string(i));
    // A folder that matches env1 except for case replaces that entry: the count stays 5 and the
    // new name sits last, at index 4.
    list.Add("again", "c:\\ENVS\\env1");
    ASSERT_EQ(list.Count(), 5u);
    EXPECT_EQ(list.NameAt(4), "again");
    // Past the end NameAt returns empty text, while a negative index throws.
    EXPECT_EQ(list.NameAt(9), "");
    EXPECT_THROW(list.NameAt(-1), InvalidArgumentException);

    list.SetCurrentIndex(3);
    // Removing an entry before the current one moves the index down from 3 to 2, leaving 4
    // entries.
    list.RemoveAt(2);
    EXPECT_EQ(list.CurrentIndex(), 2);
    list.SetCurrentIndex(3);
    // Removing the current entry itself steps the index back to 2, the entry before it, leaving 3
    // entries.
    list.RemoveAt(3);  // the entry at the current index itself
    EXPECT_EQ(list.CurrentIndex(), 2);
    list.SetCurrentIndex(1);
    list.RemoveAt(2);
    EXPECT_EQ(list.CurrentIndex(), 1) << "removing a later entry leaves it";
    // An index past the end removes nothing and does not throw, leaving 2 entries.
    list.RemoveAt(7);
    EXPECT_EQ(list.Count(), 2u);
}

}  // namespace
}  // namespace lumo
