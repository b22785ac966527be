// mxgen: writes workspaces (project, environments, reports, settings) for the
// demo, the tests and the benchmarks.

#include "mxgen/GenCommand.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

// Adds each registered GenCommand as a subcommand. During parsing, the chosen subcommand's
// callback stores its runner in run, and main calls it after a successful parse. Parse errors give
// 2, though help exits 0. A missing runner or a thrown exception also gives 2.
int main(int argc, char** argv)
{
    CLI::App app{"mxgen: writes MX-Lumo workspaces"};
    app.require_subcommand(1);
    std::function<int()> run;
    for (const mxgen::GenCommand& command : mxgen::GenCommands()) {
        CLI::App* sub = app.add_subcommand(command.name, command.description);
        auto runner = command.setup(*sub);
        sub->callback([&run, runner] { run = runner; });
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    try {
        return run ? run() : 2;
    } catch (const std::exception& e) {
        std::cerr << "mxgen: " << e.what() << '\n';
        return 2;
    }
}
