#include "compare/DiffRowStepper.h"

#include <algorithm>

namespace lumo {
namespace {

bool Holds(const CDiffItem& item, int side, int64_t row)
{
    return item.PositionOn(side) <= row && row < item.EndOn(side);
}

// What a row between blocks gets: the block before it (after = the first
// block that starts after the row).
int64_t NearestBefore(size_t after, size_t count, bool nearest)
{
    if (!nearest)
        return kNoDiffItem;
    if (after == count)
        return kPastAllDiffItems;
    return after == 0 ? kNoDiffItem : static_cast<int64_t>(after) - 1;
}

}  // namespace

int64_t FindDiffItem(const std::vector<CDiffItem>& blocks, int side, int64_t row, bool nearest)
{
    if (blocks.size() <= kDiffItemScanLimit) {
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].PositionOn(side) > row)
                return NearestBefore(i, blocks.size(), nearest);
            if (Holds(blocks[i], side, row))
                return static_cast<int64_t>(i);
        }
        return NearestBefore(blocks.size(), blocks.size(), nearest);
    }
    const auto after = std::upper_bound(blocks.begin(), blocks.end(), row, [side](int64_t value, const CDiffItem& item) {
        return value < item.PositionOn(side);
    });
    const auto index = static_cast<size_t>(after - blocks.begin());
    if (index > 0 && Holds(blocks[index - 1], side, row))
        return static_cast<int64_t>(index) - 1;
    return NearestBefore(index, blocks.size(), nearest);
}

namespace {

// A block as one direction of stepping sees it.
struct Span {
    int64_t position1 = 0;
    int64_t position2 = 0;
    int64_t count1 = 0;
    int64_t count2 = 0;
};

Span SpanOf(const CDiffItem& item) { return {item.position1, item.position2, item.count1, item.count2}; }

// Stepping backwards is stepping forwards through the mirrored lists: row r
// of a list of n rows becomes row n - 1 - r, and a block covers the mirrored
// rows of its records.
int64_t Mirror(int64_t row, int64_t count) { return count - 1 - row; }

Span MirroredSpan(const CDiffItem& item, int64_t leftCount, int64_t rightCount)
{
    return {leftCount - item.position1 - item.count1, rightCount - item.position2 - item.count2, item.count1,
            item.count2};
}

// One step forward of a pair whose rows are both known, along the block at
// the left row (none: null).
DiffRowPair StepKnownPair(const Span* block, int64_t leftCount, int64_t rightCount, int64_t left, int64_t right)
{
    if (block == nullptr) {
        ++left;
        ++right;
    } else {
        const bool insideLeft = left < block->position1 + block->count1;
        const bool insideRight = right < block->position2 + block->count2;
        if (insideLeft && insideRight) {
            if (block->count1 == block->count2) {
                ++left;
                ++right;
            } else if (block->count1 > block->count2) {
                ++left;
                right = block->position2 + ((left - block->position1) * 100 / block->count1) * block->count2 / 100;
            } else {
                ++right;
                left = block->position1 + ((right - block->position2) * 100 / block->count2) * block->count1 / 100;
            }
        } else if (insideLeft) {
            ++left;
        } else if (insideRight) {
            ++right;
        } else {
            ++left;
            ++right;
        }
    }
    if (left >= leftCount && right >= rightCount)
        return {leftCount - 1, rightCount - 1};
    return {left, right};
}

}  // namespace

DiffRowPair NextDiffRowPair(const std::vector<CDiffItem>& blocks, int64_t leftCount, int64_t rightCount,
                            DiffRowPair current)
{
    int64_t left = current.left;
    int64_t right = current.right;
    if (left == -1 && right == -1)
        return {leftCount, rightCount};
    if (left == -1 || right == -1) {
        // One side known: the other is placed at its list's end.
        if (left == -1) {
            left = leftCount;
            if (right + 1 < rightCount)
                ++right;
        } else {
            right = rightCount;
            if (left + 1 < leftCount)
                ++left;
        }
        return {left, right};
    }
    int64_t found = FindDiffItem(blocks, 0, left, true);
    // A left row past every block still stands beside the last one: when that
    // block holds records of the right list only, those come first (else the
    // lists would fall out of step after a trailing insertion).
    if (found == kPastAllDiffItems)
        found = static_cast<int64_t>(blocks.size()) - 1;
    if (found < 0)
        return StepKnownPair(nullptr, leftCount, rightCount, left, right);
    const Span block = SpanOf(blocks[static_cast<size_t>(found)]);
    return StepKnownPair(&block, leftCount, rightCount, left, right);
}

DiffRowPair PreviousDiffRowPair(const std::vector<CDiffItem>& blocks, int64_t leftCount, int64_t rightCount,
                                DiffRowPair current)
{
    const int64_t left = current.left;
    const int64_t right = current.right;
    if (left == -1 && right == -1)
        return current;
    if (left == -1)
        return {-1, right > 0 ? right - 1 : right};
    if (right == -1)
        return {left > 0 ? left - 1 : left, -1};
    // Mirrored, the block at the left row is the first block that ends after it.
    const auto after = std::partition_point(blocks.begin(), blocks.end(), [left](const CDiffItem& item) {
        return item.position1 + item.count1 <= left;
    });
    Span mirrored;
    const Span* block = nullptr;
    if (after != blocks.end()) {
        mirrored = MirroredSpan(*after, leftCount, rightCount);
        block = &mirrored;
    }
    const DiffRowPair step =
        StepKnownPair(block, leftCount, rightCount, Mirror(left, leftCount), Mirror(right, rightCount));
    // Before its first record a waiting side stays on that record.
    return {std::max<int64_t>(Mirror(step.left, leftCount), 0), std::max<int64_t>(Mirror(step.right, rightCount), 0)};
}

}  // namespace lumo
