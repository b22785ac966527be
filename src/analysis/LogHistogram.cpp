/*
 * Builds logarithmic histogram edges and counts sorted values between them. MakeLogBins starts at
 * the minimum, adds an edge at 1 for values below 1, and places geometric edges from there up to
 * one above the maximum. CountInBins turns counts below each edge into bin sizes.
 */
#include "analysis/LogHistogram.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumo {

HistogramBins MakeLogBins(int64_t minimum, int64_t maximum, int binCount)
{
    HistogramBins bins;
    if (minimum > maximum || binCount < 1)
        return bins;
    // At INT64_MAX the top cannot be one higher, so that value falls outside the last bin.
    const int64_t top = maximum == std::numeric_limits<int64_t>::max() ? maximum : maximum + 1;
    const int64_t low = std::max<int64_t>(minimum, 1);
    bins.edges.push_back(minimum);
    if (low > minimum && low < top)
        bins.edges.push_back(low);  // the bin of values below 1
    if (low < top) {
        // The bin below 1 uses one of the bins asked for. For example, (0, 99, 3) gives edges 0,
        // 1, 10, 100.
        const int logBins = binCount - (low > minimum ? 1 : 0);
        const double ratio = std::log(double(top) / double(low));
        for (int i = 1; i <= logBins; ++i) {
            const double edge = double(low) * std::exp(ratio * i / std::max(logBins, 1));
            // The last edge is set to top exactly, so floating-point error cannot leave the
            // maximum out.
            const int64_t rounded = i == logBins ? top : int64_t(std::llround(std::min(edge, double(top))));
            // Edges that round to an earlier value are dropped; this is how narrow ranges lose
            // bins.
            if (rounded > bins.edges.back())
                bins.edges.push_back(rounded);
        }
    }
    if (bins.edges.back() < top)
        bins.edges.push_back(top);
    return bins;
}

std::vector<uint64_t> CountInBins(ISortedValues& values, const HistogramBins& bins)
{
    std::vector<uint64_t> counts(bins.Count(), 0);
    if (counts.empty())
        return counts;
    // Each bin's count is the difference between the counts below its two edges.
    uint64_t below = CountBelow(values, bins.edges.front());
    for (size_t i = 0; i < counts.size(); ++i) {
        const uint64_t next = CountBelow(values, bins.edges[i + 1]);
        counts[i] = next - below;
        below = next;
    }
    return counts;
}

}  // namespace lumo
