/*
 * Walks the report's records once, in order, and turns each into task switches, step hits,
 * write-variable markers or a value waiting for its dump chunk. Classify drives the loop: it
 * prefetches step entries and tallies ahead of use, routes dump chunks to the pending variable and
 * the kernel decoder, and passes code-step hits through Hit into the HitChunk while counting
 * passes per runtime index. SwitchTask, RefreshContexts and Hit share the per-core task and
 * context arrays. Finish counts a value still waiting at the end, and WriteBack moves the tallies
 * into the steps and resets them.
 */
#include "analysis/AnalysisRecordClassifier.h"

#include "analysis/AnalysisStepTable.h"
#include "analysis/CEventTriggerArray.h"
#include "analysis/TaskRegistrar.h"
#include "project/CRAFuncProp.h"
#include "project/CRAStepDecision.h"
#include "project/CRAStepDumpProp.h"
#include "project/CRAStepProp.h"
#include "report/DumpChunk.h"

#include <algorithm>

namespace lumo {
namespace {

// kCores is 64, a power of two, so the mask keeps the low six bits of a core number; core 70
// becomes 6.
constexpr int kCoreMask = AnalysisRecordClassifier::kCores - 1;
// Flag byte of formats 2 to 5: entries 1, 2, 4, 5 and 6 mark records that
// are no test-point records (entry 3, analog notify, is one).
constexpr uint8_t kNotTestPointFlags = 0x6E;

// The flag is read before it is written, so steps already marked are only read.
void MarkExecuted(CRAStepSimple& step)
{
    if (!step.StateFlag2())
        step.SetStateFlag2(true);
}

}  // namespace

AnalysisRecordClassifier::AnalysisRecordClassifier(const CMXReportField& field, AnalysisStepTable& steps,
                                                   TaskRegistrar& tasks, const ClassifierOptions& options)
    : m_field(field), m_steps(steps), m_tasks(tasks), m_options(options), m_kernel(field)
{
    m_multiCore = field.MultiCore();
    m_formatOne = field.FormatType() == 1;
    // -1: no task has been registered on the core yet.
    m_currentTask.fill(-1);
    // Hits before any task switch still carry a context: (core, -1), or (0, -1) when contexts go
    // by task number.
    for (int core = 0; core < kCores; ++core)
        m_contexts[size_t(core)] = options.contextByTaskNumber ? ExecContext{0, -1} : ExecContext{core, -1};
}

bool AnalysisRecordClassifier::IsTestPointRecord(const MXRecord& record) const
{
    // Format 1: a test-point record has all the masked bits of bytes 7, 3 and 0 clear.
    if (m_field.FormatType() == 1)
        return (record.Byte(7) & 0x03) == 0 && (record.Byte(3) & 0x04) == 0 && (record.Byte(0) & 0x0F) == 0;
    // All other formats test only the flag byte 14.
    return (record.Byte(14) & kNotTestPointFlags) == 0;
}

// The number has three sources: 0 on a single core, bits 4..5 of byte 2 (0..3) in format 1, and
// the whole of byte 15 (0..255) otherwise.
int AnalysisRecordClassifier::CoreOf(const MXRecord& record)
{
    // The descriptor's core number, without a call per record.
    const int core = !m_multiCore ? 0 : m_formatOne ? (record.Byte(2) >> 4) & 0x03 : record.Byte(15);
    // Only byte 15 can pass 63. Such a core is counted and folded, so 65 shares the slot of core
    // 1.
    if (core > kCoreMask) {
        ++m_counters.coresAbove63;
        return core & kCoreMask;
    }
    return core;
}

// Every core whose current task is the registered one gets (0, context number), so a new number
// reaches all cores running that task.
void AnalysisRecordClassifier::RefreshContexts(int32_t registeredTask)
{
    // A registration may give its task another context number.
    if (!m_options.contextByTaskNumber || registeredTask < 0)
        return;
    const int32_t number = m_tasks.ContextNumber(registeredTask);
    for (int core = 0; core < kCores; ++core)
        if (m_currentTask[size_t(core)] == registeredTask)
            m_contexts[size_t(core)] = {0, number};
}

void AnalysisRecordClassifier::SwitchTask(int core, uint32_t threadId, uint32_t processId, const std::string& name)
{
    const int32_t task = m_tasks.Register(threadId, processId, name);
    // The current task is set before RefreshContexts, which finds the cores to update by their
    // current task.
    m_currentTask[size_t(core)] = task;
    m_contexts[size_t(core)] = m_options.contextByTaskNumber ? ExecContext{0, -1} : ExecContext{core, task};
    RefreshContexts(task);
}

// Inlined: one call per record costs more than the hit itself.
[[gnu::always_inline]] inline void AnalysisRecordClassifier::Hit(const StepEntry& s, uint64_t record, uint64_t time, int core, HitChunk& hits)
{
    ++m_counters.hits;
    // Whether the step is measured follows no pattern a branch could learn.
    AnalysisHit& hit = hits.Next();
    hit.step = s.runtime;
    hit.record = record;
    hit.time = time;
    hit.context = m_contexts[size_t(core)];
    // The slot is written on every hit but counted only for measured steps; an unmeasured hit is
    // overwritten by the next Next.
    hits.Keep(s.Has(StepEntry::kMeasured));
    // The pass count and last hit of the step, kept here until the run ends.
    StepTally& tally = TallyOf(s.index);
    ++tally.passes;
    tally.lastHitTime = int64_t(time);
    tally.lastHitRecord = uint32_t(record);
    if (s.Has(StepEntry::kListsCheckHits))
        ListCheckHit(*s.runtime, record);
}

// PeekEntry builds no page, so records of a source not met yet are not prefetched; the index check
// skips tallies TallyOf has not made yet.
void AnalysisRecordClassifier::PrefetchTally(const MXRecord& record) const
{
    const StepEntry* entry = m_steps.PeekEntry(record);
    if (entry != nullptr && entry->index < m_tallies.size())
        __builtin_prefetch(&m_tallies[entry->index]);
}

// A full step records its pass kind, its check state and the low 32 bits of the record number.
// Every step passed here is marked as violating its limit.
void AnalysisRecordClassifier::ListCheckHit(const StepRuntime& s, uint64_t record)
{
    if (s.prop != nullptr) {
        StepAnalysisResults& results = s.prop->Analysis();
        results.checkPassKind = s.step->PassKind();
        results.checkStateOn = s.step->GetCheckState() != CheckState::Off;
        results.checkHits.push_back(uint32_t(record));
    }
    s.step->MarkLimitViolated();
}

// Only code steps of the decision class become hits on this path.
void AnalysisRecordClassifier::MeasurementCandidate(const MXRecord& record, uint64_t g, int core, HitChunk& hits)
{
    // Without a task table the measurements take kernel and event records
    // for step hits too; as no test-point records they count for decisions only.
    const StepEntry& s = m_steps.FindEntry(record);
    if (s.Has(StepEntry::kCode) && s.Has(StepEntry::kDecisionClass))
        Hit(s, g, record.TimeStamp(), core, hits);
}

void AnalysisRecordClassifier::TakeValue(const MXRecord& dump)
{
    // The pending step is cleared first, so a dump chunk feeds at most one variable record, even
    // when its part index rejects it.
    const StepRuntime* s = m_pendingValue;
    m_pendingValue = nullptr;
    DumpPart part = ReadDumpPart(m_field, dump);
    if (part.index != 0) {
        ++m_counters.missingValues;
        return;
    }
    // At most 8 bytes are taken, least significant first: data {0x34, 0x12} with length 2 gives
    // 0x1234.
    const int length = part.countByte < 8 ? part.countByte : 8;
    uint64_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = value << 8 | part.data[size_t(i)];
    if (s->decisionValue && s->decision != nullptr) {
        // A decision receives the low 32 bits of the condition vector.
        s->decision->MarkReached(uint32_t(value));
    } else if (s->variable != nullptr) {
        int64_t signedValue = int64_t(value);
        // Sign extension for signed variables shorter than 8 bytes: length 2 and 0xFFFE have bit
        // 15 set, and ORing ~0 << 16 gives -2.
        if (s->variable->IsSigned() && length > 0 && length < 8 && (value >> (8 * length - 1)) & 1)
            signedValue = int64_t(value | (~uint64_t(0) << (8 * length)));
        s->variable->Values().Add(signedValue);
    }
}

void AnalysisRecordClassifier::SampleTrigger(const MXRecord& record, uint64_t g)
{
    // The current event starts at 0xFFFF and changes only at event records.
    if (m_field.Kind(record) == RecordKind::Event) {
        m_trigger = uint16_t(m_field.DataWord(record));
        m_triggerSeen = true;
    }
    // Every kSampleSpacing-th global record stores the current event, so a record list can find
    // the event in force near any record.
    if (g % CEventTriggerArray::kSampleSpacing == 0)
        m_options.triggers->Store(RecordNumber(g), m_trigger);
}

AnalysisRecordClassifier::Result AnalysisRecordClassifier::Classify(const MXRecord* records, size_t count,
                                                                    RecordNumber first, HitChunk& hits)
{
    const CMXReportField& f = m_field;
    // A record's step entry is fetched early, then the tally it names.
    constexpr size_t kAhead = 8;
    // Entries are prefetched 16 records ahead and tallies 8 ahead. PrefetchTally reads an entry
    // whose prefetch began 8 records earlier.
    constexpr size_t kEntryAhead = 16;
    for (size_t i = 0; i < count; ++i) {
        if (i + kEntryAhead < count)
            m_steps.PrefetchEntry(records[i + kEntryAhead]);
        if (i + kAhead < count)
            PrefetchTally(records[i + kAhead]);
        const MXRecord& record = records[i];
        const uint64_t g = first.Value() + i;
        // Sampling comes before every skip, so every record counts toward the spacing.
        if (m_options.triggers != nullptr)
            SampleTrigger(record, g);
        if (f.Flag(record, kFlagEntryPerformance))
            continue;
        // A dump chunk first supplies the value a variable record waits for, then feeds the kernel
        // decoder. A completed kernel chunk switches the task on its core.
        if (f.Flag(record, kFlagEntryDump)) {
            if (m_pendingValue != nullptr)
                TakeValue(record);
            KernelTask task;
            if (m_kernel.IsOpen() && m_kernel.Add(record, task))
                SwitchTask(task.core & kCoreMask, task.threadId, task.processId, task.name);
            continue;
        }
        // Any record other than a dump chunk after a variable record means its value never came.
        if (m_pendingValue != nullptr) {
            ++m_counters.missingValues;
            m_pendingValue = nullptr;
        }
        const bool event = f.Flag(record, kFlagEntryEvent);
        const bool variable = f.Flag(record, kFlagEntryVariable);
        // A record with both event and variable flags, or with bit 0x40 of byte 2 when kernelBit22
        // is set, opens a kernel chunk.
        if ((event && variable) || (m_options.kernelBit22 && (record.Byte(2) & 0x40) != 0)) {
            m_kernel.Open(record);
            if (!m_options.hasTaskTable)
                MeasurementCandidate(record, g, CoreOf(record), hits);
            continue;
        }
        const int core = CoreOf(record);
        if (event) {
            const uint32_t number = f.DataWord(record);
            // The event's data word serves as both thread and process id, and the name is empty.
            SwitchTask(core, number, number, std::string());
            if (!m_options.hasTaskTable)
                MeasurementCandidate(record, g, core, hits);
            continue;
        }
        const bool testPoint = IsTestPointRecord(record);
        if (testPoint && m_options.testPointTasks) {
            const uint32_t number = f.DataWord(record);
            // The comparison is with the last test-point record only, not per core: task 5 on core
            // 0, then core 1, then core 0 again gives three switches.
            if (!m_havePreviousTask || core != m_previousCore || number != m_previousTaskNumber) {
                m_havePreviousTask = true;
                m_previousCore = core;
                m_previousTaskNumber = number;
                SwitchTask(core, number, number, std::string());
            }
        }
        // FindEntry may build the page of a source met for the first time.
        const StepEntry& entry = m_steps.FindEntry(record);
        if (entry.runtime == nullptr) {
            ++m_counters.recordsWithoutStep;
            continue;
        }
        const bool code = entry.Has(StepEntry::kCode);
        // The chunk stops here. The hits appended so far stay in the chunk, and FailedRecord
        // returns this record's number.
        if (testPoint && !code) {
            m_failedRecord = RecordNumber(g);
            return Result::kNotACodeStep;
        }
        // Write-variable passes go straight into the step, not into a tally. The marker has a null
        // step and the record number, for the measurements' interval test.
        if (!variable && entry.Has(StepEntry::kWriteVariable) && f.Flag(record, kFlagEntryWriteVariable)) {
            const StepRuntime* s = entry.runtime;
            s->step->AddPass();
            MarkExecuted(*s->step);
            if (s->function != nullptr)
                s->function->Analysis().writeExecuted = true;
            AnalysisHit& marker = hits.Add();
            marker.step = nullptr;
            marker.record = g;
        }
        // The tally flag defers the mark to WriteBack. The runtime is prefetched over two 64-byte
        // lines, since TakeValue reads it at the next dump chunk.
        if (variable && entry.Has(StepEntry::kTakesValue)) {
            // The step is marked executed when the run ends, not here: its
            // object is rarely cached. Its runtime is needed with the value.
            TallyOf(entry.index).executed = true;
            m_pendingValue = entry.runtime;
            __builtin_prefetch(entry.runtime);
            __builtin_prefetch(reinterpret_cast<const char*>(entry.runtime) + 64);
        }
        // A code step counts as hit at its test-point record, or at any record when it is a
        // decision.
        if (code && (testPoint || entry.Has(StepEntry::kDecisionClass)))
            Hit(entry, g, record.TimeStamp(), core, hits);
    }
    return Result::kOk;
}

void AnalysisRecordClassifier::WriteBack()
{
    for (const StepRuntime& s : m_steps.Runtimes()) {
        // A runtime past the tallies was never tallied.
        if (s.index >= m_tallies.size())
            continue;
        StepTally& tally = m_tallies[s.index];
        // Steps met only through variable records are marked executed, with no passes added.
        if (tally.executed && tally.passes == 0)
            MarkExecuted(*s.step);
        if (tally.passes == 0) {
            tally = StepTally{};
            continue;
        }
        s.step->AddPasses(tally.passes);
        MarkExecuted(*s.step);
        if (s.prop != nullptr && s.keepsLastHit) {
            s.prop->Analysis().lastHitTime = tally.lastHitTime;
            s.prop->Analysis().lastHitRecord = int32_t(tally.lastHitRecord);
        }
        // Each tally is reset, so a later WriteBack adds only the passes counted since.
        tally = StepTally{};
    }
}

void AnalysisRecordClassifier::Finish()
{
    // A value still waiting here never received its dump chunk.
    m_kernel.Finish();
    if (m_pendingValue != nullptr) {
        ++m_counters.missingValues;
        m_pendingValue = nullptr;
    }
}

}  // namespace lumo
