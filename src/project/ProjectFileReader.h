#pragma once
// Reading the project file into a project, and a report's own project: a
// copy of the start-up project completed with one test environment read from
// its environment file.

#include <string>

namespace lumo {

class ArchiveReader;
class CRAProject;

// Fills the project from the archive (the archive's file name gives the
// project folder). Throws ArchiveException, UserException or
// InvalidArgumentException; the project is then half filled, so callers use
// ReadProjectFile.
void ReadProject(CRAProject& project, ArchiveReader& ar, const std::string& projectFilePath);

// Reads the project file. On failure the project is reset and the exception
// (of the same type) carries one message that names the file.
void ReadProjectFile(const std::string& path, CRAProject& project);

// The environment file extension of a project kind tag.
std::string EnvironmentFileExtension(const std::string& kindTag);
// folder\name + the extension of the kind tag.
std::string EnvironmentFilePath(const std::string& envFolder, const std::string& envName, const std::string& kindTag);

// Result codes of loading a report's project.
enum class EnvLoadCode : int {
    kOk = 0,
    kReadFailed = 1,     // the environment file could not be read
    kNoTestEnv = 101,    // the project has no test environment
    kNoProfile = 102,    // the environment has no profile
};

struct EnvLoadResult {
    EnvLoadCode code = EnvLoadCode::kOk;
    std::string message;  // names the environment file; empty on success
    bool Ok() const { return code == EnvLoadCode::kOk; }
};

// Reads an environment file from the archive into a new test environment of
// the (prepared) report project and builds the first profile's test point
// table. On failure the project is reset and the message names the file.
EnvLoadResult ReadEnvironmentArchive(ArchiveReader& ar, const std::string& envFolder, CRAProject& reportProject);

// Prepares the report's project from the start-up project, reads the
// environment file envFolder\envName.<ext> into a new test environment and
// builds the first profile's test point table. On failure the report's
// project is reset.
EnvLoadResult LoadReportProject(const CRAProject& startup, const std::string& envFolder, const std::string& envName,
                                CRAProject& reportProject);

}  // namespace lumo
