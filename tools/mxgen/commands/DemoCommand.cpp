// mxgen demo DIR: the built-in demo workspace, a controller project with one
// test environment and two recorded runs that differ a little.

#include "mxgen/DemoWorkspace.h"
#include "mxgen/GenCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

namespace mxgen {
namespace {

const GenCommandRegistrar s_demo{GenCommand{
    "demo", "write the demo workspace (a project with two recorded runs) into DIR",
    [](CLI::App& app) -> std::function<int()> {
        auto folder = std::make_shared<std::string>();
        app.add_option("DIR", *folder, "folder to write into")->required();
        return [folder] {
            DemoWorkspace demo = WriteDemoWorkspace(*folder);
            std::cout << demo.projectFile << '\n';
            return 0;
        };
    }}};

}  // namespace
}  // namespace mxgen
