// mxgen scale DIR --records N [--format F] [--diff-rate R]: a workspace with
// a large generated report (and a second one that differs in about R of its
// records), for benchmarks.

#include "mxgen/GenCommand.h"
#include "mxgen/ScaleWorkspace.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

namespace mxgen {
namespace {

// The folder is kept apart from the report options, which go unchanged to WriteScaleWorkspace.
struct ScaleGenOptions {
    std::string folder;
    ScaleOptions report;
};

const GenCommandRegistrar s_scale{GenCommand{
    "scale", "write a workspace with a large generated report into DIR",
    [](CLI::App& app) -> std::function<int()> {
        // The options live in a shared_ptr because CLI11 writes parsed values into its fields
        // after this function returns; the returned callback keeps them alive.
        auto options = std::make_shared<ScaleGenOptions>();
        app.add_option("DIR", options->folder, "folder to write into")->required();
        app.add_option("--records", options->report.records, "records of the report")->required();
        // default_str only sets the default shown in help, so when --format is not given the value
        // stays whatever ScaleOptions holds.
        app.add_option("--format", options->report.formatType, "format type 1 to 5")
            ->check(CLI::Range(1, 5))
            ->default_str("4");
        // The range check is inclusive, so both 0 and 1 are accepted.
        app.add_option("--diff-rate", options->report.diffRate,
                       "write a second report that differs in this fraction of records")
            ->check(CLI::Range(0.0, 1.0));
        app.add_option("--records-per-file", options->report.recordsPerFile, "records per data file")
            ->check(CLI::PositiveNumber);
        app.add_option("--seed", options->report.seed, "seed of the generator");
        return [options] {
            ScaleWorkspace workspace = WriteScaleWorkspace(options->folder, options->report);
            std::cout << workspace.projectFile << '\n';
            for (const std::string& report : workspace.reportFolders)
                std::cout << report << '\n';
            // Paths go to stdout, one per line, and the summary goes to stderr, so stdout holds
            // only paths.
            std::cerr << workspace.report.records << " records in " << workspace.report.files << " data file(s)";
            // The differing count is printed only when a second report folder was written.
            if (workspace.reportFolders.size() > 1)
                std::cerr << ", " << workspace.report.changedRecords << " differing";
            std::cerr << '\n';
            return 0;
        };
    }}};

}  // namespace
}  // namespace mxgen
