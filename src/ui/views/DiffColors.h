#pragma once
// The colours of the difference blocks wherever they are shown (row tints,
// connecting strip, overview bars): records only in #1 in rose, only in #2
// in green, changed records in blue; the current block a shade stronger.

#include <QColor>
#include <cstdint>

namespace lumo::ui::diffcolors {

// The background of a block's rows.
QColor Tint(uint8_t kind, bool current = false);
// The edge of a block's band and its mark on the overview bar.
QColor Edge(uint8_t kind);

}  // namespace lumo::ui::diffcolors
