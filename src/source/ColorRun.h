#pragma once
// What the colouring produces for a line: runs of characters that share a
// colour type. Positions count UTF-16 units from the line's start, the units
// a text layout counts, so a view applies the runs as they stand.

#include "source/SyntaxColorSettings.h"

#include <cstdint>
#include <vector>

namespace lumo {

struct ColorRun {
    uint32_t start = 0;
    uint32_t length = 0;
    ColorType type = ColorType::PlainText;
    bool operator==(const ColorRun&) const = default;
};

using ColorRuns = std::vector<ColorRun>;

// Appends a run, joining it to the last one when they touch and share a type.
inline void AppendColorRun(ColorRuns& runs, uint32_t start, uint32_t length, ColorType type)
{
    if (length == 0)
        return;
    if (!runs.empty() && runs.back().type == type && runs.back().start + runs.back().length == start) {
        runs.back().length += length;
        return;
    }
    runs.push_back({start, length, type});
}

// Cuts the runs at a length (the line without its line end).
void ClipColorRuns(ColorRuns& runs, uint32_t length);

}  // namespace lumo
