#pragma once
// Reading the blocks of a record difference as the difference list does:
// finding the block at a row of one side, and stepping the pair of current
// rows (left, right) to the next or previous pair so that both lists move
// together through equal stretches, one list waits while the other walks
// through records only it has, and both move proportionally through a
// changed block.

#include "compare/CDiffItem.h"

#include <cstdint>
#include <vector>

namespace lumo {

struct DiffRowPair {
    int64_t left = -1;   // -1: none
    int64_t right = -1;
    bool operator==(const DiffRowPair&) const = default;
};

// Results of FindDiffItem besides an index.
inline constexpr int64_t kNoDiffItem = -1;
inline constexpr int64_t kPastAllDiffItems = -2;

// The index of the block whose records on side (0 first, 1 second) hold
// row; kNoDiffItem when none does. With nearest, a row between blocks gives
// the block before it, and a row past every block kPastAllDiffItems (a row
// before the first block still gives kNoDiffItem). Blocks are in order;
// up to kScanLimit of them are scanned, more are searched by halves.
int64_t FindDiffItem(const std::vector<CDiffItem>& blocks, int side, int64_t row, bool nearest);
inline constexpr size_t kDiffItemScanLimit = 10;

// The next row pair after current; leftCount and rightCount are the two
// lists' record counts. A side that waits behind the last record of its list
// while the other walks through records only it has stands at its count.
// Stepping on from the last pair of rows stays there.
DiffRowPair NextDiffRowPair(const std::vector<CDiffItem>& blocks, int64_t leftCount, int64_t rightCount,
                            DiffRowPair current);

// The row pair before current: the same walk backwards, where a side that
// has only some records waits at the row before them. Never below row 0;
// stepping back from the first pair stays there.
DiffRowPair PreviousDiffRowPair(const std::vector<CDiffItem>& blocks, int64_t leftCount, int64_t rightCount,
                                DiffRowPair current);

}  // namespace lumo
