// Pairing the steps of two versions of a source file along the blocks of
// their line difference, with blocks and step lines given by hand.

#include "compare/StepPairing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumo {
namespace {

CDiffItem Block(uint8_t kind, int64_t p1, int64_t p2, int64_t c1, int64_t c2)
{
    return CDiffItem{kind, p1, p2, c1, c2};
}

std::string Describe(const std::vector<StepIndexPair>& pairs)
{
    std::string text;
    for (const StepIndexPair& pair : pairs)
        text += (text.empty() ? "" : " ") + std::to_string(pair.first) + "-" + std::to_string(pair.second);
    return text;
}

TEST(StepAttacherPairing, PairsAlongTheBlocks)
{
    struct Case {
        const char* name;
        std::vector<CDiffItem> blocks;
        std::vector<int64_t> lines1;
        std::vector<int64_t> lines2;
        const char* pairs;
    };
    const Case cases[] = {
        {"identical files", {}, {2, 4, 7}, {2, 4, 7}, "0-0 1-1 2-2"},
        {"no steps on one side", {}, {2, 4}, {}, ""},
        {"more steps on the first side", {}, {2, 3}, {2}, "0-0"},
        // The extra step of the second side shifts the rest by one line.
        {"test-point line only in the second file, no blocks", {}, {2, 4}, {2, 3, 5}, "0-0 1-2"},
        {"test-point line only in the first file, no blocks", {}, {2, 3, 5}, {2, 4}, "0-0 2-1"},
        // A line inserted before a function moves its steps down by one.
        {"line inserted before a function",
         {Block(2, 5, 5, 0, 1)},
         {2, 4, 7, 9},
         {2, 4, 8, 10},
         "0-0 1-1 2-2 3-3"},
        {"lines removed", {Block(1, 4, 4, 2, 0)}, {2, 5, 8}, {2, 6}, "0-0 2-1"},
        {"steps inside a changed block stay unpaired",
         {Block(3, 4, 4, 2, 2)},
         {2, 4, 5, 8},
         {2, 5, 8},
         "0-0 3-2"},
        // j counts the second side's step passed inside the stretch.
        {"test-point line only in the second file before a block",
         {Block(2, 6, 6, 0, 1)},
         {2, 4},
         {2, 3, 5},
         "0-0 1-2"},
        // k counts the first side's step left unpaired inside the stretch.
        {"test-point line only in the first file before a block",
         {Block(3, 9, 9, 1, 1)},
         {2, 3, 5},
         {2, 4},
         "0-0 2-1"},
        {"no steps before the first block",
         {Block(3, 2, 2, 1, 1), Block(2, 6, 6, 0, 2)},
         {4, 9},
         {4, 11},
         "0-0 1-1"},
        // Once the second side's next step lies in the block, the stretch has
        // no more partners: line 9 of the first file must not pair with the
        // changed line 10 of the second.
        {"no pair reaches into the block", {Block(3, 10, 10, 1, 1)}, {5, 9}, {4, 6, 10}, "0-1"},
    };
    for (const Case& c : cases) {
        std::vector<StepIndexPair> pairs;
        EXPECT_TRUE(PairStepsAlongBlocks(c.blocks, c.lines1, c.lines2, pairs)) << c.name;
        EXPECT_EQ(Describe(pairs), c.pairs) << c.name;
    }
}

TEST(StepAttacherPairing, ReportsEachBlockAndStopsWhenCancelled)
{
    const std::vector<CDiffItem> blocks{Block(2, 3, 3, 0, 1), Block(2, 6, 7, 0, 1), Block(2, 9, 11, 0, 1),
                                        Block(2, 12, 15, 0, 1)};
    const std::vector<int64_t> lines1{2, 5, 8, 11, 14};
    const std::vector<int64_t> lines2{2, 6, 10, 14, 18};

    std::vector<int> percents;
    std::vector<StepIndexPair> pairs;
    EXPECT_TRUE(PairStepsAlongBlocks(blocks, lines1, lines2, pairs, [&](int percent) {
        percents.push_back(percent);
        return true;
    }));
    EXPECT_EQ(percents, (std::vector<int>{0, 25, 50, 75}));
    EXPECT_EQ(Describe(pairs), "0-0 1-1 2-2 3-3 4-4");

    pairs.clear();
    EXPECT_FALSE(PairStepsAlongBlocks(blocks, lines1, lines2, pairs, [](int percent) { return percent < 25; }));
    EXPECT_EQ(Describe(pairs), "0-0 1-1") << "the pairs found before the cancel are kept";
}

}  // namespace
}  // namespace lumo
