// The distribution statistics against values worked out independently:
// nearest-rank percentiles, the Mann-Whitney U test (exact and normal, with
// ties), Cliff's delta, the Benjamini-Hochberg adjustment, logarithmic bins
// and the verdict.

#include "analysis/BenjaminiHochberg.h"
#include "analysis/LogHistogram.h"
#include "analysis/MannWhitney.h"
#include "analysis/Percentiles.h"
#include "analysis/SampleComparison.h"
#include "analysis/SignificanceSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace lumo {
namespace {

RankTest RunTest(std::vector<int64_t> first, std::vector<int64_t> second)
{
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    VectorSortedValues a(first);
    VectorSortedValues b(second);
    return MannWhitneyTest(a, b);
}

// U, two-sided p and Cliff's delta of small samples. The first case is the
// textbook example (Conover) that scipy's documentation repeats: U = 17,
// exact p = 0.1111, normal p = 0.11134688653314041. The others were worked
// out by enumerating every arrangement of the pooled ranks (exact) and by
// counting pairs (U, delta) and summing t^3 - t over tie groups (normal).
TEST(RankStatistics, MannWhitneyOnSmallSamplesOfKnownResult)
{
    struct Case {
        const char* name;
        std::vector<int64_t> first;
        std::vector<int64_t> second;
        double u;
        double p;
        bool exact;
        double delta;
    } cases[] = {
        {"textbook", {19, 22, 16, 29, 24}, {20, 11, 17, 12}, 17, 0.1111111111111111, true, -0.7},
        {"all of #2 above", {1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, 0, 2.0 / 252, true, 1},
        {"all of #2 below", {16, 17, 18}, {1, 2, 3, 4}, 12, 0.05714285714285714, true, -1},
        {"interleaved", {1, 4, 6, 9, 11, 13}, {2, 3, 5, 7, 8, 10, 12}, 23, 0.8356643356643356, true,
         -0.09523809523809523},
        // Ties: groups 5 (3 values), 7 (3), 9 (2), 12 (2) give a tie sum of 60.
        {"ties", {3, 5, 5, 7, 9, 9, 12}, {5, 7, 7, 8, 12, 14}, 15.5, 0.46887897695853575, false, 0.2619047619047619},
        {"identical", {4, 4, 6, 8}, {4, 4, 6, 8}, 8, 1, false, 0},
        {"one each", {5}, {7}, 0, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RankTest test = RunTest(c.first, c.second);
        EXPECT_EQ(test.count1, c.first.size());
        EXPECT_EQ(test.count2, c.second.size());
        EXPECT_DOUBLE_EQ(test.u, c.u);
        EXPECT_NEAR(test.p, c.p, 1e-12);
        EXPECT_EQ(test.exact, c.exact);
        EXPECT_DOUBLE_EQ(test.cliffsDelta, c.delta);
    }
    // The textbook example's normal approximation, with its continuity correction.
    EXPECT_NEAR(NormalRankP(5, 4, 34, 0), 0.11134688653314041, 1e-12);
}

// Every u of small sizes against the distribution counted by enumerating all
// ways to choose which pooled ranks belong to the first sample.
TEST(RankStatistics, ExactDistributionEqualsEnumeration)
{
    for (uint64_t n1 = 1; n1 <= 6; ++n1) {
        for (uint64_t n2 = 1; n2 <= 7; ++n2) {
            const uint64_t n = n1 + n2;
            std::map<uint64_t, double> frequency;
            double total = 0;
            for (uint32_t mask = 0; mask < (1u << n); ++mask) {
                if (uint64_t(std::popcount(mask)) != n1)
                    continue;
                uint64_t u = 0;  // pairs with the first sample's rank above the second's
                for (uint64_t i = 0; i < n; ++i)
                    for (uint64_t j = 0; j < i; ++j)
                        u += ((mask >> i) & 1) && !((mask >> j) & 1);
                frequency[u] += 1;
                total += 1;
            }
            for (uint64_t u = 0; u <= n1 * n2; ++u) {
                double below = 0;
                double above = 0;
                for (const auto& [value, count] : frequency) {
                    below += value <= u ? count : 0;
                    above += value >= u ? count : 0;
                }
                const double expected = std::min(1.0, 2 * std::min(below, above) / total);
                EXPECT_NEAR(ExactRankP(n1, n2, u), expected, 1e-12) << n1 << "x" << n2 << " u=" << u;
            }
        }
    }
    // The largest exact sizes stay within 128-bit counts: a symmetric U gives 1.
    EXPECT_DOUBLE_EQ(ExactRankP(kExactLimit, kExactLimit, kExactLimit * kExactLimit / 2), 1.0);
    EXPECT_GT(ExactRankP(kExactLimit, kExactLimit, 0), 0.0);
}

TEST(RankStatistics, LargeSamplesUseTheNormalApproximation)
{
    std::vector<int64_t> first;
    std::vector<int64_t> second;
    for (int64_t i = 0; i < 200; ++i) {
        first.push_back(2 * i);       // even
        second.push_back(2 * i + 1);  // odd: each just above its partner
    }
    const RankTest test = RunTest(first, second);
    EXPECT_FALSE(test.exact);
    EXPECT_FALSE(test.ties);
    // U1 = sum over i of the odd values below 2i = 0 + 1 + ... + 199.
    EXPECT_DOUBLE_EQ(test.u, 199.0 * 200 / 2);
    EXPECT_NEAR(test.cliffsDelta, 1 - 2 * test.u / (200.0 * 200), 1e-15);
    const double z = (200.0 * 200 / 2 - test.u - 0.5) / std::sqrt(200.0 * 200 / 12 * 401);
    EXPECT_NEAR(test.p, std::erfc(z / std::sqrt(2.0)), 1e-12);
    EXPECT_GT(test.p, 0.9);  // a shift of one unit in a spread of 400 is no change
}

TEST(RankStatistics, IdenticalAndDisjointSamples)
{
    std::vector<int64_t> sample;
    std::mt19937_64 random(7);
    for (int i = 0; i < 500; ++i)
        sample.push_back(int64_t(random() % 1000));
    const RankTest same = RunTest(sample, sample);
    EXPECT_DOUBLE_EQ(same.p, 1);
    EXPECT_DOUBLE_EQ(same.cliffsDelta, 0);
    EXPECT_DOUBLE_EQ(same.u, 500.0 * 500 / 2);

    std::vector<int64_t> higher;
    for (int64_t value : sample)
        higher.push_back(value + 1000);
    const RankTest slower = RunTest(sample, higher);
    EXPECT_DOUBLE_EQ(slower.cliffsDelta, 1);
    EXPECT_DOUBLE_EQ(slower.u, 0);
    EXPECT_LT(slower.p, 1e-100);
    const RankTest faster = RunTest(higher, sample);
    EXPECT_DOUBLE_EQ(faster.cliffsDelta, -1);
    EXPECT_DOUBLE_EQ(faster.p, slower.p);

    const RankTest constant = RunTest({3, 3, 3}, {3, 3});
    EXPECT_DOUBLE_EQ(constant.p, 1);
    const RankTest empty = RunTest({}, {1, 2});
    EXPECT_DOUBLE_EQ(empty.p, 1);
    EXPECT_EQ(empty.count1, 0u);
}

// The first sample spans several cursor blocks with long runs of ties that
// cross block ends; the merged result must equal counting the pairs.
TEST(RankStatistics, MergeAcrossBlocksEqualsCountingPairs)
{
    std::mt19937_64 random(11);
    std::vector<int64_t> first;
    std::vector<int64_t> second;
    for (int i = 0; i < 3 * int(SortedValueCursor::kBlock) + 17; ++i)
        first.push_back(int64_t(random() % 40));
    for (int i = 0; i < 900; ++i)
        second.push_back(int64_t(random() % 50) - 5);
    std::map<int64_t, std::pair<uint64_t, uint64_t>> counts;
    for (int64_t v : first)
        ++counts[v].first;
    for (int64_t v : second)
        ++counts[v].second;
    double twiceU = 0;
    double secondBelow = 0;
    double tieSum = 0;
    for (const auto& [value, c] : counts) {
        twiceU += double(c.first) * (2 * secondBelow + double(c.second));
        secondBelow += double(c.second);
        const double t = double(c.first + c.second);
        tieSum += t * t * t - t;
    }
    const RankTest test = RunTest(first, second);
    EXPECT_DOUBLE_EQ(test.u, twiceU / 2);
    EXPECT_TRUE(test.ties);
    EXPECT_NEAR(test.p, NormalRankP(first.size(), second.size(), uint64_t(twiceU), tieSum), 1e-15);
}

// The example of Benjamini and Hochberg (1995): fifteen p-values of which
// four are discoveries at a false discovery rate of 0.05.
TEST(RankStatistics, BenjaminiHochbergOnThePublishedList)
{
    const std::vector<double> p = {0.0001, 0.0004, 0.0019, 0.0095, 0.0201, 0.0278, 0.0298, 0.0344,
                                   0.0459, 0.3240, 0.4262, 0.5719, 0.6528, 0.7590, 1.0000};
    // The same values shuffled: the adjustment keeps the input's order.
    const std::vector<size_t> order = {7, 0, 14, 3, 11, 5, 1, 9, 13, 2, 8, 12, 4, 10, 6};
    std::vector<double> shuffled;
    for (size_t i : order)
        shuffled.push_back(p[i]);
    const std::vector<double> adjusted = AdjustBenjaminiHochberg(shuffled);
    // p(k) * 15 / k, then the running minimum from the largest down.
    const std::vector<double> expected = {0.0015,   0.003,    0.0095,   0.035625, 0.0603,
                                          0.063857142857142857, 0.063857142857142857, 0.0645, 0.0765,
                                          0.486,    0.5811818181818182, 0.714875, 0.7532307692307693,
                                          0.8132142857142857, 1.0};
    ASSERT_EQ(adjusted.size(), p.size());
    int discoveries = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        EXPECT_NEAR(adjusted[k], expected[order[k]], 1e-12) << "p = " << shuffled[k];
        discoveries += adjusted[k] <= 0.05;
    }
    EXPECT_EQ(discoveries, 4);
    EXPECT_TRUE(AdjustBenjaminiHochberg({}).empty());
    EXPECT_EQ(AdjustBenjaminiHochberg({0.2, 0.2}), (std::vector<double>{0.2, 0.2}));
}

// The smallest value that at least p % of the sample does not exceed,
// found by counting.
int64_t CountedPercentile(const std::vector<int64_t>& sorted, double percent)
{
    for (int64_t candidate : sorted) {
        const double atMost = double(std::upper_bound(sorted.begin(), sorted.end(), candidate) - sorted.begin());
        if (atMost * 100 >= percent * double(sorted.size()) - 1e-9)
            return candidate;
    }
    return sorted.back();
}

TEST(RankStatistics, NearestRankPercentilesEqualCounting)
{
    // Ranks by hand: 10 values: p50 rank 5, p90 rank 9, p99 and p99.9 rank 10.
    EXPECT_EQ(NearestRank(10, 500), 4u);
    EXPECT_EQ(NearestRank(10, 900), 8u);
    EXPECT_EQ(NearestRank(10, 990), 9u);
    EXPECT_EQ(NearestRank(1, 500), 0u);
    EXPECT_EQ(NearestRank(1000, 999), 998u);
    EXPECT_EQ(NearestRank(1001, 999), 999u);
    EXPECT_EQ(NearestRank(uint64_t(1) << 62, 500), (uint64_t(1) << 61) - 1);  // no overflow

    std::mt19937_64 random(3);
    for (size_t n : {size_t(1), size_t(2), size_t(3), size_t(10), size_t(99), size_t(1000), size_t(1001), size_t(4097)}) {
        std::vector<int64_t> values;
        for (size_t i = 0; i < n; ++i)
            values.push_back(int64_t(random() % 300) - 20);
        std::sort(values.begin(), values.end());
        VectorSortedValues sample(values);
        const PercentileSummary summary = SummarizePercentiles(sample);
        SCOPED_TRACE(n);
        EXPECT_EQ(summary.count, n);
        EXPECT_EQ(summary.minimum, values.front());
        EXPECT_EQ(summary.maximum, values.back());
        EXPECT_EQ(summary.p50, CountedPercentile(values, 50));
        EXPECT_EQ(summary.p90, CountedPercentile(values, 90));
        EXPECT_EQ(summary.p99, CountedPercentile(values, 99));
        EXPECT_EQ(summary.p999, CountedPercentile(values, 99.9));
    }
    VectorSortedValues empty({});
    EXPECT_EQ(SummarizePercentiles(empty), PercentileSummary{});
}

TEST(RankStatistics, LogBinsCoverTheRangeAndCountEveryValue)
{
    struct Case {
        int64_t minimum;
        int64_t maximum;
        int bins;
        std::vector<int64_t> edges;  // empty: only the checks below
    } cases[] = {
        {1, 1000, 3, {1, 10, 100, 1001}},
        {5, 5, 24, {5, 6}},
        {0, 0, 24, {0, 1}},
        {-3, 99, 3, {-3, 1, 10, 100}},  // values below 1 share the first bin
        {100, 10000000, 24, {}},
        {0, 1000000000000, 24, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum));
        const HistogramBins bins = MakeLogBins(c.minimum, c.maximum, c.bins);
        if (!c.edges.empty()) {
            EXPECT_EQ(bins.edges, c.edges);
        }
        ASSERT_GE(bins.Count(), 1u);
        EXPECT_LE(bins.Count(), size_t(c.bins));
        EXPECT_EQ(bins.edges.front(), c.minimum);
        EXPECT_EQ(bins.edges.back(), c.maximum + 1);
        EXPECT_TRUE(std::is_sorted(bins.edges.begin(), bins.edges.end()));
        EXPECT_EQ(std::adjacent_find(bins.edges.begin(), bins.edges.end()), bins.edges.end());
    }
    EXPECT_EQ(MakeLogBins(1, 10000, 4).Count(), 4u);
    EXPECT_EQ(MakeLogBins(1, 0).Count(), 0u);

    std::mt19937_64 random(5);
    std::vector<int64_t> values;
    for (int i = 0; i < 5000; ++i)
        values.push_back(int64_t(std::exp(double(random() % 1500) / 100.0)));  // 1 .. 3.2e6, log-uniform
    std::sort(values.begin(), values.end());
    VectorSortedValues sample(values);
    const HistogramBins bins = MakeLogBins(values.front(), values.back(), 20);
    const std::vector<uint64_t> counts = CountInBins(sample, bins);
    ASSERT_EQ(counts.size(), bins.Count());
    for (size_t i = 0; i < counts.size(); ++i) {
        const auto inside = std::count_if(values.begin(), values.end(),
                                          [&](int64_t v) { return v >= bins.edges[i] && v < bins.edges[i + 1]; });
        EXPECT_EQ(counts[i], uint64_t(inside)) << "bin " << i;
    }
}

TEST(RankStatistics, OverlaidHistogramsShareTheBinsOfBothRanges)
{
    VectorSortedValues first({10, 12, 15, 20});
    VectorSortedValues second({18, 25, 400});
    const SampleComparison comparison = CompareSamples(first, second);
    ASSERT_TRUE(comparison.Tested());
    EXPECT_EQ(comparison.medianShift, 25 - 12);
    const OverlaidHistogram histogram = OverlayHistograms(first, second, comparison, 8);
    EXPECT_EQ(histogram.bins.edges.front(), 10);
    EXPECT_EQ(histogram.bins.edges.back(), 401);
    uint64_t total1 = 0;
    uint64_t total2 = 0;
    for (size_t i = 0; i < histogram.bins.Count(); ++i) {
        total1 += histogram.counts[0][i];
        total2 += histogram.counts[1][i];
    }
    EXPECT_EQ(total1, 4u);
    EXPECT_EQ(total2, 3u);

    VectorSortedValues none({});
    const SampleComparison half = CompareSamples(first, none);
    EXPECT_FALSE(half.Tested());
    // Without one side's values, the bins span the other side's.
    const OverlaidHistogram alone = OverlayHistograms(first, none, half, 8);
    EXPECT_EQ(alone.bins.edges.front(), 10);
    EXPECT_EQ(alone.bins.edges.back(), 21);
    EXPECT_EQ(alone.counts[1], std::vector<uint64_t>(alone.bins.Count(), 0));
}

TEST(RankStatistics, VerdictNeedsSignificanceAndAnEffect)
{
    const SignificanceSettings settings;  // level 0.05, minimum effect 0.147
    struct Case {
        double adjustedP;
        double delta;
        Verdict verdict;
    } cases[] = {
        {0.01, 0.5, Verdict::kSlower},  {0.01, -0.5, Verdict::kFaster}, {0.05, 0.147, Verdict::kSlower},
        {0.0500001, 0.9, Verdict::kNoChange}, {0.001, 0.1, Verdict::kNoChange}, {0.001, -0.1, Verdict::kNoChange},
        {1, 1, Verdict::kNoChange},      {0.001, 0, Verdict::kNoChange},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings.Judge(c.adjustedP, c.delta), c.verdict) << c.adjustedP << " " << c.delta;
    SignificanceSettings anyEffect;
    anyEffect.minimumEffect = 0;
    EXPECT_EQ(anyEffect.Judge(0.01, 0.01), Verdict::kSlower);
    EXPECT_EQ(anyEffect.Judge(0.01, 0), Verdict::kNoChange);
}

}  // namespace
}  // namespace lumo
