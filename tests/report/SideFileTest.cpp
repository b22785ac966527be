// Saved step states (".tps"): the hand-built file applied to a project,
// every cut of it changing nothing, newer versions ignored, the core's
// writer read back, and a damaged file on open.

#include "ReportDataTestSupport.h"

#include "mxgen/ProjectBuilder.h"
#include "mxgen/SideFileWriter.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAStepSimple.h"
#include "project/CRATestEnv.h"
#include "report/ReportFolder.h"
#include "report/StepStateFile.h"
#include "support/HexFixture.h"

namespace lumo {
namespace {

using test::TempDir;

// Source 0x80000010: alpha with steps 1..3; source 0x80000020: beta with
// steps 1..2; every step on.
struct StateProject {
    // Owns the temp folder, the startup project, the loaded report project and the path of a
    // 10-record report; the modified flag is cleared so tests can tell whether reading changed
    // anything.
    TempDir dir;
    CRAProject startup;
    CRAProject project;
    std::string report;

    StateProject()
    {
        mxgen::ProjectBuilder builder;
        mxgen::EnvBuilder& env = builder.AddEnvironment("env");
        mxgen::FunctionBuilder& alpha = env.AddSource("src\\a.c").AddFunction("alpha");
        alpha.AddStep(0x0020);
        alpha.AddStep(0x0100);
        alpha.AddStep(0x0040);
        mxgen::FunctionBuilder& beta = env.AddSource("src\\b.c").AddFunction("beta");
        beta.AddStep(0x0020);
        beta.AddStep(0x0040);
        env.AddReport("Run.01", 1700000000);
        mxgen::ProjectBuilder::Output out = builder.Write(dir.Path());
        ReadProjectFile(out.projectFile, startup);
        EXPECT_TRUE(LoadReportProject(startup, out.environmentFolders[0], "env", project).Ok());
        report = out.environmentFolders[0] + "/Run.01";
        test::WriteCountedReport(report, {10});
        project.SetModified(false);
    }

    // Looks the step up by source key and number and dereferences the result, so the step must
    // exist in the first profile.
    CheckState Step(uint32_t key, uint16_t number) const
    {
        return project.FirstProfile()->FindStep(SourceKey(key), StepNumber(number))->GetCheckState();
    }
    CheckState Function(uint32_t key) const
    {
        // Reaches the function through its step 1, which every function here has.
        return project.FirstProfile()->FindStep(SourceKey(key), StepNumber(1))->Function()->GetCheckState();
    }
    std::vector<CheckState> All() const
    {
        // Alpha's steps 1..3 come first, then beta's 1..2; the expected vectors in the tests use
        // this order.
        return {Step(0x80000010, 1), Step(0x80000010, 2), Step(0x80000010, 3), Step(0x80000020, 1),
                Step(0x80000020, 2)};
    }
};

constexpr CheckState kOn = CheckState::On;
constexpr CheckState kOff = CheckState::Off;

// The fixture turns off alpha's steps 1 and 3 and beta's step 1, so each function holds both
// states and shows Mixed.
TEST(SideFileStepStates, HandBuiltFileSetsTheStatesAndTheFunctionsFollow)
{
    StateProject p;
    ArchiveReader ar(test::LoadHexFixture("step_states_v100.hex"), "Run.tps");
    EXPECT_TRUE(ReadStepStates(ar, p.project));
    EXPECT_EQ(p.All(), (std::vector<CheckState>{kOff, kOn, kOff, kOff, kOn}));
    EXPECT_EQ(p.Function(0x80000010), CheckState::Mixed);
    EXPECT_EQ(p.Function(0x80000020), CheckState::Mixed);
    EXPECT_TRUE(p.project.IsModified());
}

// Each strict prefix, from empty up to one byte short, must fail, name the file, and leave every
// state on and the project unmodified.
TEST(SideFileStepStates, EveryCutOfTheFileChangesNothing)
{
    StateProject p;
    std::vector<uint8_t> bytes = test::LoadHexFixture("step_states_v100.hex");
    const std::string path = SideFilePath(p.report, ".tps");
    ASSERT_EQ(path, p.report + "/Run.tps");  // the name without its extension
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        test::WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        std::string problem;
        EXPECT_FALSE(ReadStepStateFile(p.report, p.project, problem)) << cut;
        EXPECT_NE(problem.find("Run.tps"), std::string::npos) << cut;
        ASSERT_EQ(p.All(), std::vector<CheckState>(5, kOn)) << cut;
        EXPECT_FALSE(p.project.IsModified());
    }
}

// Version 101 is refused with no problem text, so a newer file is skipped quietly; state 7 in a
// current-version file is reported as damage and changes nothing.
TEST(SideFileStepStates, NewerVersionIsIgnoredAndOutOfRangeStateIsDamage)
{
    StateProject p;
    std::vector<mxgen::GenSourceStates> states{{0x80000010, {{1, 0}}}};
    std::string problem;
    mxgen::WriteStepStateFile(SideFilePath(p.report, ".tps"), states, 101);
    EXPECT_FALSE(ReadStepStateFile(p.report, p.project, problem));
    EXPECT_TRUE(problem.empty());
    states[0].steps.push_back({2, 7});
    mxgen::WriteStepStateFile(SideFilePath(p.report, ".tps"), states);
    EXPECT_FALSE(ReadStepStateFile(p.report, p.project, problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(p.All(), std::vector<CheckState>(5, kOn));
}

// The core writes every step of every source in list order; reading it into
// a fresh copy of the project gives the same states.
TEST(SideFileStepStates, WrittenStatesReadBack)
{
    StateProject p;
    p.project.FirstProfile()->FindStep(SourceKey(0x80000020), StepNumber(2))->SetCheckState(kOff, false);
    ArchiveWriter out;
    WriteStepStates(out, p.project);
    std::vector<uint8_t> bytes = out.Bytes();
    // Two sources and five steps give 4 + 4 + 2 × 8 + 5 × 6 = 54 bytes.
    ASSERT_EQ(bytes.size(), 4u + 4 + 2 * 8 + 5 * 6);
    StateProject q;
    ArchiveReader in(bytes, "Run.tps");
    EXPECT_TRUE(ReadStepStates(in, q.project));
    EXPECT_EQ(q.All(), (std::vector<CheckState>{kOn, kOn, kOn, kOn, kOff}));
}

// The damaged file yields one problem naming it, yet the open succeeds with all 10 rows; a sound
// file on a second open is applied without problems.
TEST(SideFileStepStates, OpeningReportsADamagedFileOnceAndOpens)
{
    StateProject p;
    test::WriteBytes(SideFilePath(p.report, ".tps"), {0x64, 0, 0, 0, 0x05});
    CMXReportDataMgr mgr;
    ReportOpenOptions options;
    options.indexTempFolder = p.dir.Path();
    ASSERT_TRUE(mgr.Open(p.report, &p.project, options));
    ASSERT_EQ(mgr.Problems().size(), 1u);
    EXPECT_NE(mgr.Problems()[0].find("Run.tps"), std::string::npos);
    EXPECT_EQ(mgr.Data().RowCount(), 10u);
    // A sound file is applied on open.
    test::WriteBytes(SideFilePath(p.report, ".tps"), test::LoadHexFixture("step_states_v100.hex"));
    ASSERT_TRUE(mgr.Open(p.report, &p.project, options));
    EXPECT_TRUE(mgr.Problems().empty());
    EXPECT_EQ(p.Step(0x80000010, 3), kOff);
}

}  // namespace
}  // namespace lumo
