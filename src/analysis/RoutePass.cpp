/*
 * Rebuilds a report's route: which task each core ran over time, and which function was executing,
 * as route items. Run takes the first profile of the first test environment, builds the step table
 * and task registrar, and feeds the chunks from ReportChunkReader to one Walker in pieces that end
 * at progress points. Walker turns records into task switches (from kernel-information chunks,
 * event numbers or test-point task numbers) and code hits. It keeps a function stack per core key
 * and task, and writes stRoutedItem entries in batches to the route list. Walker's state carries
 * across chunks, so records must reach it in report order, and Finish closes the route after the
 * last one.
 */
#include "analysis/RoutePass.h"

#include "analysis/AnalysisStepTable.h"
#include "analysis/AnalyzerTexts.h"
#include "analysis/KernelChunkDecoder.h"
#include "analysis/ReportChunkReader.h"
#include "analysis/RoutePassTexts.h"
#include "analysis/StepSectionLookup.h"
#include "analysis/TaskRegistrar.h"
#include "platform/HostPath.h"
#include "platform/INotifier.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRATestEnv.h"
#include "report/ReportFileSet.h"
#include "report/ReportFolder.h"
#include "routing/CRoutedCallStack.h"
#include "routing/CRoutedCoreProcTable.h"
#include "routing/CRoutedItemList.h"
#include "routing/CRoutedProcData.h"
#include "routing/stRoutedItem.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <system_error>
#include <vector>

namespace lumo {
namespace {

// Per-core arrays are indexed by core number; the masks with kCores - 1 need this to be a power of
// two.
constexpr int kCores = 64;
// Upper bound on the number of records between two progress reports.
constexpr uint64_t kMaxProgressStep = 30000;
constexpr uint32_t kExtendedVersion = 1024;
// Flag byte of formats 2 to 5: entries 1, 2, 4, 5 and 6 mark records that
// are no test-point records.
constexpr uint8_t kNotTestPointFlags = 0x6E;
// A core whose timeline has no item yet.
constexpr int32_t kNoTask = std::numeric_limits<int32_t>::min();

}  // namespace

// The record loop's state and its handling of one record.
class RoutePass::Walker {
public:
    // Run sets these from the report's format type.
    struct Options {
        bool kernelChunks = false;    // format type 2: kernel-information chunks name the tasks
        bool testPointTasks = false;  // format type 5: test-point records carry their task number
        bool sharedStacks = false;    // format type 2: one stack per task across cores
    };

    Walker(const CMXReportField& field, AnalysisStepTable& steps, TaskRegistrar& registrar,
           CRoutedProcData& tasks, CRoutedCoreProcTable& timeline, CRoutedItemList& route, CRoutedLastFunc& last,
           RoutePassCounters& counters, const Options& options)
        : m_field(field), m_steps(steps), m_registrar(registrar), m_tasks(tasks), m_timeline(timeline),
          m_route(route), m_last(last), m_counters(counters), m_options(options), m_kernel(field)
    {
        // kNoTask marks a core with no timeline item yet; StartCore gives such a core task 0 at
        // its first record.
        m_coreTask.fill(kNoTask);
        m_stackTask.fill(kNoTask);
        m_stackOf.fill(nullptr);
        m_stacks.SetUseLock(false);
    }

    // False once the route became inconsistent (counters name the record).
    // The items of the records walked are in the route list on return.
    bool Walk(const MXRecord* records, size_t count, uint64_t first)
    {
        // The batch is flushed even when the walk failed. A flush failure after a clean walk is
        // charged to the last record of the piece.
        const bool walked = WalkRecords(records, count, first);
        if (!Flush())
            return walked ? Inconsistent(first + count - 1) : false;
        return walked;
    }

    // The end of the report: the final route item of the core of the last code-step hit.
    bool Finish()
    {
        m_kernel.Finish();
        m_counters.unfinishedKernelChunks = m_kernel.UnfinishedChunks();
        // m_lastHitCore starts at 0, so without any code hit the entry of core 0 decides; an entry
        // with no function writes nothing.
        const RoutedLastEntry& entry = m_last.Entry(m_lastHitCore);
        if (entry.function == nullptr)
            return true;
        return Write(entry.record, entry.function, entry.time, m_lastHitCore, entry.task) && Flush();
    }

private:
    bool WalkRecords(const MXRecord* records, size_t count, uint64_t first)
    {
        const CMXReportField& f = m_field;
        // The step's entry is fetched early; the runtime is not needed.
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < count; ++i) {
            if (i + kAhead < count)
                m_steps.PrefetchEntry(records[i + kAhead]);
            const MXRecord& record = records[i];
            const uint64_t g = first + i;
            if (f.Flag(record, kFlagEntryPerformance))
                continue;
            // Dump records feed an open kernel chunk. When Add yields a task, the switch takes the
            // record number and time of the record that opened the chunk.
            if (f.Flag(record, kFlagEntryDump)) {
                KernelTask task;
                if (m_kernel.IsOpen() && m_kernel.Add(record, task) &&
                    !KernelSwitch(task.core, task.threadId, task.processId, task.name))
                    return Inconsistent(g);
                continue;
            }
            const uint64_t time = record.TimeStamp();
            const bool event = f.Flag(record, kFlagEntryEvent);
            const int core = f.CoreNumber(record);
            // In format type 2, an event record with the variable flag opens a kernel-information
            // chunk and gives its core task 0 if it has none.
            if (event && m_options.kernelChunks && f.Flag(record, kFlagEntryVariable)) {
                m_kernel.Open(record);
                m_kernelRecord = g;
                m_kernelTime = time;
                if (!StartCore(core, time))
                    return Inconsistent(g);
            } else if (event) {
                if (!NumberSwitch(core, f.DataWord(record), g, time))
                    return Inconsistent(g);
            } else {
                // In format type 5 with an extended header, a test-point record first switches to
                // its task; then the core gets task 0 if it still has none.
                if (m_options.testPointTasks && IsTestPointRecord(record) && !TestPointTask(record, core, g, time))
                    return Inconsistent(g);
                if (!StartCore(core, time))
                    return Inconsistent(g);
                // Analog-notify records start the core but are no code hits, and steps without a
                // runtime are ignored.
                if (!f.Flag(record, kFlagEntryAnalogNotify)) {
                    const StepEntry& step = m_steps.FindEntry(record);
                    if (step.runtime != nullptr && !CodeHit(step, core, g, time))
                        return Inconsistent(g);
                }
            }
            // Each record that reaches here stores the current task, function, time and record
            // number under m_lastHitCore, so Finish can write the final item.
            m_last.Set(m_lastHitCore, RoutedLastEntry{m_currentTask, m_currentFunction, time, g});
        }
        return true;
    }

    bool Inconsistent(uint64_t g)
    {
        m_counters.inconsistent = true;
        m_counters.failedRecord = g;
        return false;
    }

    bool IsTestPointRecord(const MXRecord& record) const
    {
        // A record whose flag byte has any bit of kNotTestPointFlags set is no test-point record.
        return (record.Byte(14) & kNotTestPointFlags) == 0;
    }

    // Format type 2 keys every stack with core 0, so a task that moves to another core keeps the
    // same stack.
    uint32_t CoreKey(int core) const { return m_options.sharedStacks ? 0 : uint32_t(core); }

    // The stack of (core key, task), kept per core while the core's task stays.
    RoutedFuncStack* StackFor(int core, int32_t task)
    {
        // Core 3 hitting task 7 twice reuses the cached stack. A change to task 9 fetches the
        // stack of (key, 9), creating it if needed (third argument true).
        if (m_stackTask[size_t(core)] != task) {
            m_stackOf[size_t(core)] = m_stacks.Stack(CoreKey(core), task, true);
            m_stackTask[size_t(core)] = task;
        }
        return m_stackOf[size_t(core)];
    }

    uint8_t& PendingFlag(int core, int32_t task)
    {
        // Index task + 1 puts task -1 in slot 0. The vector grows on demand with cleared flags.
        std::vector<uint8_t>& flags = m_pending[size_t(core) & (kCores - 1)];
        const size_t slot = size_t(int64_t(task) + 1);
        if (slot >= flags.size())
            flags.resize(slot + 1, 0);
        return flags[slot];
    }

    // The route list's id of a function, through a direct-mapped cache.
    uint32_t IdOf(const CRAFuncProp* function)
    {
        if (function == nullptr)
            return 0;
        // The pointer shifted right by 6 and masked to 4095 picks a slot. A collision only costs a
        // fresh FunctionId lookup.
        IdSlot& slot = m_ids[(reinterpret_cast<uintptr_t>(function) >> 6) & (kIdSlots - 1)];
        if (slot.function != function) {
            slot.function = function;
            slot.id = m_route.FunctionId(function);
        }
        return slot.id;
    }

    // Items are handed to the route list in batches (one lock each); a
    // batch is flushed before a back-fill and at the end of every walk.
    bool Write(uint64_t g, const CRAFuncProp* function, uint64_t time, int core, int32_t task)
    {
        // Tasks below -1, kNoTask among them, make the write fail and the route inconsistent.
        if (task < -1)
            return false;
        stRoutedItem& item = m_batch[m_batchSize++];
        // The record number is stored in 32 bits, truncated.
        item.recordNumber = uint32_t(g);
        item.function = IdOf(function);
        item.time = time;
        item.core = uint32_t(core);
        item.task = task;
        // An item without a function marks its core and task as pending, so that task's next
        // non-entry code hit back-fills the function.
        PendingFlag(core, task) = function == nullptr ? 1 : 0;
        // A full batch is flushed, and the write succeeds only if the flush does.
        return m_batchSize < m_batch.size() || Flush();
    }

    bool Flush()
    {
        const bool added = m_route.AddBatch(m_batch.data(), m_batchSize);
        m_batchSize = 0;
        return added;
    }

    bool StartCore(int core, uint64_t time)
    {
        // Cores from 64 up, and cores that already have a task, are left unchanged.
        if (core >= kCores || m_coreTask[size_t(core)] != kNoTask)
            return true;
        return SetCoreTask(core, 0, time);
    }

    bool SetCoreTask(int core, int32_t task, uint64_t time)
    {
        if (core >= kCores)
            return true;  // the timeline keeps cores 0 to 63 only
        if (!m_timeline.Append(core, task, time))
            return false;
        m_coreTask[size_t(core)] = task;
        return true;
    }

    // A task switch at record g: the timeline and the route name the task
    // with the function on top of its stack; the current function stays.
    bool Switch(int core, int32_t task, uint64_t g, uint64_t time)
    {
        ++m_counters.taskSwitches;
        m_currentTask = task;
        if (!SetCoreTask(core, task, time))
            return false;
        const CRAFuncProp* top = nullptr;
        // The top is only peeked, and no stack is created. A task with no stack yet gets an item
        // without a function, which marks it pending.
        RoutedFuncStack* stack = m_stacks.Stack(CoreKey(core & (kCores - 1)), task, false);
        if (stack != nullptr)
            stack->PopOrPeek(top, false);
        return Write(g, top, time, core, task);
    }

    int32_t RegisterTask(uint32_t threadId, uint32_t processId, const std::string& name)
    {
        // Known thread ids go through the registrar.
        if (threadId != kUnknownThreadId)
            return m_registrar.Register(threadId, processId, name);
        // The registrar names no task for thread id -1; the table does ("<Unknown>").
        std::lock_guard guard(TaskRegistrar::GlobalLock());
        // The shared task table is written under the registrar's global lock.
        return m_tasks.Register(processId, threadId, name.empty() ? CRoutedProcData::kUnknownTaskName : name,
                                m_options.kernelChunks);
    }

    bool KernelSwitch(int core, uint32_t threadId, uint32_t processId, const std::string& name)
    {
        const int32_t task = RegisterTask(threadId, processId, name);
        return Switch(core, task, m_kernelRecord, m_kernelTime);
    }

    bool NumberSwitch(int core, uint32_t number, uint64_t g, uint64_t time)
    {
        // An event number is registered as a thread id, with process 0 and no name.
        const int32_t task = RegisterTask(number, 0, std::string());
        return Switch(core, task, g, time);
    }

    bool TestPointTask(const MXRecord& record, int core, uint64_t g, uint64_t time)
    {
        const uint32_t number = m_field.DataWord(record);
        // Repeated test-point records with the same core and number cause no switch. Only a change
        // of either one switches.
        if (m_havePair && core == m_pairCore && number == m_pairNumber)
            return true;
        m_havePair = true;
        m_pairCore = core;
        m_pairNumber = number;
        return NumberSwitch(core, number, g, time);
    }

    bool CodeHit(const StepEntry& step, int core, uint64_t g, uint64_t time)
    {
        const CRAFuncProp* function = step.function;
        const bool funcIn = step.Has(StepEntry::kFuncIn);
        const bool funcOut = step.Has(StepEntry::kFuncOut);
        if (function == nullptr) {
            ++m_counters.stepsWithoutFunction;
            return true;
        }
        // A hit with a function on a core from 64 up cannot be routed, because the timeline has no
        // such core.
        if (core >= kCores)
            return false;
        ++m_counters.codeHits;
        m_lastHitCore = core;
        const int32_t task = m_coreTask[size_t(core)];
        // A hit on a core with no timeline task makes the route inconsistent.
        if (task == kNoTask)
            return false;
        m_currentTask = task;
        m_currentFunction = function;
        // For a non-entry hit after an item without a function, the batch is flushed first so
        // BackFill sees every item written, then the function is filled in.
        if (!funcIn && PendingFlag(core, task)) {
            if (!Flush() || !m_route.BackFill(core, task, function))
                return false;
            PendingFlag(core, task) = 0;
        }
        RoutedFuncStack* stack = StackFor(core, task);
        const CRAFuncProp* top = nullptr;
        // If the function is already on top, nothing is written. Otherwise an entry step pushes
        // it, and any other step unwinds to it.
        if (!stack->PopOrPeek(top, false) || top != function) {
            if (funcIn) {
                if (!Write(g, function, time, core, task))
                    return false;
                stack->Push(function);
            } else if (!Unwind(*stack, function, g, time, core, task)) {
                return false;
            }
        }
        // An exit step pops the function and writes an item naming the caller. An empty stack
        // gives an item without a function, which marks the task pending.
        if (funcOut) {
            if (!stack->PopOrPeek(top, true))
                return false;
            const CRAFuncProp* caller = nullptr;
            stack->PopOrPeek(caller, false);
            if (!Write(g, caller, time, core, task))
                return false;
            if (caller != nullptr)
                m_currentFunction = caller;
        }
        return true;
    }

    // A hit of a function below the top: every function above it returns
    // at this record; a function not on the stack at all is taken as called.
    bool Unwind(RoutedFuncStack& stack, const CRAFuncProp* function, uint64_t g, uint64_t time, int core,
                int32_t task)
    {
        // Stack main, a, b, c hit by a pops and writes c, then b, then pops a; a is then written
        // and pushed again. A function not on the stack is only written and pushed.
        if (stack.Contains(function, false)) {
            for (;;) {
                const CRAFuncProp* popped = nullptr;
                if (!stack.PopOrPeek(popped, true))
                    return false;
                if (popped == function)
                    break;
                if (!Write(g, popped, time, core, task))
                    return false;
            }
        }
        if (!Write(g, function, time, core, task))
            return false;
        stack.Push(function);
        return true;
    }

    const CMXReportField& m_field;
    AnalysisStepTable& m_steps;
    TaskRegistrar& m_registrar;
    CRoutedProcData& m_tasks;
    CRoutedCoreProcTable& m_timeline;
    CRoutedItemList& m_route;
    CRoutedLastFunc& m_last;
    RoutePassCounters& m_counters;
    Options m_options;
    KernelChunkDecoder m_kernel;
    uint64_t m_kernelRecord = 0;
    uint64_t m_kernelTime = 0;

    CRoutedCallStack m_stacks;
    std::array<int32_t, kCores> m_coreTask;  // the task of the core's last timeline item
    std::array<RoutedFuncStack*, kCores> m_stackOf;
    std::array<int32_t, kCores> m_stackTask;
    // Per core and task (index task + 1): the last route item written had no function.
    std::array<std::vector<uint8_t>, kCores> m_pending;

    static constexpr size_t kIdSlots = 4096;
    struct IdSlot {
        const CRAFuncProp* function = nullptr;
        uint32_t id = 0;
    };
    std::vector<IdSlot> m_ids = std::vector<IdSlot>(kIdSlots);
    std::vector<stRoutedItem> m_batch = std::vector<stRoutedItem>(4096);
    size_t m_batchSize = 0;

    int m_lastHitCore = 0;
    int32_t m_currentTask = -1;
    const CRAFuncProp* m_currentFunction = nullptr;
    bool m_havePair = false;
    int m_pairCore = 0;
    uint32_t m_pairNumber = 0;
};

RoutePass::RoutePass(CRAProject* project, INotifier* notifier) : m_project(project), m_notifier(notifier) {}

RoutePass::~RoutePass() = default;

// An empty text means the user has already been told, so nothing more is shown.
bool RoutePass::Fail(const std::string& text)
{
    if (!text.empty() && m_notifier != nullptr)
        m_notifier->Message(text);
    return false;
}

bool RoutePass::Run(const std::string& reportFolder, CRoutedProcData& tasks, CRoutedCoreProcTable& timeline,
                    CRoutedItemList& route, IProgress* progress)
{
    using namespace RoutePassTexts;
    // Counters and the last-function entries start fresh on every run.
    m_counters = RoutePassCounters{};
    m_lastFunc.Reset();
    if (m_project == nullptr)
        return Fail(ResText(kNoProject));
    CRATestEnv* env = m_project->FirstTestEnv();
    CRAProfile* profile = env != nullptr ? env->FirstProfile() : nullptr;
    if (profile == nullptr)
        return Fail(ResText(kNoProfile));

    // A task table that is already filled is kept across runs; otherwise it is cleared.
    if (!tasks.IsFilled())
        tasks.Clear();
    timeline.Clear();
    if (!timeline.CreateFiles() || !route.Open(kRouteFileName))
        return Fail(kRouteListFailed);

    const std::string local = LocalPath(reportFolder);
    const std::vector<std::string> dataFiles = local.empty() ? std::vector<std::string>{} : ListDataFiles(local);
    // With no data files the run succeeds with an empty route, and the timeline is not marked
    // filled.
    if (dataFiles.empty())
        return true;
    ReportFileSet files;
    if (!files.Open(dataFiles, false, m_notifier))
        return false;  // the file set told the user
    ReportChunkReader reader(files);
    // The chunk size is at least 1 record, even when the tuning asks for 0.
    if (!reader.AllocateBuffers(std::max<size_t>(m_tuning.chunkRecords, 1), m_tuning.bufferByteLimit))
        return Fail(AnalyzerTexts::kMemoryExhausted);
    const uint64_t total = files.TotalRecords();

    try {
        const CMXReportHeader& header = files.Header();
        const CMXReportField& field = header.Field();
        const int format = field.FormatType();
        const bool extended = header.Version() >= kExtendedVersion || header.FormatTypeField() != 0;
        StepSectionLookup sections;
        sections.Build(profile->ExecManager());
        // The source key base is passed with the field's source-number bits cleared.
        AnalysisStepTable steps(*profile, field, m_project->SourceKeyBase() & ~field.SourceNumberMask(), sections);
        TaskRegistrar registrar(*m_project, &tasks, format);
        Walker::Options options;
        options.kernelChunks = format == 2;
        options.sharedStacks = format == 2;
        options.testPointTasks = format == 5 && extended;
        Walker walker(field, steps, registrar, tasks, timeline, route, m_lastFunc, m_counters, options);

        try {
            // failThreadStart makes the thread start fail as it would when the system refuses a
            // thread.
            if (m_tuning.failThreadStart)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            reader.StartThread();
        } catch (const std::system_error&) {
            return Fail(AnalyzerTexts::kFileLoadThreadFailed);
        }
        // 1,000,000 records give a step of 10000; 10 records give 1; 10,000,000 records give 30000
        // after the clamp.
        const uint64_t progressStep = std::clamp<uint64_t>(total / 100, 1, kMaxProgressStep);
        uint64_t nextProgress = progressStep;
        for (;;) {
            RecordChunk chunk;
            const ReportChunkReader::Status status = reader.Next(chunk);
            if (status == ReportChunkReader::Status::kEnd)
                break;
            if (status == ReportChunkReader::Status::kOpenFailed)
                return Fail(std::string());  // the file set told the user
            if (status == ReportChunkReader::Status::kReadFailed)
                return Fail(reader.Error());
            for (size_t done = 0; done < chunk.count;) {
                const uint64_t g = chunk.first.Value() + done;
                // Each piece ends at the progress record or at the chunk's end. With step 10000, a
                // chunk from record 0 walks records 0 to 10000, then 10001 to 20000.
                const size_t n = size_t(std::min<uint64_t>(chunk.count - done, nextProgress + 1 - g));
                if (!walker.Walk(chunk.records + done, n, g)) {
                    // After a failure, only the records before the failed one are counted.
                    m_counters.records += m_counters.failedRecord - g;
                    reader.StopThread();
                    return Fail(ResText(kRouteInconsistent));
                }
                done += n;
                m_counters.records += n;
                if (g + n - 1 == nextProgress) {
                    // The percentage is nextProgress * 100 / total. A false from Report cancels
                    // the run.
                    if (progress != nullptr && !progress->Report(int(nextProgress * 100 / total))) {
                        m_counters.cancelled = true;
                        reader.StopThread();
                        return false;
                    }
                    nextProgress += progressStep;
                }
            }
        }
        // The reader is stopped before Finish, and its short-file count is saved.
        reader.StopThread();
        m_counters.shortFiles = reader.ShortFiles();
        if (!walker.Finish()) {
            m_counters.inconsistent = true;
            // A failure in Finish is charged to record number total, one past the last record.
            m_counters.failedRecord = total;
            return Fail(ResText(kRouteInconsistent));
        }
    } catch (const std::bad_alloc&) {
        reader.StopThread();
        return Fail(ResText(kOutOfMemory));
    }
    if (progress != nullptr)
        progress->Report(100);
    // Only a complete run marks the timeline as filled.
    timeline.SetFilled(true);
    return true;
}

}  // namespace lumo
