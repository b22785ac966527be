/*
 * Summarizes two samples side by side: percentiles of each, then the rank test and median shift
 * only when both have values, and a histogram of both over one shared set of bins.
 */
#include "analysis/SampleComparison.h"

#include <algorithm>
#include <limits>

namespace lumo {

SampleComparison CompareSamples(ISortedValues& first, ISortedValues& second)
{
    SampleComparison comparison;
    comparison.sides = {SummarizePercentiles(first), SummarizePercentiles(second)};
    // Without values on both sides, the test and the shift keep their defaults (medianShift stays
    // 0).
    if (!comparison.Tested())
        return comparison;
    comparison.test = MannWhitneyTest(first, second);
    // Positive when report #2's median is higher; p50 100 and 120 give 20.
    comparison.medianShift = comparison.sides[1].p50 - comparison.sides[0].p50;
    return comparison;
}

OverlaidHistogram OverlayHistograms(ISortedValues& first, ISortedValues& second, const SampleComparison& comparison,
                                    int binCount)
{
    int64_t minimum = std::numeric_limits<int64_t>::max();
    int64_t maximum = std::numeric_limits<int64_t>::min();
    for (const PercentileSummary& side : comparison.sides) {
        // Only sides with values widen the range.
        if (side.count == 0)
            continue;
        minimum = std::min(minimum, side.minimum);
        maximum = std::max(maximum, side.maximum);
    }
    OverlaidHistogram histogram;
    histogram.bins = MakeLogBins(minimum, maximum, binCount);
    histogram.counts = {CountInBins(first, histogram.bins), CountInBins(second, histogram.bins)};
    return histogram;
}

}  // namespace lumo
