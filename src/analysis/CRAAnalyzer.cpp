/*
 * Runs one analysis of a report folder. Analyze checks the project, opens the data files and the
 * function tables, and builds the step table, the task registrar, the classifier and the three
 * measurements. It then starts a file-load thread and one or three measurement threads. RecordLoop
 * classifies each chunk on the calling thread into one of four rotating hit chunks and hands each
 * chunk to every worker; WaitForWorkers keeps a chunk from being reused while a worker still needs
 * it. All of this lives in a Run. Stop ends the threads, writes back the figures, gathers the
 * counters and frees the Run.
 */
#include "analysis/CRAAnalyzer.h"

#include "analysis/AnalysisStepTable.h"
#include "analysis/AnalyzerTexts.h"
#include "analysis/CEventTriggerArray.h"
#include "analysis/CFuncPeriodData.h"
#include "analysis/CMeasStartPointManager.h"
#include "analysis/MeasurementThread.h"
#include "analysis/Measurements.h"
#include "analysis/ProfileResults.h"
#include "analysis/ReportChunkReader.h"
#include "analysis/StepSectionLookup.h"
#include "analysis/TaskRegistrar.h"
#include "platform/HostPath.h"
#include "platform/INotifier.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "platform/TextFormat.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRATestEnv.h"
#include "report/ReportFileSet.h"
#include "report/ReportFolder.h"
#include "routing/CRoutedProcData.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace lumo {
namespace {

// Progress is reported about 100 times, at most every 30000 records apart.
constexpr uint64_t kMaxProgressStep = 30000;
// From this header version on, a report counts as extended; a nonzero format-type field also makes
// it extended.
constexpr uint32_t kExtendedVersion = 1024;
// A project whose kind tag equals this text gets kKvrCoverageMode in PostPass; every other project
// uses kCountAllSteps.
const char* const kCoverageModeTag = "KVR";
constexpr int kKvrCoverageMode = 8;

}  // namespace

// Everything that exists only while Analyze runs. Members are destroyed in
// reverse order: the threads first, then what they use.
struct CRAAnalyzer::Run {
    ReportFileSet files;
    std::unique_ptr<ReportChunkReader> reader;
    CRAProfile* profile = nullptr;
    CEventTriggerArray* triggers = nullptr;
    // A copy of the caller's array of pointers; the tables themselves stay the caller's.
    Tables tables{};
    uint64_t total = 0;

    // These are built in Analyze in declaration order, because later objects refer to earlier
    // ones: the step table to sections, the classifier to the steps and the registrar, and the
    // measurements to the stockers in startPoints.
    std::unique_ptr<AnalysisStepTable> steps;
    std::unique_ptr<TaskRegistrar> registrar;
    std::unique_ptr<AnalysisRecordClassifier> classifier;
    CMeasStartPointManager startPoints;
    StepSectionLookup sections;
    std::unique_ptr<PeriodMeasurement> period;
    std::unique_ptr<ExecTimeMeasurement> execTime;
    std::unique_ptr<ExecCountMeasurement> execCount;
    // The classifier fills one while the measurement threads work through
    // those before it, so that no thread waits at every handover.
    static constexpr size_t kHitChunks = 4;
    HitChunk hits[kHitChunks];
    std::vector<std::unique_ptr<MeasurementThread>> workers;

    // Stopping here, before any member is destroyed, ends the reader's thread as well as the
    // workers, whichever path drops the Run.
    ~Run() { StopThreads(); }

    void StopThreads()
    {
        for (auto& worker : workers)
            worker->Stop();
        if (reader)
            reader->StopThread();
    }
    // The figures the threads kept go into the steps, as far as the run got.
    void WriteBack()
    {
        if (classifier)
            classifier->WriteBack();
        // A measurement not yet built when a run failed early is null and is skipped.
        for (IMeasurement* measurement : {static_cast<IMeasurement*>(period.get()),
                                          static_cast<IMeasurement*>(execTime.get()),
                                          static_cast<IMeasurement*>(execCount.get())})
            if (measurement != nullptr)
                measurement->WriteBack();
    }
};

CRAAnalyzer::CRAAnalyzer(CRAProject* project, uint32_t option, INotifier* notifier)
    : m_project(project), m_option(option), m_notifier(notifier)
{
}

// Destroying an analyzer mid-run ends its threads and writes back the figures first.
CRAAnalyzer::~CRAAnalyzer() { Stop(); }

// With no Run, nothing happens and the counters stay as they are. Otherwise the threads stop
// before anything is written back, and every counter is copied out before the Run is freed.
void CRAAnalyzer::Stop()
{
    if (!m_run)
        return;
    m_run->StopThreads();
    m_run->WriteBack();
    // The failed stores of all three stockers add up to one count of lost start points.
    m_counters.lostStartPoints = m_run->startPoints.PeriodStocker().FailedStores() +
                                 m_run->startPoints.ExecTimeStocker().FailedStores() +
                                 m_run->startPoints.CountStocker().FailedStores();
    if (m_run->reader)
        m_counters.shortFiles = m_run->reader->ShortFiles();
    if (m_run->classifier) {
        // Assigning through the base reference replaces only the ClassifierCounters part, leaving
        // records and the other fields set elsewhere.
        static_cast<ClassifierCounters&>(m_counters) = m_run->classifier->Counters();
        m_counters.unfinishedKernelChunks = m_run->classifier->UnfinishedKernelChunks();
    }
    m_run.reset();  // joins every thread, frees the buffers and the start points
}

// An empty text stops the run without a message, as on a cancel or where the user was already
// told.
bool CRAAnalyzer::Fail(const std::string& text)
{
    Stop();
    if (!text.empty() && m_notifier != nullptr)
        m_notifier->Message(text);
    return false;
}

bool CRAAnalyzer::Analyze(CEventTriggerArray* triggers, const Tables& tables, const std::string& reportFolder,
                          IProgress* progress)
{
    using namespace AnalyzerTexts;
    // A run still alive from an earlier call is ended, and its counters gathered, before they are
    // reset.
    Stop();
    m_counters = AnalysisCounters{};
    m_reportFolder = reportFolder;
    if (m_project == nullptr)
        return Fail(ResText(kNoProject));
    CRATestEnv* env = m_project->FirstTestEnv();
    if (env == nullptr)
        return Fail(ResText(kNoTestEnv));
    CRAProfile* profile = env->FirstProfile();
    if (profile == nullptr)
        return Fail(ResText(kNoProfile));

    // A task table not yet marked filled is cleared so this run starts it afresh; a filled one is
    // left as it is.
    if (m_taskTable != nullptr && !m_taskTable->IsFilled())
        m_taskTable->Clear();
    const std::string local = LocalPath(reportFolder);
    // An empty local path gives no data files, which leads to the early return below, not to an
    // error.
    const std::vector<std::string> dataFiles = local.empty() ? std::vector<std::string>{} : ListDataFiles(local);
    if (dataFiles.empty())
        return true;  // nothing to analyse; the results stay as they were

    m_run = std::make_unique<Run>();
    Run& run = *m_run;
    run.profile = profile;
    run.triggers = triggers;
    run.tables = tables;
    if (!run.files.Open(dataFiles, false, m_notifier))
        return Fail(std::string());  // the file set told the user
    run.reader = std::make_unique<ReportChunkReader>(run.files);
    // At least one record per chunk, even if the tuning asks for zero. The chunk size the reader
    // settled on is read back, and the hit chunks and counters use that size.
    if (!run.reader->AllocateBuffers(std::max<size_t>(m_tuning.chunkRecords, 1), m_tuning.bufferByteLimit))
        return Fail(kMemoryExhausted);
    m_counters.chunkRecords = run.reader->ChunkRecords();
    run.total = run.files.TotalRecords();

    const CMXReportHeader& header = run.files.Header();
    const CMXReportField& field = header.Field();
    // Null tables are skipped. Each other table is opened under its name for report #1 or #2 and
    // given the report's field layout.
    for (int i = 0; i < kFuncTableCount; ++i) {
        CFuncPeriodData* table = tables[size_t(i)];
        if (table == nullptr)
            continue;
        if (!table->Open(FuncTableFileName(FuncTable(i), m_secondReport)))
            return Fail(FuncTableCreateErrorText(FuncTable(i)));
        table->SetDescriptor(field);
    }

    ResetProfileResults(*profile);
    if (progress != nullptr) {
        progress->SetTitle(ResText(kProgressTitle));
        progress->Report(0);
    }

    // Example: version 1024 is extended even with a format-type field of 0; a lower version is
    // extended only if that field is nonzero.
    const bool extended = header.Version() >= kExtendedVersion || header.FormatTypeField() != 0;
    const int format = field.FormatType();
    // Clears the source-number bits of the field from the project's key base.
    const uint32_t keyBase = m_project->SourceKeyBase() & ~field.SourceNumberMask();
    if (triggers != nullptr)
        triggers->Reset(run.total);
    ClassifierOptions options;
    options.hasTaskTable = m_taskTable != nullptr;
    // Contexts are per task when the constructor's option is nonzero or the field format is 2, and
    // per core otherwise.
    options.contextByTaskNumber = m_option != 0 || format == 2;
    options.kernelBit22 = format == 1 && extended;
    options.testPointTasks = format == 5 && extended;
    // Triggers reach the classifier only for extended format 1. They are still Reset for every
    // format and marked afterwards if the classifier saw one.
    options.triggers = format == 1 && extended ? triggers : nullptr;
    // The section lookup must be built first, since the step table is given it.
    run.sections.Build(profile->ExecManager());
    run.steps = std::make_unique<AnalysisStepTable>(*profile, field, keyBase, run.sections);
    run.registrar = std::make_unique<TaskRegistrar>(*m_project, m_taskTable, format);
    run.classifier = std::make_unique<AnalysisRecordClassifier>(field, *run.steps, *run.registrar, options);
    for (HitChunk& hits : run.hits)
        hits.Reserve(run.reader->ChunkRecords());
    // Each measurement gets its own stocker from startPoints, so the stockers need no locking.
    run.period = std::make_unique<PeriodMeasurement>(run.startPoints.PeriodStocker(),
                                                     tables[size_t(FuncTable::FunctionPeriod)],
                                                     tables[size_t(FuncTable::StepPeriod)]);
    run.execTime = std::make_unique<ExecTimeMeasurement>(run.startPoints.ExecTimeStocker(),
                                                         tables[size_t(FuncTable::FunctionExecTime)],
                                                         tables[size_t(FuncTable::StepExecTime)]);
    run.execCount =
        std::make_unique<ExecCountMeasurement>(run.startPoints.CountStocker(), tables[size_t(FuncTable::ExecCount)]);

    if (!StartThreads())
        return false;
    if (!RecordLoop(progress))
        return false;
    // Finish runs after every chunk is measured. TriggerSeen is read before Stop frees the
    // classifier.
    run.classifier->Finish();
    const bool triggerSeen = run.classifier->TriggerSeen();
    Stop();

    PostPass();
    if (progress != nullptr)
        progress->Report(100);
    m_project->SetAnalysed(true);
    if (triggers != nullptr && triggerSeen)
        triggers->SetHasTriggers(true);
    if (m_taskTable != nullptr)
        m_taskTable->SetFilled(true);
    return true;
}

bool CRAAnalyzer::StartThreads()
{
    using namespace AnalyzerTexts;
    Run& run = *m_run;
    int number = 0;
    // Start attempts are numbered from 0 in start order: the reader first, then the workers. The
    // attempt whose number equals failThreadStart fails as if the system refused. A
    // std::system_error from the starter becomes false.
    auto start = [&](auto&& starter) {
        try {
            if (number++ == m_tuning.failThreadStart)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            starter();
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    };
    if (!start([&] { run.reader->StartThread(); }))
        return Fail(kFileLoadThreadFailed);
    struct Plan {
        std::vector<IMeasurement*> measurements;
        const char* failure;
    };
    std::vector<Plan> plans;
    // With one thread, a single worker runs all three measurements in turn under one failure text.
    // Otherwise each measurement gets its own worker and its own text.
    if (m_tuning.measurementThreads == 1)
        plans.push_back({{run.period.get(), run.execTime.get(), run.execCount.get()}, kAnalyzeThreadFailed});
    else
        plans = {{{run.period.get()}, kPeriodThreadFailed},
                 {{run.execTime.get()}, kExecTimeThreadFailed},
                 {{run.execCount.get()}, kExecCountThreadFailed}};
    for (Plan& plan : plans) {
        auto worker = std::make_unique<MeasurementThread>(std::move(plan.measurements));
        // A worker that fails to start is never added to workers; those already added are stopped
        // by Fail.
        if (!start([&] { worker->Start(); }))
            return Fail(plan.failure);
        run.workers.push_back(std::move(worker));
    }
    return true;
}

bool CRAAnalyzer::WaitForWorkers(size_t outstanding)
{
    // Each worker is waited on in turn until at most `outstanding` chunks remain. Example: an
    // outstanding of 3 waits for fewer than 4.
    for (auto& worker : m_run->workers)
        worker->WaitOutstandingBelow(outstanding + 1);
    // Failures are checked only after every worker has drained to the limit.
    for (auto& worker : m_run->workers) {
        if (worker->Failed()) {
            // A table that cannot take its records could not create its file.
            const int table = worker->FailedTable();
            // A negative table number is a failure without a table, reported with no text.
            return Fail(table >= 0 ? FuncTableCreateErrorText(FuncTable(table)) : std::string());
        }
    }
    return true;
}

bool CRAAnalyzer::RecordLoop(IProgress* progress)
{
    using namespace AnalyzerTexts;
    Run& run = *m_run;
    // Example: 1,000,000 records give a step of 10000; 5,000,000 would give 50000 and are clamped
    // to 30000; 50 give 0 and are clamped to 1.
    const uint64_t step = std::clamp<uint64_t>(run.total / 100, 1, kMaxProgressStep);
    uint64_t nextProgress = step;
    const std::string message = ResText(kProgressMessage);
    constexpr size_t kChunks = Run::kHitChunks;
    size_t handed = 0;  // chunks handed to the measurement threads
    // Every worker receives the same chunk; `handed` picks the next slot of the ring.
    auto handOver = [&](const HitChunk& hits) {
        for (auto& worker : run.workers)
            worker->Go(hits);
        ++handed;
    };
    // A run that stops part way measures what it classified up to there.
    auto stopAfter = [&](const HitChunk& hits, const std::string& text) {
        // The partly filled chunk is still handed over and every worker drained, so the results
        // cover every record classified. The text is shown only if no worker failed, since a
        // failed worker already went through Fail.
        handOver(hits);
        if (WaitForWorkers(0))
            Fail(text);
        return false;
    };
    for (;;) {
        RecordChunk chunk;
        const ReportChunkReader::Status status = run.reader->Next(chunk);
        if (status == ReportChunkReader::Status::kEnd)
            break;
        if (status == ReportChunkReader::Status::kOpenFailed)
            return Fail(std::string());
        if (status == ReportChunkReader::Status::kReadFailed)
            return Fail(run.reader->Error());

        // The chunk handed kChunks handovers ago is reused: every thread
        // must be done with it (threads work through their chunks in order).
        if (handed >= kChunks && !WaitForWorkers(kChunks - 1))
            return false;
        // Example with four chunks: the fifth handover (handed 4) waited until each worker had at
        // most 3 chunks outstanding, and it now reuses slot 0.
        HitChunk& hits = run.hits[handed % kChunks];
        hits.Clear();
        for (size_t done = 0; done < chunk.count;) {
            // Classify up to and including the record of the next progress update.
            const uint64_t g = chunk.first.Value() + done;
            // n ends at the next progress record. Example: a chunk starting at record 0 with
            // nextProgress 10000 gives n = 10001, so records 0 to 10000 are classified before
            // progress reports at 10000.
            const size_t n = size_t(std::min<uint64_t>(chunk.count - done, nextProgress + 1 - g));
            if (run.classifier->Classify(chunk.records + done, n, RecordNumber(g), hits) ==
                AnalysisRecordClassifier::Result::kNotACodeStep) {
                // Only the records before the failing one count as done; the hits classified
                // before it are still measured.
                m_counters.records += run.classifier->FailedRecord().Value() - g;
                return stopAfter(hits, ResText(kNotACodeStep));
            }
            done += n;
            m_counters.records += n;
            // A chunk that ends before the progress record skips this and carries on in the next
            // chunk.
            if (g + n - 1 == nextProgress) {
                if (progress != nullptr) {
                    progress->SetText(
                        FormatText(kProgressFormat, {message, int64_t(nextProgress), int64_t(run.total)}));
                    // A false return from Report is a cancel, which stops without a message.
                    if (!progress->Report(int(nextProgress * 100 / run.total)))
                        return stopAfter(hits, std::string());
                }
                nextProgress += step;
            }
        }
        handOver(hits);
    }
    // After the last chunk, every worker must finish all of its chunks before the run may be
    // stopped.
    return WaitForWorkers(0);
}

void CRAAnalyzer::PostPass()
{
    // The coverage mode depends only on the project's kind tag. Each module function of the first
    // test environment gets its coverage counted again.
    const int mode = m_project->KindTag() == kCoverageModeTag ? kKvrCoverageMode : kCountAllSteps;
    if (CRATestEnv* env = m_project->FirstTestEnv())
        for (CRAFuncProp* function : ModuleFunctions(*env))
            function->Analysis().coverage = CountCoverage(*function, mode);
}

}  // namespace lumo
