#pragma once
// A command of the mxlumo tool. Each command lives in its own file and
// registers itself with LUMO_REGISTER_COMMAND.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace lumo::cli {

enum class OutputFormat { Text, Csv, Json };

class Command {
public:
    virtual ~Command() = default;
    virtual std::string Name() const = 0;
    virtual std::string Description() const = 0;
    // Adds the command's own options to its subcommand.
    virtual void Configure(CLI::App& app) = 0;
    // Runs after parsing; returns the exit status. Errors are thrown and
    // reported by main with status 2.
    virtual int Run() = 0;
};

using CommandFactory = std::function<std::unique_ptr<Command>()>;
std::vector<CommandFactory>& CommandFactories();

struct CommandRegistrar {
    explicit CommandRegistrar(CommandFactory factory) { CommandFactories().push_back(std::move(factory)); }
};

// Adds "--format" with the formats the command supports.
void AddFormatOption(CLI::App& app, OutputFormat& format, bool withCsv);

// A CSV field: quoted, with doubled quotes, only when it holds a comma, a
// quote or a line break.
std::string CsvField(const std::string& text);

}  // namespace lumo::cli

#define LUMO_REGISTER_COMMAND(Class) \
    static const ::lumo::cli::CommandRegistrar s_register##Class{[] { return std::make_unique<Class>(); }};
