// mxgen project DIR: a sample project with two test environments, their
// sources, steps of every class, modules and reports.

#include "mxgen/GenCommand.h"
#include "mxgen/SampleProject.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

namespace mxgen {
namespace {

struct ProjectGenOptions {
    std::string folder;
    int version = 229;
};

const GenCommandRegistrar s_project{GenCommand{
    "project", "write a sample project with two test environments into DIR",
    [](CLI::App& app) -> std::function<int()> {
        auto options = std::make_shared<ProjectGenOptions>();
        app.add_option("DIR", options->folder, "folder to write into")->required();
        app.add_option("--version", options->version, "project file version (189 to 229)")
            ->check(CLI::Range(189, 229))
            ->default_str("229");
        return [options] {
            ProjectBuilder::Output out = WriteSampleProject(options->folder, options->version);
            std::cout << out.projectFile << '\n';
            return 0;
        };
    }}};

}  // namespace
}  // namespace mxgen
