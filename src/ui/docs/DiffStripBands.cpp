/*
 * Works out what the strip between the two record lists draws. InSight finds, per side, the index
 * range of blocks whose rows meet the visible rows, by two binary searches. StripBands joins both
 * ranges into one span, or keeps them apart when more than `limit` blocks would lie between. It
 * then turns each block into pixel edges through StripRowY and drops blocks wholly above or wholly
 * below both lists. The items must ascend by position and end on each side, or the partition
 * points miss blocks.
 */
#include "ui/docs/DiffStripBands.h"

#include <algorithm>

namespace lumo::ui {

namespace {

// The blocks with rows in sight on a side: [first, last), by two searches.
struct Range {
    size_t first = 0;
    size_t last = 0;
};

Range InSight(const std::vector<CDiffItem>& items, const StripView& view, int side)
{
    const int64_t top = view.top[side];
    // One past the last row in sight, so a partly shown bottom row still counts; a row height of 0
    // is taken as 1. For example top 10, height 100 and row height 20 give bottom 16.
    const int64_t bottom = top + view.height[side] / std::max(view.rowHeight, 1) + 1;
    const auto first = std::partition_point(items.begin(), items.end(),
                                            [&](const CDiffItem& item) { return item.EndOn(side) < top; });
    const auto last = std::partition_point(first, items.end(),
                                           [&](const CDiffItem& item) { return item.PositionOn(side) <= bottom; });
    return {static_cast<size_t>(first - items.begin()), static_cast<size_t>(last - items.begin())};
}

}  // namespace

double StripRowY(const StripView& view, int side, int64_t row)
{
    // Clamps the row to the record count. With 5 records, row height 20 and top 0, row 7 lies at 5
    // × 20 = 100, the bottom of the last row.
    const int64_t shown = std::min(row, view.count[side]);
    return static_cast<double>(shown - view.top[side]) * view.rowHeight;
}

std::vector<StripBand> StripBands(const std::vector<CDiffItem>& items, const StripView& view, int64_t currentItem,
                                  size_t limit)
{
    const Range left = InSight(items, view, 0);
    const Range right = InSight(items, view, 1);
    std::vector<std::pair<size_t, size_t>> spans;
    // The union of both sides' ranges also holds the blocks that cross between them.
    const size_t first = std::min(left.first, right.first);
    const size_t last = std::max(left.last, right.last);
    // Between the blocks in sight on either side lie only blocks that cross
    // the strip from above one list to below the other.
    if (last <= first + limit)
        spans.emplace_back(first, last);
    else
        spans = {{left.first, std::min(left.last, left.first + limit)},
                 {right.first, std::min(right.last, right.first + limit)}};
    // Ordered by start, so `done` below can skip what an earlier span already emitted.
    std::sort(spans.begin(), spans.end());

    std::vector<StripBand> bands;
    const double height[2] = {static_cast<double>(view.height[0]), static_cast<double>(view.height[1])};
    // Index past which every block has been handled; it keeps overlapping spans from adding a
    // block twice.
    size_t done = 0;
    for (const auto& [from, to] : spans) {
        for (size_t index = std::max(from, done); index < to; ++index) {
            const CDiffItem& item = items[index];
            StripBand band;
            band.item = static_cast<int64_t>(index);
            band.kind = item.kind;
            band.current = band.item == currentItem;
            band.leftTop = StripRowY(view, 0, item.position1);
            band.leftBottom = StripRowY(view, 0, item.position1 + item.count1);
            band.rightTop = StripRowY(view, 1, item.position2);
            band.rightBottom = StripRowY(view, 1, item.position2 + item.count2);
            // A block counts as above only when both its bottom edges lie above the row areas, and
            // as below only when both top edges lie past them. A band that crosses the strip
            // diagonally is kept.
            const bool above = band.leftBottom < 0 && band.rightBottom < 0;
            const bool below = band.leftTop > height[0] && band.rightTop > height[1];
            if (!above && !below)
                bands.push_back(band);
        }
        done = std::max(done, to);
    }
    return bands;
}

}  // namespace lumo::ui
