#include "analysis/MannWhitney.h"

#include <algorithm>
#include <cmath>

namespace lumo {
namespace {

// The pooled ranks: walks both samples in step, one group of equal values at
// a time, and counts for each value of the first sample the values of the
// second below it (ties half, kept whole as 2U).
struct RankMerge {
    uint64_t twiceU = 0;
    double tieSum = 0;
    bool ties = false;

    void Run(ISortedValues& first, ISortedValues& second)
    {
        SortedValueCursor a(first);
        SortedValueCursor b(second);
        uint64_t secondBelow = 0;
        while (!a.AtEnd() || !b.AtEnd()) {
            const bool fromFirst = !a.AtEnd() && (b.AtEnd() || a.Peek() <= b.Peek());
            const bool fromSecond = !b.AtEnd() && (a.AtEnd() || b.Peek() <= a.Peek());
            const uint64_t c1 = fromFirst ? a.SkipEqual() : 0;
            const uint64_t c2 = fromSecond ? b.SkipEqual() : 0;
            twiceU += c1 * (2 * secondBelow + c2);
            secondBelow += c2;
            const uint64_t t = c1 + c2;
            if (t > 1) {
                ties = true;
                tieSum += double(t) * double(t) * double(t) - double(t);
            }
        }
    }
};

}  // namespace

RankTest MannWhitneyTest(ISortedValues& first, ISortedValues& second)
{
    RankTest test;
    test.count1 = first.Count();
    test.count2 = second.Count();
    if (test.count1 == 0 || test.count2 == 0)
        return test;
    RankMerge merge;
    merge.Run(first, second);
    // (pairs with #2 larger - pairs with #2 smaller) / pairs = (n1 n2 - 2U) / (n1 n2),
    // the numerator whole so that the one rounding is the division's.
    const __int128 pairs = static_cast<__int128>(test.count1) * static_cast<__int128>(test.count2);
    test.u = double(merge.twiceU) / 2;
    test.cliffsDelta = double(pairs - static_cast<__int128>(merge.twiceU)) / double(pairs);
    test.ties = merge.ties;
    test.exact = !merge.ties && test.count1 <= kExactLimit && test.count2 <= kExactLimit;
    test.p = test.exact ? ExactRankP(test.count1, test.count2, merge.twiceU / 2)
                        : NormalRankP(test.count1, test.count2, merge.twiceU, merge.tieSum);
    return test;
}

double ExactRankP(uint64_t n1, uint64_t n2, uint64_t u)
{
    if (n1 == 0 || n2 == 0)
        return 1;
    if (n1 > kExactLimit || n2 > kExactLimit)
        return NormalRankP(n1, n2, 2 * u, 0);
    // C(100, 50) < 2^97: the counts fit in 128 bits for samples up to the
    // limit. Each multiplication raises the degree by n2 + i before the
    // division takes i off again.
    std::vector<__int128> counts(static_cast<size_t>(n1 * n2 + n1 + 1), 0);
    counts[0] = 1;
    uint64_t degree = 0;
    for (uint64_t i = 1; i <= n1; ++i) {
        const uint64_t raise = n2 + i;  // times (1 - q^raise), from the top down
        for (uint64_t k = degree + raise; k >= raise; --k)
            counts[k] -= counts[k - raise];
        degree += raise;
        for (uint64_t k = i; k <= degree; ++k)  // divided by (1 - q^i), from the bottom up
            counts[k] += counts[k - i];
        degree -= i;
    }
    __int128 atMost = 0;
    __int128 total = 0;
    for (uint64_t k = 0; k <= degree; ++k) {
        total += counts[k];
        if (k <= u)
            atMost += counts[k];
    }
    const __int128 atLeast = total - atMost + (u <= degree ? counts[u] : 0);
    const double tail = double(std::min(atMost, atLeast)) / double(total);
    return std::min(1.0, 2 * tail);
}

double NormalRankP(uint64_t n1, uint64_t n2, uint64_t twiceU, double tieSum)
{
    if (n1 == 0 || n2 == 0)
        return 1;
    const double n = double(n1) + double(n2);
    const double pairs = double(n1) * double(n2);
    const double variance = pairs / 12 * ((n + 1) - tieSum / (n * (n - 1)));
    if (!(variance > 0))
        return 1;  // every value the same
    // |U - n1 n2 / 2| from whole numbers, so that it stays exact for large samples.
    const __int128 offset = static_cast<__int128>(twiceU) - static_cast<__int128>(n1) * static_cast<__int128>(n2);
    const double distance = double(offset < 0 ? -offset : offset) / 2;
    const double z = std::max(0.0, distance - 0.5) / std::sqrt(variance);
    return std::min(1.0, std::erfc(z / std::sqrt(2.0)));
}

}  // namespace lumo
