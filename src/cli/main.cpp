// mxlumo: the analyses of MX-Lumo for scripts and CI.
// Exit status: 0 success, 1 "differs" (diff), 2 error with a message on stderr.

#include "cli/Command.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#ifndef LUMO_VERSION
#define LUMO_VERSION "0.1.0"
#endif

int main(int argc, char** argv)
{
    CLI::App app{"mxlumo: compare and analyse MX70 test reports"};
    app.set_version_flag("--version", "mxlumo " LUMO_VERSION);
    app.require_subcommand(1);

    std::vector<std::unique_ptr<lumo::cli::Command>> commands;
    lumo::cli::Command* chosen = nullptr;
    for (const auto& factory : lumo::cli::CommandFactories()) {
        commands.push_back(factory());
        lumo::cli::Command* command = commands.back().get();
        CLI::App* sub = app.add_subcommand(command->Name(), command->Description());
        command->Configure(*sub);
        sub->callback([&chosen, command] { chosen = command; });
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int status = app.exit(e);
        return status == 0 ? 0 : 2;
    }
    try {
        return chosen ? chosen->Run() : 2;
    } catch (const std::exception& e) {
        std::cerr << "mxlumo: " << e.what() << '\n';
        return 2;
    }
}
