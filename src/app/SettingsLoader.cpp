/*
 * Reads and writes the program's settings files. Compare settings go through an archive. Reading
 * fills a temporary and copies it over only after the whole read succeeded, so a broken file
 * leaves the caller's settings untouched. Writing serializes into memory first and then replaces
 * the file. ReadStartupSettings resets the environment before reading both files and builds the
 * colour columns again afterwards.
 */
#include "app/SettingsLoader.h"

#include "app/CRAEnvDataEx.h"
#include "compare/CLumoCompareSettings.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/FileIo.h"
#include "platform/SettingsFolder.h"

#include <exception>
#include <filesystem>

namespace lumo {

bool ReadCompareSettingsFile(const std::string& path, CLumoCompareSettings& compare)
{
    std::error_code error;
    // The error_code overload does not throw, so a missing file or a folder simply counts as not
    // read.
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    try {
        ArchiveReader ar(path);
        CLumoCompareSettings read;
        read.Read(ar);
        // Assigned only after Read returned, so a throwing read changes nothing.
        compare = read;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool WriteCompareSettingsFile(const std::string& path, const CLumoCompareSettings& compare)
{
    try {
        ArchiveWriter ar;
        compare.Write(ar);
        ReplaceFile(path, ar.Bytes());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool WriteCompareSettings(const CLumoCompareSettings& compare)
{
    std::optional<std::string> path = SettingsPath(kLumoSettingsFile);
    // Without a settings folder nothing is written and the result is false.
    return path && WriteCompareSettingsFile(*path, compare);
}

StartupSettingsReport ReadStartupSettings(ActMode mode, CRAEnvDataEx& environment, CLumoCompareSettings& compare)
{
    StartupSettingsReport report;
    environment.ResetToDefaults();
    environment.BuildColorColumns();
    environment.ResetExtendedDefaults();

    // Reading creates nothing: a file in a folder that does not exist is absent.
    report.compareSettingsPath = SettingsFilePath(kLumoSettingsFile);
    report.compareSettingsRead = ReadCompareSettingsFile(report.compareSettingsPath, compare);
    report.hostSettingsPath = SettingsFilePath(HostEditionSettingsFile(mode), HostEditionFolder(mode));
    report.host = ReadHostSettingsFile(report.hostSettingsPath, environment);
    // Built before the extended defaults and again after both reads, so the last build sees the
    // settings as read.
    environment.BuildColorColumns();
    return report;
}

}  // namespace lumo
