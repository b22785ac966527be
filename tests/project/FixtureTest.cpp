// The hand-built project and environment files (tests/data), field by field,
// and every cut of them: a clean error, never a crash or a half-built model.

#include "project/CRAFilterMgr.h"
#include "platform/ArchiveReader.h"
#include "platform/Exceptions.h"
#include "project/CRADynamicModule.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "project/records/CAnalogMonitorDataSet.h"
#include "project/CRAReportMgr.h"
#include "support/HexFixture.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

// Reads the hand-built version 229 project and environment archives from hex fixtures and checks
// each stored field against the model that ReadProject and ReadEnvironmentArchive build. The
// project path and environment folder given here are the base against which paths in the archives
// are resolved, as the expected folders show. The environment fixture loads once for each test and
// keeps raw pointers to the first environment and profile, the function at source key 0x80000010
// and its first two steps. Those pointers point into project, which lives as long as the fixture.
// The truncation tests feed every proper prefix of each archive: the project reader must throw
// ArchiveException, while the environment reader must report a failure that names the archive and
// leave no environment behind.
constexpr const char* kProjectPath = "D:\\work\\prj\\p.prj";
constexpr const char* kEnvFolder = "E:\\env";

TEST(ProjectFixture, ReadsEveryRow)
{
    std::vector<uint8_t> bytes = test::LoadHexFixture("project_v229.hex");
    ArchiveReader ar(bytes, "project_v229");
    CRAProject project;
    ReadProject(project, ar, kProjectPath);
    // Every byte of the fixture must be consumed; leftover bytes would mean a field was skipped.
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(project.FileVersion(), 229);
    EXPECT_EQ(project.KindTag(), "WEAVERX");
    // The folder is kProjectPath with the file name cut off.
    EXPECT_EQ(project.Folder(), "D:\\work\\prj");
    EXPECT_EQ(project.SourceRoot(), "D:\\work\\prj");
    EXPECT_EQ(project.StoredFields().textC, "C");
    EXPECT_EQ(project.StoredFields().projectWord, 5);
    EXPECT_EQ(project.StoredFields().textList, std::vector<std::string>{"t"});
    EXPECT_EQ(project.StoredFields().targetKind, 12);
    EXPECT_EQ(project.SourceKeyBase(), 0x80000010u);
    EXPECT_TRUE(project.TestEnvs().empty());

    const CRAProfileMgr& list = project.EnvironmentList();
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.NameAt(1), "envB");
    EXPECT_EQ(list.FolderAt(0), "D:\\work\\prj\\envA");
    // Both environment folders come back as full paths under the project folder, including one a
    // level deeper in sub.
    EXPECT_EQ(list.FolderAt(1), "D:\\work\\prj\\sub\\envB");
    EXPECT_EQ(list.DefaultFolder(), "D:\\work\\prj\\envs");
    // After reading, the index is -1, outside the two entries.
    EXPECT_EQ(list.CurrentIndex(), -1);

    ASSERT_EQ(project.Events().events.size(), 1u);
    const CRAEventDefine& event = *project.Events().events[0];
    EXPECT_EQ(event.name, "Start");
    EXPECT_EQ(event.members, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(event.colour, 0xFFu);
    EXPECT_TRUE(event.option);
    EXPECT_EQ(project.Events().displayWord, 60);

    EXPECT_EQ(project.StoredFields().fourthPath, "D:\\work\\prj\\out");
    EXPECT_EQ(project.StoredFields().thirdPath, "D:\\work\\prj\\third");
    EXPECT_EQ(project.StoredFields().twoWords, (std::array<int32_t, 2>{1, 2}));
    EXPECT_EQ(project.StoredFields().projectSwitch, 0);
    EXPECT_EQ(project.StoredFields().projectNumber, 9);
    // Reading alone leaves the project marked as unmodified.
    EXPECT_FALSE(project.IsModified());
}

class EnvironmentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        bytes = test::LoadHexFixture("environment_v229.hex");
        ArchiveReader ar(bytes, "environment_v229");
        result = ReadEnvironmentArchive(ar, kEnvFolder, project);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on the null
        // pointers below.
        ASSERT_TRUE(result.Ok()) << result.message;
        EXPECT_TRUE(ar.AtEnd());
        env = project.FirstTestEnv();
        profile = env->FirstProfile();
        ASSERT_NE(profile, nullptr);
        // Looks up function 0 of the source with key 0x80000010 in the profile.
        main = profile->FunctionByRef({SourceKey(0x80000010), 0});
        ASSERT_NE(main, nullptr);
        // StepAt yields the base step type; dynamic_cast gives null unless the step really is a
        // CRAStepProp, which the checks below catch.
        entry = dynamic_cast<CRAStepProp*>(main->StepAt(0));
        exit = dynamic_cast<CRAStepProp*>(main->StepAt(1));
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(exit, nullptr);
    }

    std::vector<uint8_t> bytes;
    CRAProject project;
    EnvLoadResult result;
    CRATestEnv* env = nullptr;
    CRAProfile* profile = nullptr;
    CRAFuncProp* main = nullptr;
    CRAStepProp* entry = nullptr;
    CRAStepProp* exit = nullptr;
};

TEST_F(EnvironmentFixture, SourcesAndFunctions)
{
    EXPECT_TRUE(env->IsLoaded());
    ASSERT_EQ(env->Sources().size(), 1u);
    const CRASourceProp& source = *env->Sources()[0];
    EXPECT_EQ(source.Key(), SourceKey(0x80000010));
    // The source text is read from the environment's own copy, under src\rel because the stored
    // path is relative, as EnvironmentSourceCopyPath in the object model tests shows.
    EXPECT_EQ(source.SourceTextPath(), "E:\\env\\src\\rel\\src\\a.c");
    EXPECT_EQ(source.DisplayPath(), "a.c");
    EXPECT_EQ(source.FileSize(), 0x20);
    EXPECT_EQ(source.InactiveDirectives(), (std::vector<bool>{false, true}));
    EXPECT_EQ(source.DetectedEncoding().first, 1);
    EXPECT_EQ(source.SourceTime(), 1700000100);
    EXPECT_TRUE(source.IsLoaded());
    // The source and its function point at each other in both directions.
    EXPECT_EQ(source.GetFunctionAt(0), main);
    EXPECT_EQ(main->Source(), &source);
    EXPECT_EQ(profile->KeySet(), std::set<uint32_t>{0x80000010});
    EXPECT_EQ(main->FirstLine(), 10);
    EXPECT_TRUE(main->PeriodOn());
    EXPECT_EQ(exit->Line(), 13);
    EXPECT_EQ(entry->DisplayText(), "00 FuncIn[Fast] [in]");
    EXPECT_EQ(exit->DisplayText(), "01 FuncOut");
    // Reading the environment also sets this project field, which a fresh project then holds.
    EXPECT_EQ(project.StoredFields().projectWord, 77);
}

TEST_F(EnvironmentFixture, ProfileFields)
{
    EXPECT_EQ(profile->Tag(), "MX70");
    const CRAProfile::Stored& stored = profile->StoredFields();
    ASSERT_EQ(stored.values.size(), 17u) << "a value list of 20 keeps the first 17";
    EXPECT_EQ(stored.values.back(), 17u);
    EXPECT_EQ(stored.mode, 2);
    EXPECT_EQ(profile->LayoutCode(), 3);
    // 0x1FFF0 is the mask that layout code 3 gives, matching LayoutCode above.
    EXPECT_EQ(project.SourceMask(), 0x1FFF0u);
    EXPECT_EQ(stored.kind, 4);
    EXPECT_EQ(stored.number1, 11);
    EXPECT_EQ(stored.number2, 22);
    EXPECT_EQ(stored.number3, 33);
    EXPECT_TRUE(stored.option);
    EXPECT_TRUE(stored.option2);
    EXPECT_EQ(stored.setting, 1);
    ASSERT_EQ(profile->SourceList().size(), 1u);
    // No explicit BuildTestPointTable call is made, so after loading, test point 0 already
    // resolves to the entry step.
    EXPECT_EQ(profile->FindStepByTestPoint(TestPointNumber(0)), entry);
    EXPECT_EQ(profile->TestPointCount(), 1u);
}

TEST_F(EnvironmentFixture, StepAttributesAndSections)
{
    ASSERT_EQ(exit->ExecTimePartners().size(), 1u);
    // The exit step names the entry as its partner and the entry lists exit among its end steps,
    // so the pairing is stored both ways.
    EXPECT_EQ(exit->ExecTimePartners()[0], entry);
    EXPECT_EQ(exit->ExecTimeSettings()[0].upperLimit, 500);
    EXPECT_EQ(exit->ExecTimeRecords()[0], (CRAStepExecTime{10, 20, 30, 40}));
    EXPECT_EQ(entry->ExecTimeEndSteps(), std::vector<CRAStepProp*>{exit});
    EXPECT_EQ(exit->ValueLists()[0], std::vector<int64_t>{99});
    EXPECT_EQ(exit->LinkedStep(), entry);
    EXPECT_EQ(profile->SelectedSteps(), std::vector<CRAStepSimple*>{exit});
    ASSERT_EQ(profile->ExecManager().Count(), 1u);
    EXPECT_EQ(profile->ExecManager().SectionAt(0).name, "body");
    EXPECT_EQ(profile->ExecManager().SectionAt(0).value, 5);
    // Find takes the pair of steps and returns the index of their section, 0 here.
    EXPECT_EQ(profile->ExecManager().Find(exit, entry), 0);
}

TEST_F(EnvironmentFixture, ModulesCatalogueAndTheRest)
{
    ASSERT_EQ(env->RootModule().SubModuleCount(), 1u);
    CRAModuleProp* core = env->RootModule().SubModuleAt(0);
    EXPECT_EQ(core->Name(), "core");
    // The function, and the entry and exit roles of its steps, all resolve to the same module
    // object.
    EXPECT_EQ(main->Module(), core);
    EXPECT_EQ(entry->EntryRoleObject(), core);
    EXPECT_EQ(exit->ExitRoleObject(), core);
    EXPECT_EQ(profile->ModuleIds().FindId(core), 7);
    // The core module hangs under RootModule while this separate list stays empty.
    EXPECT_TRUE(env->Modules().empty());

    ASSERT_EQ(env->Catalogue().Count(), 1u);
    EXPECT_EQ(env->Catalogue().Entry(0).path, "E:\\env\\run1");
    EXPECT_EQ(env->Catalogue().Entry(0).comment, "c");

    ASSERT_EQ(env->DynamicModules().size(), 1u);
    EXPECT_EQ(env->DynamicModules()[0]->chain.function, main);
    EXPECT_TRUE(env->OptionA());

    const CRARepViewFilter& filter = profile->FilterMgr().Filter(0);
    EXPECT_TRUE(filter.IsOn(kFilterSources));
    // Sources holds owning pointers, so the filter's raw pointer is compared with get().
    EXPECT_EQ(filter.Sources(), std::vector<CRASourceProp*>{env->Sources()[0].get()});
    EXPECT_TRUE(filter.IsOn(kFilterSteps));
    EXPECT_EQ(filter.Steps(), std::vector<CRAStepSimple*>{exit});
    EXPECT_TRUE(filter.InObjectSet(kFilterSteps, exit));
    // The second filter has nothing switched on.
    EXPECT_FALSE(profile->FilterMgr().Filter(1).IsOn(kFilterAll));

    const CAnalogMonitorDataSet& analog = env->AnalogMonitorData();
    EXPECT_EQ(analog.channelSteps[0].size(), 1u);
    EXPECT_TRUE(analog.channelSteps[1].empty()) << "a step the project does not have is dropped";

    ASSERT_EQ(env->ClassTable().Count(), 1u);
    EXPECT_EQ(env->ClassTable().ClassAt(0)->name, "C");
}

TEST(FixtureTruncation, EveryCutOfTheProjectFileIsAnArchiveError)
{
    std::vector<uint8_t> bytes = test::LoadHexFixture("project_v229.hex");
    // Cuts run from 0 bytes to one byte short of the whole file, so every proper prefix is tried
    // and the complete file never is.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ArchiveReader ar(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), "cut");
        CRAProject project;
        // The cut is streamed into the message so a failure names the exact prefix length.
        EXPECT_THROW(ReadProject(project, ar, kProjectPath), ArchiveException) << "cut at " << cut;
    }
}

TEST(FixtureTruncation, EveryCutOfTheEnvironmentFileFailsAndResetsTheProject)
{
    std::vector<uint8_t> bytes = test::LoadHexFixture("environment_v229.hex");
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ArchiveReader ar(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), "cut");
        CRAProject project;
        // Unlike ReadProject, this reader reports failures in its result instead of throwing.
        EnvLoadResult result = ReadEnvironmentArchive(ar, kEnvFolder, project);
        EXPECT_FALSE(result.Ok()) << "cut at " << cut;
        // The text cut is the name given to the reader, so the message must carry the archive's
        // name.
        EXPECT_NE(result.message.find("cut"), std::string::npos) << "the message names the file";
        // No partly read environment may remain in the project after a failure.
        EXPECT_TRUE(project.TestEnvs().empty()) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace lumo
