// The diff engine against a brute-force longest common subsequence: on random
// sequences every result must be a valid edit script of minimal length, with
// the whole path in memory and with a node budget that forces splitting.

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

}  // namespace
}  // namespace lumo
