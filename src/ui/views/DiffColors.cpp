/*
 * Maps a difference block's kind to its row fill and to its edge colour. Unknown kinds get no fill
 * (an invalid colour) and a grey edge.
 */
#include "ui/views/DiffColors.h"

#include "compare/CDiffItem.h"

namespace lumo::ui::diffcolors {

QColor Tint(uint8_t kind, bool current)
{
    QColor colour;
    switch (kind) {
    case CDiffItem::kFirstOnly: colour = QColor(253, 226, 226); break;
    case CDiffItem::kSecondOnly: colour = QColor(220, 243, 222); break;
    case CDiffItem::kChanged: colour = QColor(225, 232, 252); break;
    default: return QColor();
    }
    // QColor::darker(112) divides the brightness by 1.12, so a channel value of 253 becomes about
    // 226 for the current block.
    return current ? colour.darker(112) : colour;
}

QColor Edge(uint8_t kind)
{
    switch (kind) {
    case CDiffItem::kFirstOnly: return QColor(206, 84, 84);
    case CDiffItem::kSecondOnly: return QColor(54, 150, 76);
    case CDiffItem::kChanged: return QColor(82, 108, 206);
    default: return QColor(128, 128, 128);
    }
}

}  // namespace lumo::ui::diffcolors
