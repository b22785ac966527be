/*
 * Maps act-mode text to ActMode, and each mode to its host edition folder and settings file name.
 * Unmatched text becomes Standard.
 */
#include "app/ActMode.h"

#include <strings.h>

namespace lumo {

ActMode ActModeFromText(const std::string& text)
{
    if (::strcasecmp(text.c_str(), "EV") == 0)
        return ActMode::EV;
    if (::strcasecmp(text.c_str(), "desk") == 0)
        return ActMode::Desk;
    return ActMode::Standard;
}

std::string HostEditionFolder(ActMode mode)
{
    switch (mode) {
    case ActMode::EV: return "\\MX70EV";
    case ActMode::Desk: return "\\MX-Desk";
    // Standard, and any other value, get the default folder.
    default: return "\\MX70";
    }
}

std::string HostEditionSettingsFile(ActMode mode)
{
    return mode == ActMode::Desk ? "MX-DeskSettings.prf" : "MX70Settings.prf";
}

}  // namespace lumo
