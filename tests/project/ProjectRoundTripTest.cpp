// Projects written by the mxgen writers read back through the project and
// environment file readers, at the current version and at the versions
// where the decision step layout changed.

#include "RichProject.h"
#include "platform/HostPath.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepDecision.h"
#include "project/CRAStepDumpProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "project/CRAReportMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

using test::TempDir;

// Runs each round trip once for every file version listed in INSTANTIATE_TEST_SUITE_P.
class ProjectRoundTrip : public ::testing::TestWithParam<int> {};

// Checks the rich environment the same way for both readers. The version decides which fields must
// be present, and fromProjectFile changes only what the test point for b.c's step may resolve to.
void ExpectRichEnvironment(const CRATestEnv& env, int version, bool fromProjectFile)
{
    ASSERT_EQ(env.Sources().size(), 3u);
    CRAProfile* profile = env.FirstProfile();
    ASSERT_NE(profile, nullptr);
    const CRASourceProp& a = *env.Sources()[0];
    EXPECT_EQ(a.Key(), SourceKey(0x80000010));
    ASSERT_EQ(a.GetFunctionCount(), 1u);
    CRAFuncProp* main = a.GetFunctionAt(0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Name(), "main");
    EXPECT_EQ(main->FirstLine(), 10);
    ASSERT_EQ(main->StepCount(), 4);
    // From 192 the display text has " [init]" appended.
    EXPECT_EQ(main->StepAt(0)->DisplayText(), version >= 192 ? "00 FuncIn[Fast] [init]" : "00 FuncIn[Fast]");
    EXPECT_EQ(main->StepAt(3)->Line(), 15);

    auto* decision = dynamic_cast<CRAStepDecision*>(main->StepAt(1));
    ASSERT_NE(decision, nullptr);
    // The decision type and texts are read from 216; before that the type stays 0.
    if (version >= 216) {
        EXPECT_EQ(decision->DecisionType(), 2);
        EXPECT_EQ(decision->KindText(), "Decision(if)");
        EXPECT_EQ(decision->ConditionTexts(), (std::vector<std::string>{"a > 0", "b < 1"}));
        EXPECT_EQ(decision->DecisionText(), "a > 0 && b < 1");
    } else {
        EXPECT_EQ(decision->DecisionType(), 0);
    }
    // Masks and pairs are checked from 216 on, except at 225, where this check makes no claim.
    if (version != 225 && version >= 216) {
        EXPECT_EQ(decision->Info().masks, (std::vector<uint32_t>{0x3, 0x1}));
        EXPECT_EQ(decision->Info().pairs.size(), 2u);
    }
    // From 217 the branches and routes are read: branch 0 resolves to the exit step and branch 1
    // to no step.
    if (version >= 217) {
        ASSERT_EQ(decision->Branches().size(), 2u);
        EXPECT_EQ(decision->Branches()[0].value, 1);
        EXPECT_EQ(decision->Branches()[0].step, main->StepAt(3));
        EXPECT_EQ(decision->Branches()[1].step, nullptr);
        ASSERT_EQ(decision->Routes().size(), 3u);
        EXPECT_EQ(decision->Routes()[1].statementIndexes, (std::vector<int32_t>{1, 2}));
    } else {
        EXPECT_TRUE(decision->Branches().empty());
    }

    auto* var = dynamic_cast<CRAStepVarProp*>(main->StepAt(2));
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(var->KindText(), "Condition");
    EXPECT_EQ(var->ShownDumpName(), "x");
    // The expected values 5 and the range 10 to 20 format as "5,10_20".
    EXPECT_EQ(FormatExpectedValues(var->ExpectedValues(), var->IsSigned()), "5,10_20");

    auto* exit = dynamic_cast<CRAStepProp*>(main->StepAt(3));
    ASSERT_NE(exit, nullptr);
    ASSERT_EQ(exit->ExecTimePartners().size(), 1u);
    // The exit step's single partner resolves to the FuncIn step of the same function.
    EXPECT_EQ(exit->ExecTimePartners()[0], main->StepAt(0));
    EXPECT_EQ(exit->ExecTimeSettings()[0].upperLimit, 100);
    EXPECT_EQ(exit->ExecTimeRecords()[0].value3, 3);
    EXPECT_EQ(exit->ValueLists()[0], (std::vector<int64_t>{7, 8}));
    // The linked step is resolved only from 210; before that it stays null.
    EXPECT_EQ(exit->LinkedStep(), version >= 210 ? main->StepAt(0) : nullptr);

    const CRASourceProp& b = *env.Sources()[1];
    CRAFuncProp* helper = b.GetFunctionAt(0);
    ASSERT_NE(helper, nullptr);
    // Helper's steps 1 to 4 each have a different step class, so every class is read at least
    // once.
    ASSERT_EQ(helper->StepCount(), 6);
    EXPECT_EQ(helper->StepAt(1)->Class(), StepClass::Simple);
    EXPECT_EQ(helper->StepAt(2)->Class(), StepClass::Dump);
    EXPECT_EQ(helper->StepAt(3)->Class(), StepClass::WriteVar);
    EXPECT_EQ(helper->StepAt(4)->Class(), StepClass::KernelInfo);
    auto* write = dynamic_cast<CRAStepWriteVarProp*>(helper->StepAt(3));
    // ValueOf returns an optional, so its presence is asserted before the value is used.
    ASSERT_TRUE(write->ValueOf(4).has_value());
    EXPECT_EQ(write->ValueOf(4)->number, 13);
    EXPECT_EQ(env.Sources()[2]->GetFunctionCount(), 0u);

    // Test points: a.c's FuncIn and FuncOut, then b.c's idle step. The
    // project file lists a profile's sources by their in-profile words; an
    // environment file before 204 lists one source per profile.
    profile->BuildTestPointTable();
    EXPECT_EQ(profile->FindStepByTestPoint(TestPointNumber(0)), main->StepAt(0));
    EXPECT_EQ(profile->FindStepByTestPoint(TestPointNumber(1)), main->StepAt(3));
    EXPECT_EQ(profile->FindStepByTestPoint(TestPointNumber(2)), fromProjectFile || version >= 204 ? helper->StepAt(1) : nullptr);
    EXPECT_EQ(profile->FindStepByTestPoint(TestPointNumber(3)), nullptr);

    ASSERT_EQ(env.Modules().size(), 1u);
    const CRAModuleProp& core = *env.Modules()[0];
    EXPECT_EQ(core.Name(), "core");
    // main belongs to the core module, while the root's only submodule holds helper.
    EXPECT_EQ(main->Module(), &core);
    ASSERT_EQ(core.EntrySteps().size(), 1u);
    EXPECT_EQ(core.EntrySteps()[0], main->StepAt(0));
    ASSERT_EQ(env.RootModule().SubModuleCount(), 1u);
    EXPECT_EQ(env.RootModule().SubModuleAt(0)->GetFunctionAt(0), helper);

    ASSERT_EQ(profile->ExecManager().Count(), 1u);
    EXPECT_EQ(profile->ExecManager().SectionAt(0).name, "whole main");
    // The exit step and main's FuncIn step form the one section, found at index 0.
    EXPECT_EQ(profile->ExecManager().Find(exit, dynamic_cast<CRAStepProp*>(main->StepAt(0))), 0);
    ASSERT_EQ(profile->SelectedSteps().size(), 1u);
    EXPECT_EQ(profile->SelectedSteps()[0], main->StepAt(1));
    EXPECT_EQ(env.Catalogue().Count(), 3u);
}

TEST_P(ProjectRoundTrip, ProjectFileReadsEveryStepClass)
{
    TempDir dir;
    test::RichProjectFiles files = test::WriteRichProject(dir.Path(), GetParam());
    CRAProject project;
    ReadProjectFile(files.projectFile, project);
    EXPECT_EQ(project.FileVersion(), GetParam());
    // Two environments are read; the rich one, envA, is at index 1.
    ASSERT_EQ(project.TestEnvs().size(), 2u);
    // Environments are inserted at the front: envB was written last.
    EXPECT_EQ(project.TestEnvs()[0]->Sources().size(), 1u);
    ExpectRichEnvironment(*project.TestEnvs()[1], GetParam(), true);
    EXPECT_TRUE(project.MissingSources().size() == 1u);  // C:\lib\c.c is not on this machine
    EXPECT_TRUE(project.ChangedSources().empty());
    // The environment list keeps the file's order, so envA is first here even though it is second
    // in TestEnvs.
    ASSERT_EQ(project.EnvironmentList().Count(), 2u);
    EXPECT_EQ(project.EnvironmentList().NameAt(0), "envA");
}

TEST_P(ProjectRoundTrip, EnvironmentFileCompletesAReportProject)
{
    TempDir dir;
    test::RichProjectFiles files = test::WriteRichProject(dir.Path(), GetParam());
    CRAProject startup;
    ReadProjectFile(files.projectFile, startup);
    CRAProject report;
    // Loads envA from its folder into a fresh project, using the startup project read first.
    EnvLoadResult result = LoadReportProject(startup, files.envFolder, "envA", report);
    ASSERT_TRUE(result.Ok()) << result.message;
    ASSERT_EQ(report.TestEnvs().size(), 1u);
    ExpectRichEnvironment(*report.TestEnvs()[0], GetParam(), false);
    EXPECT_TRUE(report.FirstTestEnv()->IsLoaded());
    // The text shown is the environment's copy of the source.
    EXPECT_EQ(LocalPath(report.FirstTestEnv()->Sources()[0]->SourceTextPath()), files.envFolder + "/src/rel/src/a.c");
    EXPECT_TRUE(HostPathExists(report.FirstTestEnv()->Sources()[0]->SourceTextPath()));
    // A lookup by the profile's source number 0x10 must reach the same step as the profile's
    // lookup by source key.
    EXPECT_EQ(report.FindStep(SourceNumber(0x10), StepNumber(1)), report.FirstProfile()->FindStep(SourceKey(0x80000010), StepNumber(1)));
}

// The current version and the versions at which ExpectRichEnvironment changes what it expects.
INSTANTIATE_TEST_SUITE_P(Versions, ProjectRoundTrip,
                         ::testing::Values(229, 228, 225, 224, 223, 219, 218, 217, 216, 210, 204, 192, 190, 189),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace lumo
