#include "app/SettingsLoader.h"

#include "app/CRAEnvDataEx.h"
#include "compare/CLumoCompareSettings.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/SettingsFolder.h"

#include <exception>
#include <filesystem>

namespace lumo {

bool ReadCompareSettingsFile(const std::string& path, CLumoCompareSettings& compare)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    try {
        ArchiveReader ar(path);
        CLumoCompareSettings read;
        read.Read(ar);
        compare = read;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool WriteCompareSettingsFile(const std::string& path, const CLumoCompareSettings& compare)
{
    try {
        ArchiveWriter ar(path);
        compare.Write(ar);
        ar.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool WriteCompareSettings(const CLumoCompareSettings& compare)
{
    std::optional<std::string> path = SettingsPath(kLumoSettingsFile);
    return path && WriteCompareSettingsFile(*path, compare);
}

StartupSettingsReport ReadStartupSettings(ActMode mode, CRAEnvDataEx& environment, CLumoCompareSettings& compare)
{
    StartupSettingsReport report;
    environment.ResetToDefaults();
    environment.BuildColorColumns();
    environment.ResetExtendedDefaults();

    if (std::optional<std::string> path = SettingsPath(kLumoSettingsFile)) {
        report.compareSettingsPath = *path;
        report.compareSettingsRead = ReadCompareSettingsFile(*path, compare);
    }
    if (std::optional<std::string> path = SettingsPath(HostEditionSettingsFile(mode), HostEditionFolder(mode))) {
        report.hostSettingsPath = *path;
        report.host = ReadHostSettingsFile(*path, environment);
    }
    environment.BuildColorColumns();
    return report;
}

}  // namespace lumo
