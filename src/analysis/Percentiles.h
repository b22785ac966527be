#pragma once
// Exact percentiles of one sample by the nearest-rank definition: the p-th
// percentile of n values is the value of 1-based rank ceil(p / 100 * n) in
// ascending order, the smallest value that at least p % of the sample does
// not exceed. It is always one of the measured values (no interpolation), so
// a percentile is a time that really occurred, and p50 of an even count is
// the lower of the two middle values.

#include "analysis/SortedValues.h"

#include <array>
#include <cstdint>

namespace lumo {

// The percentiles every summary carries, in tenths of a percent.
inline constexpr std::array<uint32_t, 4> kSummaryPerMille{500, 900, 990, 999};

// The 0-based rank of the percentile (perMille / 10 %) of count values;
// count must be at least 1.
uint64_t NearestRank(uint64_t count, uint32_t perMille);

struct PercentileSummary {
    uint64_t count = 0;
    // Meaningful only with a count; time-stamp units (or counts) as measured.
    int64_t minimum = 0;
    int64_t p50 = 0;
    int64_t p90 = 0;
    int64_t p99 = 0;
    int64_t p999 = 0;
    int64_t maximum = 0;

    bool operator==(const PercentileSummary&) const = default;
};

// Six single reads of the sample, whatever its size.
PercentileSummary SummarizePercentiles(ISortedValues& values);

}  // namespace lumo
