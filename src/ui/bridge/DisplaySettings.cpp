#include "ui/bridge/DisplaySettings.h"

namespace lumo::ui {

void DisplaySettings::SetTimeUnit(int unit)
{
    if (unit < kTimeUnitNs || unit > kTimeUnitS || unit == m_timeUnit)
        return;
    m_timeUnit = unit;
    emit timeUnitChanged(unit);
}

void DisplaySettings::SetRecordDisplay(int value)
{
    if (value == m_recordDisplay)
        return;
    m_recordDisplay = value;
    emit recordDisplayChanged(value);
}

void DisplaySettings::SetOption(int index, int value)
{
    if (index < 0 || value == -1 || index >= kOptionCount || m_options[size_t(index)] == value)
        return;
    m_options[size_t(index)] = value;
    emit optionChanged(index, value);
}

}  // namespace lumo::ui
