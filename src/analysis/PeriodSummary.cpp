/*
 * Turns a step's period figures into its summary: minimum and maximum are copied, the average is
 * sum / count truncated toward zero, and a reference gives the reference-to-average percentage.
 */
#include "analysis/PeriodSummary.h"

namespace lumo {

PeriodSummary SummarizePeriods(const PeriodFigures& figures, int64_t reference)
{
    PeriodSummary summary;
    if (figures.count > 0) {
        summary.minimum = figures.minimum;
        summary.maximum = figures.maximum;
        summary.average = static_cast<int64_t>(figures.sum / static_cast<double>(figures.count));
        // Reference 50 against average 200 gives ratio 25.0. A zero average gives kZeroAverage
        // with no division, and no reference or no figures leaves kNoData.
        if (reference != -1) {
            if (summary.average != 0) {
                summary.ratio = static_cast<double>(reference) / static_cast<double>(summary.average) * 100.0;
                summary.state = PeriodSummary::kRatio;
            } else {
                summary.state = PeriodSummary::kZeroAverage;
            }
        }
    }
    summary.count = figures.count;
    return summary;
}

}  // namespace lumo
