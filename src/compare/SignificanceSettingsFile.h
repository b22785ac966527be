#pragma once
// The significance settings live in a small file of their own beside the
// compare settings ("MX-LumoSignificance.json" in the settings folder), so
// that "MX-LumoSettings.prf" keeps the layout every reader of it expects.
//
//   {"version": 1, "level": 0.05, "minimumEffect": 0.147}
//
// A missing or unreadable file, or a value that is missing or out of range,
// leaves the default of that value.

#include "analysis/SignificanceSettings.h"

#include <string>

namespace lumo {

inline constexpr const char* kSignificanceSettingsFile = "MX-LumoSignificance.json";

struct SignificanceSettingsRead {
    std::string path;   // empty when the settings folder cannot be made
    bool read = false;  // the file existed and was a settings object
    SignificanceSettings settings;
};

// Reads the file at the path; defaults for whatever it does not give.
SignificanceSettingsRead ReadSignificanceSettingsFile(const std::string& path);
// The same from the settings folder.
SignificanceSettingsRead ReadSignificanceSettings();

// Creates or replaces the file; false on any error.
bool WriteSignificanceSettingsFile(const std::string& path, const SignificanceSettings& settings);
bool WriteSignificanceSettings(const SignificanceSettings& settings);

}  // namespace lumo
