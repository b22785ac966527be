#pragma once
// Colours of the settings files (0x00BBGGRR words) as Qt colours and back.

#include "source/ColorRef.h"

#include <QColor>

namespace lumo::ui {

inline QColor ToQColor(ColorRef colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

inline ColorRef ToColorRef(const QColor& colour)
{
    return Rgb(uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue()));
}

}  // namespace lumo::ui
