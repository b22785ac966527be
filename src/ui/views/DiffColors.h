#pragma once
// The colours of the difference blocks wherever they are shown (row tints,
// connecting strip, overview bars): records only in #1 in rose, only in #2
// in green, changed records in blue; the current block a shade stronger.
// And the coverage marks (source views, coverage pane, toolbar icon).

#include <QColor>
#include <cstdint>

namespace lumo::ui::diffcolors {

// The background of a block's rows.
QColor Tint(uint8_t kind, bool current = false);
// The edge of a block's band and its mark on the overview bar.
QColor Edge(uint8_t kind);

// The mark of a line whose step ran in #1 only (lost) or in #2 only
// (gained): Okabe-Ito vermillion and blue, apart for every common colour
// vision.
inline QColor CoverageLost() { return QColor(0xD5, 0x5E, 0x00); }
inline QColor CoverageGained() { return QColor(0x00, 0x72, 0xB2); }

}  // namespace lumo::ui::diffcolors
