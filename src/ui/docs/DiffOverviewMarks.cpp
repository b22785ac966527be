#include "ui/docs/DiffOverviewMarks.h"

#include <algorithm>

namespace lumo::ui {

namespace {

// The rows a block covers on a side for marking: a block without records
// there still marks the row before which it stands.
int64_t MarkEnd(const CDiffItem& item, int side)
{
    return item.PositionOn(side) + std::max<int64_t>(item.CountOn(side), 1);
}

int PixelOf(int64_t row, int64_t rowCount, int height)
{
    return static_cast<int>(static_cast<long double>(row) * height / static_cast<long double>(rowCount));
}

}  // namespace

std::vector<OverviewMark> OverviewMarks(const std::vector<CDiffItem>& items, int side, int64_t rowCount, int height)
{
    std::vector<OverviewMark> marks;
    if (items.empty() || rowCount <= 0 || height <= 0)
        return marks;
    auto next = items.begin();
    for (int y = 0; y < height; ++y) {
        // The rows of this pixel row: [from, to), at least one.
        const auto from = static_cast<int64_t>(static_cast<long double>(y) * rowCount / height);
        const auto to = std::max(from + 1, static_cast<int64_t>(static_cast<long double>(y + 1) * rowCount / height));
        next = std::partition_point(next, items.end(), [&](const CDiffItem& item) { return MarkEnd(item, side) <= from; });
        if (next == items.end())
            break;
        if (next->PositionOn(side) >= to)
            continue;
        // A look at the next few blocks of the pixel row tells whether kinds meet in it.
        constexpr int kLookAhead = 64;
        uint8_t kind = next->kind;
        int looked = 0;
        for (auto other = next + 1; other != items.end() && other->PositionOn(side) < to && looked++ < kLookAhead;
             ++other) {
            if (other->kind != kind) {
                kind = CDiffItem::kChanged;
                break;
            }
        }
        if (!marks.empty() && marks.back().bottom == y && marks.back().kind == kind)
            marks.back().bottom = y + 1;
        else
            marks.push_back({y, y + 1, kind});
    }
    return marks;
}

OverviewMark OverviewMarkOf(const CDiffItem& item, int side, int64_t rowCount, int height)
{
    if (rowCount <= 0 || height <= 0)
        return {0, 0, item.kind};
    const int top = std::min(PixelOf(item.PositionOn(side), rowCount, height), height - 1);
    const int bottom = std::max(top + 1, std::min(PixelOf(MarkEnd(item, side), rowCount, height), height));
    return {top, bottom, item.kind};
}

}  // namespace lumo::ui
