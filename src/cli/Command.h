#pragma once
// A command of the mxlumo tool. Each command lives in its own file and
// registers itself with LUMO_REGISTER_COMMAND.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
class Validator;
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

// Adds "--format" with the formats the command supports; another word is
// refused with "unknown format 'xml' (text, csv, json)".
void AddFormatOption(CLI::App& app, OutputFormat& format, bool withCsv);

// Adds "--act-mode MODE" (default EV): the host edition whose settings are
// read, as MX-Lumo's second parameter names it.
void AddActModeOption(CLI::App& app, std::string& actMode);

// A check that takes only one of the words; another is refused with
// "unknown <what> 'x' (a, b, c)".
CLI::Validator OneOf(const std::string& what, const std::vector<std::string>& words);
// A check that takes only a whole number from lowest to highest, written in
// digits (no sign, no blanks); another text is refused naming the range.
CLI::Validator WholeNumber(int64_t lowest, int64_t highest);
// A check that takes only a number from lowest to highest.
CLI::Validator NumberBetween(double lowest, double highest);

// A CSV field: quoted, with doubled quotes, only when it holds a comma, a
// quote or a line break.
std::string CsvField(const std::string& text);
// A CSV line of the fields, ended by a line break.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace lumo::cli

#define LUMO_REGISTER_COMMAND(Class) \
    static const ::lumo::cli::CommandRegistrar s_register##Class{[] { return std::make_unique<Class>(); }};
