/*
 * Each setter stores a new value only when it differs, then emits its own signal followed by
 * changed(). An equal value emits nothing, so listeners repaint only on real changes.
 */
#include "ui/bridge/DisplaySettings.h"

namespace lumo::ui {

void DisplaySettings::SetTimeUnit(int unit)
{
    // Time units outside kTimeUnitNs to kTimeUnitS are dropped without a signal.
    if (unit < kTimeUnitNs || unit > kTimeUnitS || unit == m_timeUnit)
        return;
    m_timeUnit = unit;
    emit timeUnitChanged(unit);
    emit changed();
}

void DisplaySettings::SetRecordDisplay(int value)
{
    if (value == m_recordDisplay)
        return;
    m_recordDisplay = value;
    emit recordDisplayChanged(value);
    emit changed();
}

void DisplaySettings::SetOption(int index, int value)
{
    if (index < 0 || value == -1 || index >= kOptionCount || m_options[size_t(index)] == value)
        return;
    m_options[size_t(index)] = value;
    emit optionChanged(index, value);
    emit changed();
}

void DisplaySettings::SetSourceLineNumbers(bool shown)
{
    if (shown == m_sourceLineNumbers)
        return;
    m_sourceLineNumbers = shown;
    emit sourceLineNumbersChanged(shown);
    emit changed();
}

RecordDisplayOptions DisplaySettings::RecordOptions() const
{
    RecordDisplayOptions options;
    options.timeUnit = m_timeUnit;
    // Only relative-only display hides absolute time; date and time (1) gives mode 0, relative
    // with clock (2) mode 1, relative with date and time (3) mode 2.
    options.showAbsoluteTime = m_recordDisplay != kRelativeTime;
    options.absoluteTimeMode = m_recordDisplay == kRelativeAndClock      ? 1
                               : m_recordDisplay == kRelativeAndDateTime ? 2
                                                                         : 0;
    options.stepTextMode = m_options[kStepTextOption] == 1;
    options.radix = m_options[kHexadecimalOption] == 1 ? 1 : 0;
    return options;
}

}  // namespace lumo::ui
