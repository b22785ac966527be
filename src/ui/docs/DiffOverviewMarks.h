#pragma once
// The marks of the difference blocks on the overview scroll bar of one
// record list: each pixel row of the bar's track stands for a share of the
// list's rows and is marked with the kind of the blocks found there (kind 3
// when blocks of several kinds meet in one pixel), at least one pixel per
// block. One binary search per pixel row: the cost follows the track's
// height, not the number of records or blocks.

#include "compare/CDiffItem.h"

#include <cstdint>
#include <vector>

namespace lumo::ui {

struct OverviewMark {
    int top = 0;     // first pixel row of the track
    int bottom = 0;  // past the last pixel row
    uint8_t kind = 0;
    bool operator==(const OverviewMark&) const = default;
};

// Runs of marked pixel rows of a track `height` pixels high over a list of
// rowCount rows, top to bottom; neighbouring pixel rows of one kind form one run.
std::vector<OverviewMark> OverviewMarks(const std::vector<CDiffItem>& items, int side, int64_t rowCount, int height);

// The pixel rows of one block on the track (the current block's outline).
OverviewMark OverviewMarkOf(const CDiffItem& item, int side, int64_t rowCount, int height);

}  // namespace lumo::ui
