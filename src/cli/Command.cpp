/*
 * Shared helpers for commands: a registry of command factories filled by static registrars, the
 * --act-mode and --format options, CLI11 validators for option texts, and CSV quoting. Each
 * validator returns an empty string to accept and a message to refuse. OneOf also rewrites the
 * accepted text to its matched word, so later code compares against those exact forms.
 */
#include "cli/Command.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>

namespace lumo::cli {

namespace {

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : ", ") + word;
    return text;
}

}  // namespace

std::vector<CommandFactory>& CommandFactories()
{
    // A function-local static is built on first call, so registrars running in other files' static
    // initialisers can push into it whatever the initialisation order.
    static std::vector<CommandFactory> factories;
    return factories;
}

void AddActModeOption(CLI::App& app, std::string& actMode)
{
    app.add_option("--act-mode", actMode,
                   "the host edition whose settings are read: EV (MX70EV), desk (MX-Desk) or any other "
                   "text for the standard edition (MX70)")
        ->type_name("MODE")
        ->default_str("EV");
}

CLI::Validator OneOf(const std::string& what, const std::vector<std::string>& words)
{
    return CLI::Validator(
        [what, words](std::string& text) -> std::string {
            for (const std::string& word : words) {
                // Compares the lower-cased input, so words must be given in lower case. "JSON"
                // matches "json" and is rewritten to it.
                if (CLI::detail::to_lower(text) == word) {
                    text = word;
                    return {};
                }
            }
            return "unknown " + what + " '" + text + "' (" + Joined(words) + ")";
        },
        "");
}

CLI::Validator WholeNumber(int64_t lowest, int64_t highest)
{
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            int64_t value = 0;
            // from_chars alone would accept a leading minus. This digit check refuses signs,
            // blanks and empty text, so "-3" fails even when lowest is negative.
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            // A digit string too long for int64_t gives result_out_of_range and is refused rather
            // than wrapped.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (digits && error == std::errc() && end == text.data() + text.size() && value >= lowest &&
                value <= highest)
                return {};
            return "'" + text + "' is no whole number from " + std::to_string(lowest) + " to " +
                   std::to_string(highest);
        },
        "");
}

CLI::Validator NumberBetween(double lowest, double highest)
{
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            double value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // isfinite refuses "inf" and "nan", which from_chars parses as doubles.
            if (!text.empty() && error == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
                value >= lowest && value <= highest)
                return {};
            return "'" + text + "' is no number from " + CLI::detail::to_string(lowest) + " to " +
                   CLI::detail::to_string(highest);
        },
        "");
}

void AddFormatOption(CLI::App& app, OutputFormat& format, bool withCsv)
{
    std::vector<std::string> names{"text", "csv", "json"};
    // Removes "csv", at index 1, when the command has no CSV output.
    if (!withCsv)
        names.erase(names.begin() + 1);
    app.add_option_function<std::string>(
           "--format",
           [&format](const std::string& name) {
               format = name == "json" ? OutputFormat::Json : name == "csv" ? OutputFormat::Csv : OutputFormat::Text;
           },
           "output format: " + Joined(names))
        ->type_name(withCsv ? "text|csv|json" : "text|json")
        ->check(OneOf("format", names))
        ->default_str("text");
}

std::string CsvField(const std::string& text)
{
    // Plain text is returned unchanged. Otherwise the field is wrapped in quotes and each quote is
    // doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + CsvField(fields[i]);
    return line + "\n";
}

}  // namespace lumo::cli
