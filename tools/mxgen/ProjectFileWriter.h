#pragma once
// Writes the project file (any version from 171; older versions up to the
// body that readers refuse) and the environment file (stamp 10000 + version).

#include "mxgen/ProjectModel.h"

#include <string>

namespace lumo {
class ArchiveWriter;
}

namespace mxgen {

void WriteProject(lumo::ArchiveWriter& ar, const GenProject& project);
void WriteProjectFile(const std::string& path, const GenProject& project);

void WriteEnvironment(lumo::ArchiveWriter& ar, const GenEnvironment& env, int version);
void WriteEnvironmentFile(const std::string& path, const GenEnvironment& env, int version);

}  // namespace mxgen
