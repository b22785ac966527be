/*
 * Turns percentile fractions into 0-based ranks and reads the six summary values from a sorted
 * sample.
 */
#include "analysis/Percentiles.h"

namespace lumo {

uint64_t NearestRank(uint64_t count, uint32_t perMille)
{
    // ceil(count * perMille / 1000) without overflow, then 0-based.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(count) * perMille;
    // Example: 10 values at 900 give (9000 + 999) / 1000 = 9, which is index 8. The 128-bit
    // product keeps huge counts exact.
    const uint64_t rank = static_cast<uint64_t>((scaled + 999) / 1000);
    return rank == 0 ? 0 : rank - 1;
}

PercentileSummary SummarizePercentiles(ISortedValues& values)
{
    PercentileSummary summary;
    summary.count = values.Count();
    // An empty sample returns all zeros.
    if (summary.count == 0)
        return summary;
    summary.minimum = ValueAt(values, 0);
    summary.maximum = ValueAt(values, summary.count - 1);
    summary.p50 = ValueAt(values, NearestRank(summary.count, kSummaryPerMille[0]));
    summary.p90 = ValueAt(values, NearestRank(summary.count, kSummaryPerMille[1]));
    summary.p99 = ValueAt(values, NearestRank(summary.count, kSummaryPerMille[2]));
    summary.p999 = ValueAt(values, NearestRank(summary.count, kSummaryPerMille[3]));
    return summary;
}

}  // namespace lumo
