#pragma once
// The period summary the function comparison list shows for a step (the
// FuncIn step of a function): its period figures from the last analysis and,
// against a reference value, their ratio.

#include <cstdint>

namespace lumo {

// A step's period results.
struct PeriodFigures {
    uint64_t count = 0;
    double sum = 0;
    int64_t minimum = 0;
    int64_t maximum = 0;
};

struct PeriodSummary {
    enum State : int { kRatio = 0, kZeroAverage = 1, kNoData = 2 };

    int64_t minimum = 0;
    int64_t maximum = 0;
    int64_t average = 0;  // sum / count, truncated
    double ratio = 0;     // reference / average x 100, with state kRatio
    int state = kNoData;
    uint64_t count = 0;
};

// reference: -1 for none.
PeriodSummary SummarizePeriods(const PeriodFigures& figures, int64_t reference);

}  // namespace lumo
