// The analyzer's refusals and bad inputs: each failure shows its text (or
// nothing where the user already knows), leaves no thread running and the
// project not analysed; damaged data that can be passed over is counted.

#include "AnalyzerTestSupport.h"

#include "analysis/AnalyzerTexts.h"
#include "analysis/FuncTableNames.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace lumo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

size_t ThreadCount()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// One function of FuncIn, FuncOut and an idle step.
class AnalyzerFailureTest : public AnalyzerTest {
protected:
    void SetUp() override
    {
        mxgen::FunctionBuilder& f = Source().AddFunction("f");
        f.AddStep(kFuncIn);
        f.AddStep(kFuncOut);
        f.AddStep(kIdleStep);
        LoadProject();
        // A thread started and ended first makes the runtime start whatever
        // threads of its own it starts with the process's first thread (the
        // thread sanitizer's background thread), so the baseline holds them.
        std::thread([] {}).join();
        m_threadsBefore = ThreadCount();
    }
    void TearDown() override { EXPECT_EQ(ThreadCount(), m_threadsBefore) << "a thread was left running"; }

    // n calls of f, 100 units apart.
    std::vector<mxgen::Record> Calls(int n) const
    {
        std::vector<mxgen::Record> records;
        for (int i = 0; i < n; ++i) {
            records.push_back(Tp(1, 100 * uint64_t(i) + 10));
            records.push_back(Tp(2, 100 * uint64_t(i) + 60));
        }
        return records;
    }
    void ExpectFailedWith(const std::string& text)
    {
        EXPECT_THAT(m_notifier.messages, ElementsAre(text));
        EXPECT_FALSE(m_project.IsAnalysed());
    }

    size_t m_threadsBefore = 0;
};

TEST_F(AnalyzerFailureTest, AFolderWithoutDataFilesSucceedsWithoutTouchingTheTables)
{
    std::filesystem::create_directories(m_reportFolder);
    EXPECT_TRUE(Analyze());
    EXPECT_THAT(m_notifier.messages, IsEmpty());
    for (const CFuncPeriodData& table : m_tables)
        EXPECT_FALSE(table.IsOpen());
}

TEST_F(AnalyzerFailureTest, AProjectWithoutEnvironmentOrProfileIsRefused)
{
    CRAAnalyzer::Tables none{};
    struct Case {
        CRAProject* project;
        int text;
    };
    CRAProject empty;
    CRAProject withoutProfile;
    withoutProfile.InsertTestEnvFront(std::make_unique<CRATestEnv>());
    const Case cases[] = {{nullptr, AnalyzerTexts::kNoProject},
                          {&empty, AnalyzerTexts::kNoTestEnv},
                          {&withoutProfile, AnalyzerTexts::kNoProfile}};
    for (const Case& c : cases) {
        RecordingNotifier notifier;
        CRAAnalyzer analyzer(c.project, 0, &notifier);
        EXPECT_FALSE(analyzer.Analyze(nullptr, none, m_reportFolder, nullptr));
        EXPECT_THAT(notifier.messages, ElementsAre(ResText(c.text)));
    }
}

TEST_F(AnalyzerFailureTest, RecordsThatNameNoStepAreCountedAndPassedOver)
{
    WriteReport({Tp(1, 10), Tp(77, 20), m_encoder.TestPoint(9, 1, 30), Tp(2, 40)});
    ASSERT_TRUE(Analyze());
    EXPECT_EQ(m_counters.recordsWithoutStep, 2u);
    EXPECT_THAT(Values(FuncTable::FunctionExecTime), ElementsAre(30));
}

TEST_F(AnalyzerFailureTest, ATestPointRecordOfAStepThatIsNoCodeStepEndsTheRun)
{
    WriteReport({Tp(1, 10), Tp(2, 40), Tp(3, 50), Tp(1, 60)});
    EXPECT_FALSE(Analyze());
    ExpectFailedWith(ResText(AnalyzerTexts::kNotACodeStep));
    // What was measured before the record stays.
    EXPECT_EQ(Step(1)->PassCounter(), 1u);
    EXPECT_THAT(Values(FuncTable::FunctionExecTime), ElementsAre(30));
}

TEST_F(AnalyzerFailureTest, CancellingStopsEveryThreadAndLeavesTheReportNotAnalysed)
{
    WriteReport(Calls(500));
    CancelAtProgress progress(50);
    AnalyzerTuning tuning;
    tuning.chunkRecords = 64;
    EXPECT_FALSE(Analyze(tuning, &progress));
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_THAT(m_notifier.messages, IsEmpty());
    EXPECT_FALSE(m_project.IsAnalysed());
    EXPECT_GT(Step(1)->PassCounter(), 0u);
    EXPECT_LT(Step(1)->PassCounter(), 500u);
}

TEST_F(AnalyzerFailureTest, ATableWhoseFileCannotBeCreatedFailsWithItsText)
{
    // A folder below a plain file cannot be made: the first full block of
    // the step-period table (4096 periods) has nowhere to go.
    std::ofstream(m_dir.File("plain")) << "x";
    m_tableFolder = m_dir.File("plain/tables");
    WriteReport(Calls(2100));
    EXPECT_FALSE(Analyze());
    ExpectFailedWith(FuncTableCreateErrorText(FuncTable::StepPeriod));
}

TEST_F(AnalyzerFailureTest, EachThreadThatCannotStartHasItsText)
{
    WriteReport(Calls(3));
    const char* const texts[] = {AnalyzerTexts::kFileLoadThreadFailed, AnalyzerTexts::kPeriodThreadFailed,
                                 AnalyzerTexts::kExecTimeThreadFailed, AnalyzerTexts::kExecCountThreadFailed};
    for (int thread = 0; thread < 4; ++thread) {
        m_notifier.messages.clear();
        AnalyzerTuning tuning;
        tuning.failThreadStart = thread;
        EXPECT_FALSE(Analyze(tuning));
        EXPECT_THAT(m_notifier.messages, ElementsAre(texts[thread])) << thread;
    }
    m_notifier.messages.clear();
    AnalyzerTuning oneWorker;
    oneWorker.measurementThreads = 1;
    oneWorker.failThreadStart = 1;
    EXPECT_FALSE(Analyze(oneWorker));
    EXPECT_THAT(m_notifier.messages, ElementsAre(AnalyzerTexts::kAnalyzeThreadFailed));
    EXPECT_FALSE(m_project.IsAnalysed());
}

TEST_F(AnalyzerFailureTest, BuffersAreHalvedUntilTheyFitAndRefusedBelowTheSmallestSize)
{
    WriteReport(Calls(3));
    AnalyzerTuning tuning;
    tuning.chunkRecords = 65536;
    tuning.bufferByteLimit = 2 * 4096 * sizeof(MXRecord);
    ASSERT_TRUE(Analyze(tuning));
    EXPECT_EQ(m_counters.chunkRecords, 4096u);

    tuning.bufferByteLimit = 2 * 4095 * sizeof(MXRecord);
    EXPECT_FALSE(Analyze(tuning));
    EXPECT_THAT(m_notifier.messages, ElementsAre(AnalyzerTexts::kMemoryExhausted));
}

TEST_F(AnalyzerFailureTest, ADamagedDataFileHeaderIsReportedByTheFileSet)
{
    WriteReport(Calls(3));
    std::fstream file(mxgen::DataFilePath(m_reportFolder, 0), std::ios::in | std::ios::out | std::ios::binary);
    file.write("XXXX", 4);
    file.close();
    EXPECT_FALSE(Analyze());
    ASSERT_EQ(m_notifier.messages.size(), 1u);
    EXPECT_FALSE(m_project.IsAnalysed());
}

// The record count is what the file holds, so the file does not end early.
TEST_F(AnalyzerFailureTest, AFileShorterThanItsHeaderSaysIsReadAsFarAsItGoes)
{
    mxgen::DataHeaderOptions header;
    header.dataSizeOverride = 16 * 100;  // says 100 records, holds 6
    WriteReport(Calls(3), header);
    ASSERT_TRUE(Analyze());
    EXPECT_EQ(m_counters.shortFiles, 0u);
    EXPECT_EQ(m_counters.records, 6u);
    EXPECT_EQ(Step(1)->PassCounter(), 3u);
}

// Kernel-information chunks of format 2: a complete chunk names the task
// that runs on its core from then on; a chunk that never ends registers
// nothing and does not stop the analysis.
class KernelChunkTest : public AnalyzerTest {
protected:
    void SetUp() override
    {
        mxgen::FunctionBuilder& f = Source().AddFunction("f");
        f.AddStep(kFuncIn);
        f.AddStep(kFuncOut);
        LoadProject();
        m_header.formatType = 2;
    }
    mxgen::Record Tp2(uint16_t step, uint64_t time, int core = 0) const
    {
        return m_format2.TestPoint(RecordSource(1), step, time, core);
    }
    std::vector<mxgen::Record> Chunk(uint32_t processId, const std::string& name) const
    {
        std::vector<uint8_t> data = {uint8_t(processId), uint8_t(processId >> 8), uint8_t(processId >> 16),
                                     uint8_t(processId >> 24)};
        for (char c : name)
            data.push_back(uint8_t(c));
        data.push_back(0);
        return m_format2.DumpChunk(data);
    }

    mxgen::RecordEncoder m_format2{2};
    mxgen::DataHeaderOptions m_header;
};

TEST_F(KernelChunkTest, ACompleteChunkNamesTheTaskOfItsCore)
{
    std::vector<mxgen::Record> records = {m_format2.Kernel(7, 10)};
    for (const mxgen::Record& dump : Chunk(1234, "worker_thread"))
        records.push_back(dump);
    records.push_back(Tp2(1, 100));
    records.push_back(m_format2.Kernel(8, 110));
    for (const mxgen::Record& dump : Chunk(99, "idle"))
        records.push_back(dump);
    records.push_back(Tp2(2, 150));  // another task: no execution time
    WriteReport(records, m_header);
    CRoutedProcData tasks;
    ASSERT_TRUE(Analyze({}, nullptr, &tasks));
    ASSERT_EQ(tasks.Count(), 3u);
    EXPECT_EQ(tasks.ItemName(1), "worker_thread");
    EXPECT_EQ(tasks.Item(1).processIds, std::vector<uint32_t>{1234});
    EXPECT_EQ(tasks.ItemName(2), "idle");
    EXPECT_THAT(Values(FuncTable::FunctionExecTime), IsEmpty());
    EXPECT_EQ(m_counters.unfinishedKernelChunks, 0u);
}

TEST_F(KernelChunkTest, AChunkThatNeverEndsIsCountedAndTheRecordsAfterItAreMeasured)
{
    std::vector<mxgen::Record> records = {m_format2.Kernel(7, 10)};
    // Dump records whose chunk size is 0: none of them is ever the last.
    for (int piece = 0; piece < 2; ++piece) {
        for (mxgen::Record dump : m_format2.DumpChunk(std::vector<uint8_t>(8 * 200, 'a'))) {
            dump.bytes[9] = 0;
            records.push_back(dump);
        }
    }
    records.push_back(Tp2(1, 100));
    records.push_back(Tp2(2, 150));
    WriteReport(records, m_header);
    CRoutedProcData tasks;
    ASSERT_TRUE(Analyze({}, nullptr, &tasks));
    EXPECT_EQ(m_counters.unfinishedKernelChunks, 1u);
    EXPECT_EQ(tasks.Count(), 1u);
    EXPECT_THAT(Values(FuncTable::FunctionExecTime), ElementsAre(50));
}

}  // namespace
}  // namespace lumo::test
