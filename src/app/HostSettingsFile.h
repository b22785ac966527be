#pragma once
// Reading the host's settings file into the environment settings. A missing
// or unreadable file, a version the program does not read, or a read that
// breaks off is no error: the defaults stay, fully or partly.

#include <string>

namespace lumo {
class ArchiveReader;
class CRAEnvData;

enum class HostSettingsOutcome {
    Complete,         // read to its end
    VersionNotTaken,  // every setting at its default
    BrokenOff,        // what was read is kept, the rest stays at its default
    Missing,          // no file: every setting as it was
};
const char* HostSettingsOutcomeName(HostSettingsOutcome outcome);

struct HostSettingsRead {
    HostSettingsOutcome outcome = HostSettingsOutcome::Missing;
    std::string error;  // why a read broke off
};

HostSettingsRead ReadHostSettings(ArchiveReader& ar, CRAEnvData& settings);
HostSettingsRead ReadHostSettingsFile(const std::string& path, CRAEnvData& settings);

}  // namespace lumo
