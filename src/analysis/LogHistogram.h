#pragma once
// Histogram bins with logarithmic spacing, so that a function whose times
// span several decades still shows its shape, and so that the two reports of
// a comparison can share one set of bins and be overlaid.
//
// Bin i holds the values v with edges[i] <= v < edges[i + 1]; the last edge
// is one above the largest value. Edges are whole time-stamp units: where the
// logarithmic step is narrower than one unit, neighbouring bins merge, so a
// narrow range may get fewer bins than asked for. Values below 1 (zero times,
// or negative values of a damaged table) share a first bin that starts at
// the smallest value.

#include "analysis/SortedValues.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumo {

struct HistogramBins {
    std::vector<int64_t> edges;  // bins + 1 edges, strictly ascending; empty for no values

    size_t Count() const { return edges.empty() ? 0 : edges.size() - 1; }
};

inline constexpr int kDefaultHistogramBins = 24;

// Bins over [minimum, maximum]; none when minimum > maximum.
HistogramBins MakeLogBins(int64_t minimum, int64_t maximum, int binCount = kDefaultHistogramBins);

// The number of values in each bin, from two binary searches per edge (no
// pass over the values). Values outside the edges are not counted.
std::vector<uint64_t> CountInBins(ISortedValues& values, const HistogramBins& bins);

}  // namespace lumo
