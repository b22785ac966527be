#pragma once
// A whole workspace around a scale report: the project file, one test
// environment ("Scale") with its environment file, catalogue and source
// copies whose functions and steps match the generated records, and the
// report folder "Run1" (with a derived folder "Run2" when a diff rate is
// given). The records stream to disk; nothing holds the report in memory.

#include "mxgen/ScaleReport.h"

#include <string>
#include <vector>

namespace mxgen {

struct ScaleWorkspace {
    std::string projectFile;
    std::string environmentFolder;
    std::vector<std::string> reportFolders;
    ScaleResult report;
};

ScaleWorkspace WriteScaleWorkspace(const std::string& folder, const ScaleOptions& options);

// A report the catalogue of a scale workspace lists.
struct ScaleCatalogueEntry {
    std::string name;
    std::string comment;
};

// The project part of a scale workspace alone: the project file and the
// environment "Scale" (environment file, source copies, a catalogue of the
// reports, whose folders are not written). Returns the project file.
std::string WriteScaleProject(const std::string& folder, const ScaleOptions& options,
                              const std::vector<ScaleCatalogueEntry>& reports);

}  // namespace mxgen
