// The diff engine against a brute-force longest common subsequence: on random
// sequences every result must be a valid edit script of minimal length, with
// the whole path in memory and with a node budget that forces splitting.
// Searches cut at their work budget must still give valid edit scripts, and
// on sequences shaped like traces nearly shortest ones.

#include "compare/DiffEngineTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace lumo {
namespace {

int64_t MinimalEdits(const std::vector<int>& a, const std::vector<int>& b)
{
    std::vector<std::vector<int64_t>> lcs(a.size() + 1, std::vector<int64_t>(b.size() + 1, 0));
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j)
            lcs[i][j] = a[i - 1] == b[j - 1] ? lcs[i - 1][j - 1] + 1 : std::max(lcs[i - 1][j], lcs[i][j - 1]);
    return static_cast<int64_t>(a.size() + b.size()) - 2 * lcs[a.size()][b.size()];
}

std::vector<int> RandomSequence(std::mt19937& random, size_t maxLength, int alphabet)
{
    std::vector<int> sequence(std::uniform_int_distribution<size_t>(0, maxLength)(random));
    for (int& element : sequence)
        element = std::uniform_int_distribution<int>(0, alphabet - 1)(random);
    return sequence;
}

// A copy with random substitutions, insertions and deletions.
std::vector<int> Mutated(std::mt19937& random, const std::vector<int>& base, int alphabet, double rate)
{
    std::vector<int> out;
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<int> symbol(0, alphabet - 1);
    for (int element : base) {
        const double r = chance(random);
        if (r < rate / 3)
            continue;  // deleted
        if (r < 2 * rate / 3)
            out.push_back(symbol(random));  // inserted before
        out.push_back(r < rate && r >= 2 * rate / 3 ? symbol(random) : element);
    }
    return out;
}

void ExpectMinimalScript(const std::vector<int>& first, const std::vector<int>& second, int64_t budget)
{
    CDiffKeyEngine<int> engine(first, second);
    engine.SetNodeBudget(budget);
    ASSERT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kFinished);
    EXPECT_TRUE(engine.IsExact());
    const std::string problem = test::CheckMergedScript(first, second, engine.Items());
    ASSERT_EQ(problem, "") << "budget " << budget << ": " << test::Describe(engine.Items());
    ASSERT_EQ(test::EditDistance(engine.Items()), MinimalEdits(first, second))
        << "budget " << budget << ", lengths " << first.size() << "/" << second.size();
    if (budget == 0 && first.size() + second.size() >= 4) {
        EXPECT_GT(engine.Stats().splits, 0);
    }

    // Without merge: one item per single step, and as many steps as edits.
    ASSERT_EQ(engine.Run(nullptr, false), CDiffEngineBase::kFinished);
    int64_t steps = 0;
    for (const CDiffItem& item : engine.Items())
        steps += item.kind == CDiffItem::kEqual ? 0 : 1;
    ASSERT_EQ(steps, MinimalEdits(first, second)) << "budget " << budget;
}

TEST(DiffEngineProperty, ShortRandomSequencesGetAMinimalScript)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        const int alphabet = 2 + round % 3;
        const auto first = RandomSequence(random, 12, alphabet);
        const auto second = RandomSequence(random, 12, alphabet);
        for (int64_t budget : {CDiffEngineBase::kDefaultNodeBudget, int64_t{0}, int64_t{6}})
            ExpectMinimalScript(first, second, budget);
    }
}

TEST(DiffEngineProperty, LongerSimilarSequencesGetAMinimalScriptWhenSplit)
{
    std::mt19937 random(77);
    for (int round = 0; round < 150; ++round) {
        const int alphabet = round % 2 == 0 ? 4 : 40;
        const auto first = RandomSequence(random, 400, alphabet);
        const auto second = Mutated(random, first, alphabet, 0.02 + 0.1 * (round % 4));
        for (int64_t budget : {CDiffEngineBase::kDefaultNodeBudget, int64_t{40}, int64_t{500}})
            ExpectMinimalScript(first, second, budget);
    }
}

// The second sequence made from the first by the merged items: each block
// drops its records of the first and puts in its records of the second.
std::vector<int> Applied(const std::vector<int>& first, const std::vector<int>& second,
                         const std::vector<CDiffItem>& items)
{
    std::vector<int> out;
    int64_t next1 = 0;
    for (const CDiffItem& item : items) {
        const int64_t block1 = item.position1 - 1;  // 1-based positions
        if (block1 < next1 || block1 > static_cast<int64_t>(first.size()))
            return {-1};
        out.insert(out.end(), first.begin() + next1, first.begin() + block1);
        const int64_t block2 = item.position2 - 1;
        if (block2 < 0 || block2 + item.count2 > static_cast<int64_t>(second.size()))
            return {-1};
        out.insert(out.end(), second.begin() + block2, second.begin() + block2 + item.count2);
        next1 = block1 + item.count1;
    }
    if (next1 > static_cast<int64_t>(first.size()))
        return {-1};
    out.insert(out.end(), first.begin() + next1, first.end());
    return out;
}

// Limits so small that every search of more than a few elements is cut.
CDiffEngineBase::WorkLimits TinyLimits(int64_t stretch)
{
    CDiffEngineBase::WorkLimits limits;
    limits.perElement = 0;
    limits.minimum = 1;
    limits.stretch = stretch;
    return limits;
}

TEST(DiffEngineProperty, CutSearchesGiveValidScripts)
{
    std::mt19937 random(4711);
    int cutRuns = 0;
    for (int round = 0; round < 1500; ++round) {
        const int alphabet = 2 + round % 5;
        const auto first = RandomSequence(random, round % 3 == 0 ? 300 : 40, alphabet);
        const auto second = round % 2 == 0 ? RandomSequence(random, 40, alphabet)
                                           : Mutated(random, first, alphabet, 0.05 + 0.05 * (round % 5));
        for (int64_t budget : {CDiffEngineBase::kDefaultNodeBudget, int64_t{0}, int64_t{7}}) {
            for (int64_t stretch : {int64_t{1}, int64_t{5}, int64_t{60}}) {
                CDiffKeyEngine<int> engine(first, second);
                engine.SetNodeBudget(budget);
                engine.SetWorkLimits(TinyLimits(stretch));
                ASSERT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kFinished);
                ASSERT_EQ(test::CheckMergedScript(first, second, engine.Items()), "")
                    << "round " << round << ", budget " << budget << ", stretch " << stretch << ": "
                    << test::Describe(engine.Items());
                ASSERT_EQ(Applied(first, second, engine.Items()), second) << "round " << round;
                EXPECT_GE(test::EditDistance(engine.Items()), MinimalEdits(first, second));
                EXPECT_EQ(engine.IsExact(), engine.Stats().cuts == 0);
                cutRuns += engine.IsExact() ? 0 : 1;
            }
        }
    }
    EXPECT_GT(cutRuns, 5000);  // the limits really cut
}

TEST(DiffEngineProperty, ExactSearchIgnoresTheWorkLimits)
{
    std::mt19937 random(99);
    for (int round = 0; round < 40; ++round) {
        const auto first = RandomSequence(random, 300, 4);
        const auto second = Mutated(random, first, 4, 0.2);
        CDiffKeyEngine<int> engine(first, second);
        engine.SetWorkLimits(TinyLimits(1));
        engine.SetExactSearch(true);
        ASSERT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kFinished);
        EXPECT_TRUE(engine.IsExact());
        EXPECT_EQ(test::EditDistance(engine.Items()), MinimalEdits(first, second));
    }
}

// A trace: a loop over a few dozen steps, some of them changed, inserted or
// dropped in the second run (the shape of the scale benchmark's reports).
std::vector<int> Trace(std::mt19937& random, size_t length, int period)
{
    std::vector<int> trace(length);
    int step = 0;
    for (int& element : trace) {
        element = step;
        step = random() % 16 == 0 ? static_cast<int>(random() % period) : (step + 1) % period;
    }
    return trace;
}

TEST(DiffEngineProperty, CutScriptsOfTracesStayNearTheShortest)
{
    struct Case {
        double rate;
        int64_t stretch;
        double slack;  // how much longer than the shortest the script may be
    };
    for (const Case& c : {Case{0.01, 65536, 0.03}, Case{0.1, 65536, 0.03}, Case{0.1, 4096, 0.05}}) {
        std::mt19937 random(5);
        const auto first = Trace(random, 60000, 48);
        const auto second = Mutated(random, first, 48, c.rate);
        CDiffKeyEngine<int> exact(first, second);
        ASSERT_EQ(exact.Run(nullptr, true), CDiffEngineBase::kFinished);
        ASSERT_TRUE(exact.IsExact());
        CDiffKeyEngine<int> cut(first, second);
        CDiffEngineBase::WorkLimits limits = TinyLimits(c.stretch);
        limits.minimum = c.stretch;
        cut.SetWorkLimits(limits);
        ASSERT_EQ(cut.Run(nullptr, true), CDiffEngineBase::kFinished);
        EXPECT_FALSE(cut.IsExact());
        EXPECT_EQ(test::CheckMergedScript(first, second, cut.Items()), "");
        const int64_t shortest = test::EditDistance(exact.Items());
        EXPECT_LE(test::EditDistance(cut.Items()), static_cast<int64_t>(shortest * (1 + c.slack)))
            << "rate " << c.rate << ", stretch " << c.stretch << ": shortest " << shortest;
        EXPECT_LT(cut.Stats().work, exact.Stats().work);
    }
}

}  // namespace
}  // namespace lumo
