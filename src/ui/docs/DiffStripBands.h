#pragma once
// What the connecting strip between the two record lists draws: one band per
// difference block from the block's rows on the left to its rows on the
// right, for the blocks that cross the visible part of the strip only. The
// bands are a pure function of both lists' scroll positions and the blocks:
// two binary searches find the visible blocks, whatever their number.

#include "compare/CDiffItem.h"

#include <cstdint>
#include <vector>

namespace lumo::ui {

// Where the lists stand: top rows, the height of a row and of each list's
// row area in pixels, and the record counts.
struct StripView {
    int64_t top[2] = {0, 0};
    int rowHeight = 1;
    int height[2] = {0, 0};
    int64_t count[2] = {0, 0};
};

// A band in pixels from the top of the row areas: its top and bottom edge on
// the left and on the right (equal for a side without records).
struct StripBand {
    int64_t item = 0;
    uint8_t kind = 0;
    bool current = false;
    double leftTop = 0;
    double leftBottom = 0;
    double rightTop = 0;
    double rightBottom = 0;
    bool operator==(const StripBand&) const = default;
};

// The y of a row's top edge in a list; a row at or past the end of the list
// is the bottom of its last row.
double StripRowY(const StripView& view, int side, int64_t row);

// The bands of the blocks that cross the strip, in block order. Blocks
// whose rows lie above or below both lists are left out; when the lists
// stand so far apart that more than `limit` blocks cross between them, only
// those with rows in sight on a side are drawn.
std::vector<StripBand> StripBands(const std::vector<CDiffItem>& items, const StripView& view, int64_t currentItem,
                                  size_t limit = 4096);

}  // namespace lumo::ui
