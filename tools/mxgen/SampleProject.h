#pragma once
// A sample workspace: a project with two test environments whose sources
// carry steps of every class and decision steps, modules, a named section
// and a few reports (one of them missing on disk).

#include "mxgen/ProjectBuilder.h"

#include <string>

namespace mxgen {

ProjectBuilder::Output WriteSampleProject(const std::string& folder, int version = 229);

}  // namespace mxgen
