#include "compare/DiffRowStepper.h"

#include <algorithm>

namespace lumo {
namespace {

int64_t Position(const CDiffItem& item, int side) { return side == 0 ? item.position1 : item.position2; }
int64_t Count(const CDiffItem& item, int side) { return side == 0 ? item.count1 : item.count2; }

bool Holds(const CDiffItem& item, int side, int64_t row)
{
    return Position(item, side) <= row && row < Position(item, side) + Count(item, side);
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
            if (Position(blocks[i], side) > row)
                return NearestBefore(i, blocks.size(), nearest);
            if (Holds(blocks[i], side, row))
                return static_cast<int64_t>(i);
        }
        return NearestBefore(blocks.size(), blocks.size(), nearest);
    }
    const auto after = std::upper_bound(blocks.begin(), blocks.end(), row, [side](int64_t value, const CDiffItem& item) {
        return value < Position(item, side);
    });
    const auto index = static_cast<size_t>(after - blocks.begin());
    if (index > 0 && Holds(blocks[index - 1], side, row))
        return static_cast<int64_t>(index) - 1;
    return NearestBefore(index, blocks.size(), nearest);
}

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
    const int64_t found = FindDiffItem(blocks, 0, left, true);
    if (found < 0) {
        ++left;
        ++right;
    } else {
        const CDiffItem& block = blocks[static_cast<size_t>(found)];
        const bool insideLeft = left < block.position1 + block.count1;
        const bool insideRight = right < block.position2 + block.count2;
        if (insideLeft && insideRight) {
            if (block.count1 == block.count2) {
                ++left;
                ++right;
            } else if (block.count1 > block.count2) {
                ++left;
                right = block.position2 + ((left - block.position1) * 100 / block.count1) * block.count2 / 100;
            } else {
                ++right;
                left = block.position1 + ((right - block.position2) * 100 / block.count2) * block.count1 / 100;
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

}  // namespace lumo
