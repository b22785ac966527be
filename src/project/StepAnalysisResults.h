#pragma once
// What the function analysis of one report finds for a step and for a
// function. The analysis resets these at its start and fills them record by
// record; they stay until the next analysis.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumo {

class CRAStepProp;

// Where a measurement ended and where it started (low 32 bits of the global
// record numbers).
struct MeasuredRecords {
    uint32_t record = 0;
    uint32_t start = 0;
    bool operator==(const MeasuredRecords&) const = default;
};

// The start of an execution-time measurement waiting for its end step.
struct PendingStart {
    int64_t time = -1;  // -1: none
    uint32_t record = 0;
};

// Counts measured between two hits of a counting step, per counted step.
struct CountStatistics {
    uint64_t sum = 0;
    int64_t maximum = -1;  // -1: no count measured yet
    int64_t minimum = -1;
    uint64_t measurements = 0;
};

struct StepAnalysisResults {
    // The previous hit (in the context of the last hit).
    int64_t lastHitTime = -1;
    int32_t lastHitRecord = -1;

    // Periods: minimum and maximum are -1 between the first hit and the first
    // period, 0 for a step never hit.
    int64_t periodMinimum = 0;
    int64_t periodMaximum = 0;
    uint64_t periodCount = 0;
    double periodSum = 0;
    std::vector<int64_t> periodViolations;
    std::vector<MeasuredRecords> periodViolationRecords;

    // Hits of a step whose pass kind or check state asks for them.
    std::vector<uint32_t> checkHits;
    int32_t checkPassKind = 0;
    bool checkStateOn = false;

    // Execution times, per start partner (parallel to the step's partner
    // list); the figures per partner are the step's execution-time records.
    std::vector<PendingStart> pendingStarts;
    std::vector<int64_t> execTimeViolations;
    std::vector<MeasuredRecords> execTimeViolationRecords;
    std::vector<CRAStepProp*> execTimeViolationPartners;

    // Execution counts, per counted step (parallel to the step's count partners).
    std::vector<CountStatistics> countStatistics;
    std::vector<uint64_t> countViolations;
    std::vector<uint32_t> countViolationRecords;

    // Back to the values before any analysis, sized for the partners.
    void Reset(size_t execTimePartners, size_t countPartners)
    {
        *this = StepAnalysisResults{};
        pendingStarts.assign(execTimePartners, PendingStart{});
        countStatistics.assign(countPartners, CountStatistics{});
    }
};

// The values a variable step's records carried (their number and range;
// the values themselves stay in the report).
struct VariableValueResults {
    uint64_t count = 0;
    int64_t last = 0;
    int64_t minimum = 0;
    int64_t maximum = 0;

    void Add(int64_t value)
    {
        minimum = count == 0 || value < minimum ? value : minimum;
        maximum = count == 0 || value > maximum ? value : maximum;
        last = value;
        ++count;
    }
};

// How many of a function's steps its report executed.
struct FuncCoverage {
    int32_t steps = 0;
    int32_t executedSteps = 0;
    int32_t branchSteps = 0;
    int32_t executedBranchSteps = 0;
    int32_t callSteps = 0;
    int32_t executedCallSteps = 0;
    bool operator==(const FuncCoverage&) const = default;
};

struct FuncAnalysisResults {
    // Set by different measurement threads; each flag has one writer.
    bool periodViolation = false;
    bool execTimeViolation = false;
    bool writeExecuted = false;
    FuncCoverage coverage;
};

}  // namespace lumo
