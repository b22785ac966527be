#pragma once
// How the two record lists of the difference step tracer stand to each other
// along the blocks of the record difference: which pair of rows a command
// moves to, which row of one list a row of the other shows beside it, where
// the other list scrolls when one scrolls, and which block the current rows
// are in. Blocks carry 0-based record positions; on a side with count 0 the
// position is the record before which the block stands.
//
// Nothing here is kept per row: every answer is a search over the blocks.

#include "compare/DiffRowStepper.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lumo::ui {

class DiffAlignment {
public:
    DiffAlignment(const std::vector<CDiffItem>& items, int64_t leftCount, int64_t rightCount)
        : m_items(&items), m_count{leftCount, rightCount}
    {
    }

    const std::vector<CDiffItem>& Items() const { return *m_items; }
    int64_t Count(int side) const { return m_count[side & 1]; }

    // The row a list shows for a side of a pair: a side that waits past its
    // last record shows its last record; -1 for an empty list.
    int64_t ShownRow(int side, int64_t row) const;

    // F10 and Shift+F10: the next and previous pair along the blocks.
    DiffRowPair Next(DiffRowPair current) const;
    DiffRowPair Previous(DiffRowPair current) const;

    // The pair that shows a chosen row of one side: an equal record beside
    // its counterpart, a record of a block beside the row the walk along the
    // blocks shows with it.
    DiffRowPair PairOfRow(int side, int64_t row) const;

    // The top row of the other list when one list's top row is top: equal
    // records side by side, a block's records opposite their counterparts
    // (proportionally in a changed block). Records that only the other list
    // has at this place are shown below its top.
    int64_t AlignedTop(int side, int64_t top) const;

    // The block whose records on a side hold the row; -1 when none does.
    int64_t ItemAt(int side, int64_t row) const;
    // The block the pair is in (by either side's row); -1 between blocks.
    int64_t CurrentItem(DiffRowPair pair) const;

    // Commands 10592 and 10593: the block after or before the current rows;
    // none at the last or first block. A pair between blocks counts as after
    // the block above it.
    std::optional<int64_t> NextDifference(DiffRowPair pair) const;
    std::optional<int64_t> PreviousDifference(DiffRowPair pair) const;
    // The first rows of a block, where the difference commands move to.
    DiffRowPair FirstRowsOf(int64_t item) const;

private:
    // The last block that ends at or before the row on a side; -1 when none.
    int64_t LastEndingAtOrBefore(int side, int64_t row) const;
    // The block above a pair between blocks (nearest on the left, else the right).
    int64_t ItemAbove(DiffRowPair pair) const;

    const std::vector<CDiffItem>* m_items;  // the owner's, which outlives this
    int64_t m_count[2];
};

}  // namespace lumo::ui
