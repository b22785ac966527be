// Reading the blocks of a record difference in the difference list: finding
// the block at a row and stepping the pair of current rows.

#include "compare/CDiffKeyEngine.h"
#include "compare/DiffRowStepper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>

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

TEST(DiffRowStepperTest, StepsBackTheSameWay)
{
    struct Case {
        DiffRowPair from;
        DiffRowPair to;
    };
    const Case cases[] = {
        {{-1, -1}, {-1, -1}},  // nothing chosen: nothing to go back to
        {{-1, 5}, {-1, 4}},    // one side known: it goes back alone
        {{-1, 0}, {-1, 0}},
        {{1, 1}, {0, 0}},      // before every block: both go back
        {{0, 0}, {0, 0}},      // the first pair stays
        {{6, 4}, {5, 3}},      // into the changed block from its end: the longer side leads
        {{5, 3}, {4, 3}},
        {{3, 2}, {2, 2}},
        {{2, 2}, {1, 1}},
        {{13, 9}, {12, 8}},    // past all blocks: both go back
        {{12, 8}, {11, 7}},    // into the left-only rows: the right waits on the row before them
        {{11, 7}, {10, 7}},
        {{10, 7}, {9, 7}},
        {{9, 7}, {8, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviousDiffRowPair(kBlocks, kLeftCount, kRightCount, c.from), c.to)
            << "from (" << c.from.left << ", " << c.from.right << ")";
}

// Records only on the right after the last left record: the left list waits
// while the right one walks through them; stepping literally would move
// both past the block and the lists out of step.
TEST(DiffRowStepperTest, RightOnlyRecordsAtTheEndKeepTheListsInStep)
{
    const std::vector<CDiffItem> blocks = {Block(2, 5, 5, 0, 3)};
    std::vector<DiffRowPair> walk = {{4, 4}};
    for (int i = 0; i < 5; ++i)
        walk.push_back(NextDiffRowPair(blocks, 5, 8, walk.back()));
    EXPECT_EQ(walk, (std::vector<DiffRowPair>{{4, 4}, {5, 5}, {5, 6}, {5, 7}, {4, 7}, {4, 7}}));

    std::vector<DiffRowPair> back = {{4, 7}};
    for (int i = 0; i < 5; ++i)
        back.push_back(PreviousDiffRowPair(blocks, 5, 8, back.back()));
    EXPECT_EQ(back, (std::vector<DiffRowPair>{{4, 7}, {4, 6}, {4, 5}, {4, 4}, {3, 3}, {2, 2}}));
}

// The same at the start, where stepping back must not leave the first row.
TEST(DiffRowStepperTest, RightOnlyRecordsAtTheStartKeepTheFirstRow)
{
    const std::vector<CDiffItem> blocks = {Block(2, 0, 0, 0, 2)};
    EXPECT_EQ(NextDiffRowPair(blocks, 3, 5, {0, 0}), (DiffRowPair{0, 1}));
    EXPECT_EQ(NextDiffRowPair(blocks, 3, 5, {0, 1}), (DiffRowPair{0, 2}));
    EXPECT_EQ(NextDiffRowPair(blocks, 3, 5, {0, 2}), (DiffRowPair{1, 3}));
    EXPECT_EQ(PreviousDiffRowPair(blocks, 3, 5, {1, 3}), (DiffRowPair{0, 2}));
    EXPECT_EQ(PreviousDiffRowPair(blocks, 3, 5, {0, 2}), (DiffRowPair{0, 1}));
    EXPECT_EQ(PreviousDiffRowPair(blocks, 3, 5, {0, 1}), (DiffRowPair{0, 0}));
    EXPECT_EQ(PreviousDiffRowPair(blocks, 3, 5, {0, 0}), (DiffRowPair{0, 0}));
}

// The blocks of a difference of two short random sequences, with 0-based
// positions as the record difference gives them.
std::vector<CDiffItem> BlocksOf(const std::vector<uint32_t>& first, const std::vector<uint32_t>& second)
{
    CDiffKeyEngine<uint32_t> engine(first, second);
    engine.Run(nullptr, true);
    std::vector<CDiffItem> blocks = engine.Items();
    for (CDiffItem& block : blocks) {
        block.position1 -= 1;
        block.position2 -= 1;
    }
    return blocks;
}

// Where a record outside every block has its counterpart: its own row
// shifted by the records that the blocks before it add or take away.
int64_t Counterpart(const std::vector<CDiffItem>& blocks, int64_t left)
{
    int64_t shift = 0;
    for (const CDiffItem& block : blocks)
        if (block.position1 + block.count1 <= left)
            shift += block.count2 - block.count1;
    return left + shift;
}

bool InBlock(const std::vector<CDiffItem>& blocks, int side, int64_t row)
{
    return FindDiffItem(blocks, side, row, false) >= 0;
}

// Walks from one end to the other and checks what the user sees: every row
// of both lists comes by, rows never go back, and two records outside the
// blocks are only shown together when they are each other's counterparts.
void CheckWalk(const std::vector<CDiffItem>& blocks, int64_t leftCount, int64_t rightCount, bool forward)
{
    const DiffRowPair start = forward ? DiffRowPair{0, 0} : DiffRowPair{leftCount - 1, rightCount - 1};
    const DiffRowPair end = forward ? DiffRowPair{leftCount - 1, rightCount - 1} : DiffRowPair{0, 0};
    std::vector<bool> seenLeft(static_cast<size_t>(leftCount)), seenRight(static_cast<size_t>(rightCount));
    DiffRowPair pair = start;
    for (int64_t step = 0; step <= 2 * (leftCount + rightCount) + 2; ++step) {
        const int64_t left = std::min(pair.left, leftCount - 1);
        const int64_t right = std::min(pair.right, rightCount - 1);
        seenLeft[static_cast<size_t>(left)] = true;
        seenRight[static_cast<size_t>(right)] = true;
        if (pair.left < leftCount && pair.right < rightCount && !InBlock(blocks, 0, pair.left) &&
            !InBlock(blocks, 1, pair.right)) {
            ASSERT_EQ(pair.right, Counterpart(blocks, pair.left)) << "rows " << pair.left << ", " << pair.right;
        }
        const DiffRowPair next = forward ? NextDiffRowPair(blocks, leftCount, rightCount, pair)
                                         : PreviousDiffRowPair(blocks, leftCount, rightCount, pair);
        if (next == pair)
            break;
        if (forward)
            ASSERT_TRUE(next.left >= std::min(pair.left, leftCount - 1) && next.right >= std::min(pair.right, rightCount - 1));
        else
            ASSERT_TRUE(next.left <= pair.left && next.right <= pair.right);
        pair = next;
    }
    EXPECT_EQ(pair, end);
    EXPECT_EQ(std::count(seenLeft.begin(), seenLeft.end(), false), 0);
    EXPECT_EQ(std::count(seenRight.begin(), seenRight.end(), false), 0);
}

TEST(DiffRowStepperTest, WalksThroughEveryRowOfBothListsInStep)
{
    std::mt19937 random(15);
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<uint32_t> first(1 + random() % 60);
        for (uint32_t& key : first)
            key = random() % 4;
        std::vector<uint32_t> second = first;
        for (int edit = 0, edits = int(random() % 8); edit < edits; ++edit) {
            const size_t at = random() % (second.size() + 1);
            switch (random() % 3) {
            case 0: second.insert(second.begin() + long(at), uint32_t(random() % 4)); break;
            case 1: if (at < second.size() && second.size() > 1) second.erase(second.begin() + long(at)); break;
            default: if (at < second.size()) second[at] = uint32_t(random() % 4);
            }
        }
        const std::vector<CDiffItem> blocks = BlocksOf(first, second);
        SCOPED_TRACE(::testing::Message() << "trial " << trial << ", " << blocks.size() << " blocks");
        const auto leftCount = static_cast<int64_t>(first.size());
        const auto rightCount = static_cast<int64_t>(second.size());
        CheckWalk(blocks, leftCount, rightCount, true);
        CheckWalk(blocks, leftCount, rightCount, false);
    }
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
