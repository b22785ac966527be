#include "cli/Command.h"

#include <CLI/CLI.hpp>
#include <map>

namespace lumo::cli {

std::vector<CommandFactory>& CommandFactories()
{
    static std::vector<CommandFactory> factories;
    return factories;
}

void AddFormatOption(CLI::App& app, OutputFormat& format, bool withCsv)
{
    std::map<std::string, OutputFormat> formats{{"text", OutputFormat::Text}, {"json", OutputFormat::Json}};
    if (withCsv)
        formats.emplace("csv", OutputFormat::Csv);
    app.add_option("--format", format, "output format")
        ->transform(CLI::CheckedTransformer(formats, CLI::ignore_case))
        ->default_str("text");
}

std::string CsvField(const std::string& text)
{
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

}  // namespace lumo::cli
