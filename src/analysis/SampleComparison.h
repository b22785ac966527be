#pragma once
// One function's measurements in report #1 against report #2: both
// distributions' percentiles, the rank test and the shift of the medians,
// in raw values (time-stamp units) for lists and panes to format.

#include "analysis/LogHistogram.h"
#include "analysis/MannWhitney.h"
#include "analysis/Percentiles.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lumo {

struct SampleComparison {
    std::array<PercentileSummary, 2> sides;  // report #1, report #2
    RankTest test;                           // meaningful when Tested()
    int64_t medianShift = 0;                 // p50 of #2 - p50 of #1, when Tested()

    bool Tested() const { return sides[0].count > 0 && sides[1].count > 0; }
};

// Percentiles of each sample and, when both have values, the U test.
SampleComparison CompareSamples(ISortedValues& first, ISortedValues& second);

// Both samples counted in one set of logarithmic bins over their joint range.
struct OverlaidHistogram {
    HistogramBins bins;
    std::array<std::vector<uint64_t>, 2> counts;
};

OverlaidHistogram OverlayHistograms(ISortedValues& first, ISortedValues& second, const SampleComparison& comparison,
                                    int binCount = kDefaultHistogramBins);

}  // namespace lumo
