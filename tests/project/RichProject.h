#pragma once
// A small project with every step class, decision steps, modules, sections,
// reports and two environments, built with the mxgen builder.

#include "mxgen/ProjectBuilder.h"

#include <string>

namespace lumo::test {

struct RichProjectFiles {
    std::string projectFile;
    std::string envFolder;  // of "envA"
    std::string envFile;
};

// Writes the project at the given version into folder.
RichProjectFiles WriteRichProject(const std::string& folder, int version);

}  // namespace lumo::test
