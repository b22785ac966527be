/*
 * Reads the host's settings through ArchiveReader and turns every outcome, thrown errors included,
 * into a HostSettingsOutcome with the error text, so callers never get an exception from these
 * functions.
 */
#include "app/HostSettingsFile.h"

#include "app/CRAEnvData.h"
#include "platform/ArchiveReader.h"

#include <exception>
#include <filesystem>

namespace lumo {

const char* HostSettingsOutcomeName(HostSettingsOutcome outcome)
{
    switch (outcome) {
    case HostSettingsOutcome::Complete: return "complete";
    case HostSettingsOutcome::VersionNotTaken: return "version not read";
    case HostSettingsOutcome::BrokenOff: return "broken off";
    case HostSettingsOutcome::Missing: return "missing";
    }
    return "unknown";
}

HostSettingsRead ReadHostSettings(ArchiveReader& ar, CRAEnvData& settings)
{
    try {
        return {settings.Read(ar) ? HostSettingsOutcome::Complete : HostSettingsOutcome::VersionNotTaken, {}};
    } catch (const std::exception& e) {
        // Archive, user and file errors alike: the file is the host's, and a
        // damaged one only costs the program the host's choices.
        return {HostSettingsOutcome::BrokenOff, e.what()};
    }
}

HostSettingsRead ReadHostSettingsFile(const std::string& path, CRAEnvData& settings)
{
    std::error_code error;
    // The error_code overload does not throw: a folder, a missing path and a failed check all
    // count as Missing.
    if (!std::filesystem::is_regular_file(path, error))
        return {HostSettingsOutcome::Missing, {}};
    try {
        // A reader that cannot open throws before Read runs, so the settings stay untouched.
        ArchiveReader ar(path);
        return ReadHostSettings(ar, settings);
    } catch (const std::exception& e) {
        return {HostSettingsOutcome::BrokenOff, e.what()};
    }
}

}  // namespace lumo
