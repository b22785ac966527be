#pragma once
// The settings steps of start-up and shut-down: reading the program's compare
// settings and the host edition's environment settings, and writing the
// compare settings back.

#include "app/ActMode.h"
#include "app/HostSettingsFile.h"

#include <string>

namespace lumo {
class CLumoCompareSettings;
class CRAEnvDataEx;

struct StartupSettingsReport {
    std::string compareSettingsPath;
    bool compareSettingsRead = false;
    std::string hostSettingsPath;
    HostSettingsRead host;
};

// Resets the environment settings (with the extension's defaults), reads
// "MX-LumoSettings.prf" into the compare settings when it exists (any error
// leaves their defaults), reads the host edition's settings file of the act
// mode, and rebuilds the colour columns. Never fails; the report says what
// was read.
StartupSettingsReport ReadStartupSettings(ActMode mode, CRAEnvDataEx& environment, CLumoCompareSettings& compare);

// Reads a compare settings file; false (settings untouched) on any error.
bool ReadCompareSettingsFile(const std::string& path, CLumoCompareSettings& compare);
// Replaces the file (written beside it, then renamed over it); false on any
// error, and the old file is left as it was.
bool WriteCompareSettingsFile(const std::string& path, const CLumoCompareSettings& compare);
// Shut-down: writes "MX-LumoSettings.prf" in the program's settings folder.
bool WriteCompareSettings(const CLumoCompareSettings& compare);

}  // namespace lumo
