#pragma once
// The Mann-Whitney U test of two samples: do the measurements of report #2
// tend to be larger or smaller than those of report #1? It compares ranks
// only, so an outlier or a second mode weighs no more than any other value.
//
// The ranks come from merging the two ascending samples once (no sorting, no
// copy of the samples). The two-sided p-value is exact when neither sample
// has more than kExactLimit values and no value occurs twice in the pooled
// sample; otherwise it comes from the normal approximation with the tie
// correction of the variance and a continuity correction of 1/2.

#include "analysis/SortedValues.h"

#include <cstdint>
#include <vector>

namespace lumo {

struct RankTest {
    uint64_t count1 = 0;
    uint64_t count2 = 0;
    // U of the first sample: the pairs (x1, x2) with x1 > x2, ties counting half.
    double u = 0;
    // Two-sided; 1 when a sample is empty or every value is the same.
    double p = 1;
    bool exact = false;
    // Cliff's delta of the second sample over the first: P(x2 > x1) - P(x2 < x1)
    // = 1 - 2U / (n1 n2), from -1 (all of #2 below all of #1) to +1.
    double cliffsDelta = 0;
    bool ties = false;  // some value occurs more than once in the pooled sample

    bool operator==(const RankTest&) const = default;
};

// Samples up to this size without ties get the exact distribution of U.
inline constexpr uint64_t kExactLimit = 50;

RankTest MannWhitneyTest(ISortedValues& first, ISortedValues& second);

// The exact two-sided p-value of U = u (a whole number) for samples of n1
// and n2 values without ties: 2 min(P(U <= u), P(U >= u)), at most 1. The
// distribution's counts are the coefficients of the Gaussian binomial
// [n1 + n2 choose n1] in q, built as a product of (1 - q^(n2 + i)) / (1 - q^i).
double ExactRankP(uint64_t n1, uint64_t n2, uint64_t u);

// The normal approximation: twiceU = 2U (a whole number even with ties),
// tieSum = the sum of t^3 - t over the groups of t equal values.
double NormalRankP(uint64_t n1, uint64_t n2, uint64_t twiceU, double tieSum);

}  // namespace lumo
