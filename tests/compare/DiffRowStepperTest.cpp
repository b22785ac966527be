// Reading the blocks of a record difference in the difference list: finding
// the block at a row and stepping the pair of current rows.

#include "compare/DiffRowStepper.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lumo {

void PrintTo(const DiffRowPair& pair, std::ostream* out) { *out << "(" << pair.left << ", " << pair.right << ")"; }

namespace {

CDiffItem Block(uint8_t kind, int64_t position1, int64_t position2, int64_t count1, int64_t count2)
{
    CDiffItem item;
    item.kind = kind;
    item.position1 = position1;
    item.position2 = position2;
    item.count1 = count1;
    item.count2 = count2;
    return item;
}

// Left list 20 rows, right list 18: rows 2..5 on the left became 2..3 on
// the right; rows 10..11 of the left are gone on the right.
const std::vector<CDiffItem> kBlocks = {Block(3, 2, 2, 4, 2), Block(1, 10, 8, 2, 0)};
constexpr int64_t kLeftCount = 20;
constexpr int64_t kRightCount = 18;

TEST(DiffRowStepperTest, StepsThePairOfRows)
{
    struct Case {
        DiffRowPair from;
        DiffRowPair to;
    };
    const Case cases[] = {
        {{-1, -1}, {20, 18}},  // nothing chosen: the ends of both lists
        {{-1, 5}, {20, 6}},    // one side known: it advances, the other takes its end
        {{-1, 17}, {20, 17}},  // ... unless that passes its end
        {{5, -1}, {6, 18}},
        {{0, 0}, {1, 1}},      // before every block: both advance
        {{2, 2}, {3, 2}},      // in a block the longer side advances, the other follows proportionally
        {{4, 3}, {5, 3}},
        {{5, 3}, {6, 4}},
        {{5, 4}, {6, 4}},      // only the left row still inside: only the left advances
        {{6, 4}, {7, 5}},      // past the block: both advance
        {{10, 8}, {11, 8}},    // rows of the left only: the right waits
        {{12, 10}, {13, 11}},  // past all blocks
        {{19, 17}, {19, 17}},  // both at the end: the last rows
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextDiffRowPair(kBlocks, kLeftCount, kRightCount, c.from), c.to)
            << "from (" << c.from.left << ", " << c.from.right << ")";
}

TEST(DiffRowStepperTest, EqualCountsAdvanceTogether)
{
    const std::vector<CDiffItem> blocks = {Block(3, 1, 1, 2, 2)};
    EXPECT_EQ(NextDiffRowPair(blocks, 5, 5, {1, 1}), (DiffRowPair{2, 2}));
    EXPECT_EQ(NextDiffRowPair(blocks, 5, 5, {2, 2}), (DiffRowPair{3, 3}));
}

TEST(DiffRowStepperTest, FindsTheBlockAtARowByScanAndByHalves)
{
    // Many blocks are searched by halves, few scanned: both must agree.
    for (size_t count : {size_t{3}, size_t{40}}) {
        SCOPED_TRACE(count);
        std::vector<CDiffItem> blocks;
        for (size_t i = 0; i < count; ++i)  // block i holds left rows 10i+2 .. 10i+4, right rows 10i+2
            blocks.push_back(Block(3, static_cast<int64_t>(10 * i + 2), static_cast<int64_t>(10 * i + 2), 3, 1));
        const auto last = static_cast<int64_t>(count) - 1;
        EXPECT_EQ(FindDiffItem(blocks, 0, 0, false), kNoDiffItem);
        EXPECT_EQ(FindDiffItem(blocks, 0, 0, true), kNoDiffItem);
        EXPECT_EQ(FindDiffItem(blocks, 0, 2, false), 0);
        EXPECT_EQ(FindDiffItem(blocks, 0, 4, false), 0);
        EXPECT_EQ(FindDiffItem(blocks, 0, 5, false), kNoDiffItem);
        EXPECT_EQ(FindDiffItem(blocks, 0, 5, true), 0);
        EXPECT_EQ(FindDiffItem(blocks, 0, 13, true), 1);
        EXPECT_EQ(FindDiffItem(blocks, 1, 3, false), kNoDiffItem);
        EXPECT_EQ(FindDiffItem(blocks, 1, 12, false), 1);
        EXPECT_EQ(FindDiffItem(blocks, 0, 10 * last + 3, true), last);
        EXPECT_EQ(FindDiffItem(blocks, 0, 10 * last + 9, true), kPastAllDiffItems);
        EXPECT_EQ(FindDiffItem(blocks, 0, 10 * last + 9, false), kNoDiffItem);
    }
}

}  // namespace
}  // namespace lumo
