// mxlumo: the analyses of MX-Lumo for scripts and CI.
// Exit status: 0 success, 1 "differs" (diff), 2 error with one line
// "mxlumo: ..." on stderr. SIGINT and SIGTERM cancel the work; the process
// then ends by that signal.

#include "cli/CliFeedback.h"
#include "cli/Command.h"
#include "platform/SettingsFolder.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>

#ifndef LUMO_VERSION
#define LUMO_VERSION "0.1.0"
#endif

namespace {

using lumo::cli::PrintError;

// Printed under the option list of the top-level help.
constexpr const char* kFooter =
    "PROJECT_FILE is the host's project file. Reports are chosen as in MX-Lumo: a test environment "
    "(--env NAME, or --env1/--env2) and a report of its catalogue (--report R, or --report1/--report2), "
    "where R is #N (the N-th report of the catalogue, from 1), a report name or a report folder.\n"
    "--act-mode MODE names the host edition whose settings are read, as MX-Lumo's second parameter does: "
    "EV (the default), desk, or any other text for the standard edition.\n"
    "--format: text (default) or json for every command but report (HTML); csv too for records, analyze, "
    "sequence, compare, diff, filter and coverage; junit for compare. Times in JSON and CSV are time-stamp "
    "units (10 ns).\n"
    "Exit status: 0 success, 1 when diff finds differences, coverage lost steps or a compare --fail-on "
    "condition is met, 2 on an error (one line on stderr).\n"
    "mxlumo COMMAND --help shows a command's options.";

// "Usage: mxlumo COMMAND PROJECT_FILE [OPTIONS]", and each command's own.
class UsageFormatter : public CLI::Formatter {
public:
    // The root gets the generic line. A subcommand shows PROJECT_FILE only when it registered that
    // positional, so settings, which adds only act mode and format, shows "Usage: mxlumo settings
    // [OPTIONS]".
    std::string make_usage(const CLI::App* app, std::string) const override
    {
        if (app->get_parent() == nullptr)
            return "Usage: mxlumo COMMAND PROJECT_FILE [OPTIONS]\n";
        const bool project = app->get_option_no_throw("PROJECT_FILE") != nullptr;
        return "Usage: mxlumo " + app->get_name() + (project ? " PROJECT_FILE" : "") + " [OPTIONS]\n";
    }
};

// The parser's message in the words of the tool.
std::string ParseErrorText(const CLI::ParseError& error)
{
    std::string text = error.what();
    // For a validation error whose text after the first ": " starts with "unknown ", only that
    // tail is kept; any other validation text passes unchanged.
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        // "--format: unknown format 'xml' (...)": the check's own words say enough.
        if (size_t colon = text.find(": "); colon != std::string::npos && text.compare(colon + 2, 8, "unknown ") == 0)
            return text.substr(colon + 2);
        return text;
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        // The option name is the text before the first colon, giving for example "--env needs a
        // value".
        const size_t colon = text.find(':');
        return (colon != std::string::npos ? text.substr(0, colon) : text) + " needs a value";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const size_t colon = text.find(": ");
        // Keeps what follows the first ": " as the offending argument; without one the whole
        // parser text follows "unexpected ".
        return "unexpected " + (colon != std::string::npos ? "argument " + text.substr(colon + 2) : text);
    }
    return text;
}

// Builds a command from each factory just to ask its name, in a linear scan.
bool IsCommand(const std::string& name)
{
    for (const auto& factory : lumo::cli::CommandFactories())
        if (factory()->Name() == name)
            return true;
    return false;
}

// Ends the process the way the cancelling signal would have.
[[noreturn]] void EndByCancelSignal()
{
    // Stdout is flushed so written output is not lost. The default action is restored and the
    // signal raised again, so the parent sees termination by that signal; _Exit(128 + signal) runs
    // only if the raise returns.
    PrintError("cancelled");
    std::cout.flush();
    const int signal = lumo::cli::CancelSignal();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

}  // namespace

int main(int argc, char** argv)
{
    // Nothing the tool does changes the user's settings folder.
    lumo::LeaveSettingsFolderUntouched(true);
    lumo::cli::InstallCancelHandlers();

    CLI::App app{"mxlumo: compare and analyse MX70 test reports"};
    app.formatter(std::make_shared<UsageFormatter>());
    app.footer(kFooter);
    app.set_version_flag("--version", "mxlumo " LUMO_VERSION);
    app.require_subcommand(1);

    // A bare call gets the tool's one-line error and status 2 instead of the parser's message.
    if (argc < 2) {
        PrintError("no command given; try mxlumo --help");
        return 2;
    }
    // A first argument that is empty, or neither an option nor a known command, is rejected.
    // Options such as --help and --version pass on to the parser.
    if (const std::string first = argv[1]; first.empty() || (first[0] != '-' && !IsCommand(first))) {
        PrintError("unknown command '" + first + "'; try mxlumo --help");
        return 2;
    }

    // This vector owns the commands for the whole parse and Run, because each callback keeps a raw
    // pointer into it.
    std::vector<std::unique_ptr<lumo::cli::Command>> commands;
    lumo::cli::Command* chosen = nullptr;
    for (const auto& factory : lumo::cli::CommandFactories()) {
        commands.push_back(factory());
        lumo::cli::Command* command = commands.back().get();
        CLI::App* sub = app.add_subcommand(command->Name(), command->Description());
        command->Configure(*sub);
        // The parser runs this only for the subcommand it matched, which makes that command the
        // chosen one.
        sub->callback([&chosen, command] { chosen = command; });
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Prints the help or version text and returns the parser's status for it.
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        PrintError(ParseErrorText(e));
        return 2;
    }
    try {
        // A parse that chose no command ends with status 2.
        const int status = chosen ? chosen->Run() : 2;
        // Checked even after a successful Run, so a cancelled run ends by its signal rather than
        // by a status.
        if (lumo::cli::CancelSignal() != 0)
            EndByCancelSignal();
        return status;
    } catch (const std::exception& e) {
        // An exception thrown after a cancel counts as the cancellation and is not printed.
        if (lumo::cli::CancelSignal() != 0)
            EndByCancelSignal();
        PrintError(e.what());
        return 2;
    }
}
