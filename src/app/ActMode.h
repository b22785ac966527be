#pragma once
// The act mode names the host edition that started the program; it picks the
// folder and file of the host's environment settings.

#include <string>

namespace lumo {

enum class ActMode { EV = 0, Standard = 1, Desk = 2 };

// "EV" in any case gives EV, "desk" in any case Desk, any other text Standard.
ActMode ActModeFromText(const std::string& text);
// "\\MX70EV", "\\MX70" or "\\MX-Desk"
std::string HostEditionFolder(ActMode mode);
// "MX70Settings.prf" or "MX-DeskSettings.prf"
std::string HostEditionSettingsFile(ActMode mode);

inline constexpr const char* kLumoSettingsFile = "MX-LumoSettings.prf";
inline constexpr const char* kImportSettingFile = "MX70RepoImpSetting.prf";
inline constexpr const char* kLocalTempFolder = "LocalTemp";

}  // namespace lumo
