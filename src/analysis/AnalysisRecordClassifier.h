#pragma once
// The record classification of the function analysis and the duties of its
// main thread. Every record is looked at once, in report order: task
// switches (kernel-information chunks, event records, the task numbers of
// format 5) are followed per core; hits of code steps are counted and handed
// on, with their execution context, to the measurements; write-variable,
// variable and decision records update their steps; format 1 reports sample
// the current event for the record lists.

#include "analysis/AnalysisHit.h"
#include "analysis/KernelChunkDecoder.h"
#include "report/CMXReportField.h"
#include "report/RecordNumber.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class AnalysisStepTable;
class CEventTriggerArray;
class TaskRegistrar;
struct StepEntry;
struct StepRuntime;

struct ClassifierOptions {
    // Without a task table every task is -1, and kernel and event records
    // are looked at as step hits by the measurements as well.
    bool hasTaskTable = false;
    // Contexts are (0, context number of the task) instead of (core, task).
    bool contextByTaskNumber = false;
    // Format 1 kernel records may also be marked by bit 22 of their first word.
    bool kernelBit22 = false;
    // Format 5: every test-point record carries the number of its task.
    bool testPointTasks = false;
    // Format 1: sample the current event into the trigger array.
    CEventTriggerArray* triggers = nullptr;
};

// Named problems of the data, counted instead of stopping the analysis.
struct ClassifierCounters {
    uint64_t hits = 0;
    uint64_t recordsWithoutStep = 0;  // records that name no step of the profile
    uint64_t missingValues = 0;       // variable records without their dump chunk
    uint64_t coresAbove63 = 0;        // counted as their core number AND 63
};

class AnalysisRecordClassifier {
public:
    static constexpr int kCores = 64;

    AnalysisRecordClassifier(const CMXReportField& field, AnalysisStepTable& steps, TaskRegistrar& tasks,
                             const ClassifierOptions& options);

    enum class Result { kOk, kNotACodeStep };
    // Classifies count records from global number first on and appends the
    // hits; stops at a test-point record whose step is no code step.
    Result Classify(const MXRecord* records, size_t count, RecordNumber first, HitChunk& hits);
    // The end of the report.
    void Finish();
    // Puts the pass counts and last hits into the steps (as far as the records went).
    void WriteBack();

    bool TriggerSeen() const { return m_triggerSeen; }
    const ClassifierCounters& Counters() const { return m_counters; }
    uint64_t UnfinishedKernelChunks() const { return m_kernel.UnfinishedChunks(); }
    // The record that stopped the classification.
    RecordNumber FailedRecord() const { return m_failedRecord; }

    // Whether a record is a test-point record (a hit of its step).
    bool IsTestPointRecord(const MXRecord& record) const;

private:
    int CoreOf(const MXRecord& record);
    void SwitchTask(int core, uint32_t threadId, uint32_t processId, const std::string& name);
    void RefreshContexts(int32_t registeredTask);
    void Hit(const StepEntry& step, uint64_t record, uint64_t time, int core, HitChunk& hits);
    void ListCheckHit(const StepRuntime& step, uint64_t record);
    // Asks the memory system early for what a later record's hit will touch.
    void PrefetchTally(const MXRecord& record) const;
    void MeasurementCandidate(const MXRecord& record, uint64_t g, int core, HitChunk& hits);
    void TakeValue(const MXRecord& dump);
    void SampleTrigger(const MXRecord& record, uint64_t g);

    const CMXReportField& m_field;
    AnalysisStepTable& m_steps;
    TaskRegistrar& m_tasks;
    ClassifierOptions m_options;
    KernelChunkDecoder m_kernel;
    bool m_multiCore = false;
    bool m_formatOne = false;

    std::array<int32_t, kCores> m_currentTask;
    std::array<ExecContext, kCores> m_contexts;
    bool m_havePreviousTask = false;
    int m_previousCore = 0;
    uint32_t m_previousTaskNumber = 0;

    const StepRuntime* m_pendingValue = nullptr;  // a variable record waiting for its dump chunk
    uint16_t m_trigger = 0xFFFF;
    bool m_triggerSeen = false;
    ClassifierCounters m_counters;
    RecordNumber m_failedRecord;
    // What the classifier itself keeps of a step's hits, per runtime index.
    struct StepTally {
        uint64_t passes = 0;
        int64_t lastHitTime = -1;
        uint32_t lastHitRecord = 0;
        bool executed = false;  // a variable record of the step was met
    };
    StepTally& TallyOf(uint32_t index)
    {
        if (index >= m_tallies.size())
            m_tallies.resize(std::max<size_t>(size_t(index) + 1, 2 * m_tallies.size()));
        return m_tallies[index];
    }
    std::vector<StepTally> m_tallies;
};

}  // namespace lumo
