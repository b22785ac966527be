#pragma once
// Pairs the steps of two versions of one source file along the blocks of
// their line difference. Outside the blocks the two files hold the same
// lines, apart from test-point lines present on one side only: two lines
// correspond when their distances from the blocks passed so far are equal,
// each side's unmatched test-point lines counted as they are passed.

#include "compare/CDiffItem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lumo {

struct StepIndexPair {
    size_t first;   // index into the first file's steps
    size_t second;  // index into the second file's steps
    bool operator==(const StepIndexPair&) const = default;
};

// Told after each block the percentage of blocks done; false cancels.
using BlockProgress = std::function<bool(int percent)>;

// lines1 and lines2 are the steps' 1-based lines, ascending; blocks are the
// merged difference items of the two files (positions are line numbers).
// Appends the pairs to pairs in the order found. False when cancelled; the
// pairs found until then are kept.
bool PairStepsAlongBlocks(const std::vector<CDiffItem>& blocks, const std::vector<int64_t>& lines1,
                          const std::vector<int64_t>& lines2, std::vector<StepIndexPair>& pairs,
                          const BlockProgress& progress = {});

}  // namespace lumo
