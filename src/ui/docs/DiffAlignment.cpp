/*
 * Holds nothing per row and answers from the owner's block list, which it sees through a pointer,
 * plus each side's count. ItemAt and LastEndingAtOrBefore place a row inside a block or after one.
 * PairOfRow and AlignedTop carry a row over to the other side, either proportionally inside a
 * block or by a fixed offset from the last block above. Next and Previous hand the walk to the
 * shared stepper. NextDifference and PreviousDifference build on CurrentItem and ItemAbove.
 */
#include "ui/docs/DiffAlignment.h"

#include <algorithm>

namespace lumo::ui {

int64_t DiffAlignment::ShownRow(int side, int64_t row) const
{
    const int64_t count = Count(side);
    // An empty list or a negative row gives -1. A row past the end shows the last row; for
    // example, count 5 and row 7 give 4.
    if (count <= 0 || row < 0)
        return -1;
    return std::min(row, count - 1);
}

DiffRowPair DiffAlignment::Next(DiffRowPair current) const
{
    return NextDiffRowPair(Items(), m_count[0], m_count[1], current);
}

DiffRowPair DiffAlignment::Previous(DiffRowPair current) const
{
    return PreviousDiffRowPair(Items(), m_count[0], m_count[1], current);
}

int64_t DiffAlignment::ItemAt(int side, int64_t row) const
{
    // Any negative result from the search becomes -1.
    const int64_t found = FindDiffItem(Items(), side, row, false);
    return found >= 0 ? found : -1;
}

int64_t DiffAlignment::LastEndingAtOrBefore(int side, int64_t row) const
{
    // partition_point needs blocks ordered by their end on this side. Its offset counts the blocks
    // ending at or before the row, so minus one is the last such block, or -1 when there is none.
    const auto after = std::partition_point(Items().begin(), Items().end(),
                                            [side, row](const CDiffItem& item) { return item.EndOn(side) <= row; });
    return static_cast<int64_t>(after - Items().begin()) - 1;
}

DiffRowPair DiffAlignment::PairOfRow(int side, int64_t row) const
{
    const int other = 1 - side;
    int64_t shown = row;
    if (const int64_t index = ItemAt(side, row); index >= 0) {
        const CDiffItem& item = Items()[static_cast<size_t>(index)];
        const int64_t start = item.PositionOn(side);
        const int64_t count = item.CountOn(side);
        const int64_t otherStart = item.PositionOn(other);
        const int64_t otherCount = item.CountOn(other);
        // Equal sizes pair row for row. When the other side has no records in the block, its row
        // is the one before which the block stands.
        if (otherCount == 0 || count == otherCount) {
            shown = otherStart + (otherCount == 0 ? 0 : row - start);
        } else if (count > otherCount) {
            // This side leads through the block; the other follows in steps of a hundredth.
            shown = otherStart + ((row - start) * 100 / count) * otherCount / 100;
        } else {
            // The other side leads: its first row whose follower is this row.
            int64_t low = 0;
            int64_t high = otherCount - 1;
            while (low < high) {
                const int64_t middle = low + (high - low) / 2;
                if (start + (middle * 100 / otherCount) * count / 100 < row)
                    low = middle + 1;
                else
                    high = middle;
            }
            shown = otherStart + low;
        }
    } else {
        // Outside the blocks: after the last block above, equal records pair up one by one.
        const int64_t before = LastEndingAtOrBefore(side, row);
        if (before >= 0) {
            const CDiffItem& item = Items()[static_cast<size_t>(before)];
            shown = row - item.EndOn(side) + item.EndOn(other);
        }
    }
    return side == 0 ? DiffRowPair{row, shown} : DiffRowPair{shown, row};
}

int64_t DiffAlignment::AlignedTop(int side, int64_t top) const
{
    const int other = 1 - side;
    int64_t aligned = top;
    if (const int64_t index = ItemAt(side, top); index >= 0) {
        const CDiffItem& item = Items()[static_cast<size_t>(index)];
        // Integer proportion inside a block. For example, offset 3 with counts 4 and 6 gives 3*6/4
        // = 4.
        aligned = item.PositionOn(other) + (top - item.PositionOn(side)) * item.CountOn(other) / item.CountOn(side);
    } else if (const int64_t before = LastEndingAtOrBefore(side, top); before >= 0) {
        const CDiffItem& item = Items()[static_cast<size_t>(before)];
        // Records only the other list has here come first, below its top.
        if (item.CountOn(side) == 0 && item.PositionOn(side) == top)
            aligned = item.PositionOn(other);
        else
            aligned = top - item.EndOn(side) + item.EndOn(other);
    }
    // Keeps the result inside the other list, or 0 when that list is empty.
    return std::clamp<int64_t>(aligned, 0, std::max<int64_t>(Count(other) - 1, 0));
}

int64_t DiffAlignment::CurrentItem(DiffRowPair pair) const
{
    // The left row decides first; the right row catches blocks that hold only right-side records.
    const int64_t left = ItemAt(0, pair.left);
    return left >= 0 ? left : ItemAt(1, pair.right);
}

int64_t DiffAlignment::ItemAbove(DiffRowPair pair) const
{
    // Searches on the left side unless its row is negative.
    const int side = pair.left >= 0 ? 0 : 1;
    const int64_t found = FindDiffItem(Items(), side, side == 0 ? pair.left : pair.right, true);
    // A pair past every block lies after the last block.
    return found == kPastAllDiffItems ? static_cast<int64_t>(Items().size()) - 1 : found;
}

std::optional<int64_t> DiffAlignment::NextDifference(DiffRowPair pair) const
{
    const int64_t current = CurrentItem(pair);
    // Between blocks, the next block follows the block above. For example, with no block above
    // (-1), the next block is block 0.
    const int64_t next = (current >= 0 ? current : ItemAbove(pair)) + 1;
    if (next >= static_cast<int64_t>(Items().size()))
        return std::nullopt;
    return next;
}

std::optional<int64_t> DiffAlignment::PreviousDifference(DiffRowPair pair) const
{
    const int64_t current = CurrentItem(pair);
    // Between blocks, the block above is the previous one.
    const int64_t previous = current >= 0 ? current - 1 : ItemAbove(pair);
    // At the first block, or before it, there is no previous block.
    if (previous < 0)
        return std::nullopt;
    return previous;
}

DiffRowPair DiffAlignment::FirstRowsOf(int64_t item) const
{
    // at() throws for an index outside the blocks.
    const CDiffItem& block = Items().at(static_cast<size_t>(item));
    return {block.position1, block.position2};
}

}  // namespace lumo::ui
