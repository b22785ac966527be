#pragma once
// What a project's test environments hold, as the report selection and the
// command-line tool list them: each environment of the environment list
// with, when its folder exists, its sources (read from its environment
// file) and the reports of its catalogue that are still on disk.

#include "project/ProjectIds.h"

#include <string>
#include <vector>

namespace lumo {

class CRAProject;

struct SourceSummary {
    std::string path;  // as stored
    SourceKey key;
    size_t functions = 0;  // resolved entries of the source's function list
    size_t steps = 0;      // steps of the source in the first profile
};

struct ReportSummary {
    std::string name;  // the report folder's name
    std::string path;  // the report folder after relocation
    std::string date;  // first time, "%Y-%m-%d %H:%M:%S" local time
    std::string comment;
};

struct EnvironmentSummary {
    std::string name;
    std::string folder;
    bool folderExists = false;
    std::vector<SourceSummary> sources;
    std::vector<ReportSummary> reports;
    // Why the environment file or the catalogue could not be read.
    std::vector<std::string> errors;
};

std::vector<EnvironmentSummary> SummarizeEnvironments(const CRAProject& startup);

}  // namespace lumo
