// mxlumo settings: the environment and compare settings as the GUI has them
// after reading its settings at start-up.

#include "app/CRAEnvDataEx.h"
#include "app/SettingsLoader.h"
#include "cli/Command.h"
#include "compare/CLumoCompareSettings.h"
#include "compare/SignificanceSettingsFile.h"
#include "platform/TextFormat.h"
#include "source/FontSizes.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>

namespace lumo::cli {

namespace {

// "#RRGGBB" of a 0x00BBGGRR colour.
std::string ColorText(ColorRef color)
{
    // The channels are written in red, green, blue order, two upper-case hex digits each. A colour
    // with red 255, green 0 and blue 16 gives "#FF0010".
    return FormatText("#%02X%02X%02X", {RedOf(color), GreenOf(color), BlueOf(color)});
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// The host settings path and the name of the read outcome. "error" is added only when the read
// left an error text, so a read without one has just two members.
nlohmann::json HostReadJson(const StartupSettingsReport& report)
{
    nlohmann::json host = {{"path", report.hostSettingsPath},
                           {"read", HostSettingsOutcomeName(report.host.outcome)}};
    if (!report.host.error.empty())
        host["error"] = report.host.error;
    return host;
}

// JSON counterpart of PrintEnvironment. For the core table and the analyzer it gives both the
// stored setting and the on/off state, which come from separate accessors.
nlohmann::json EnvironmentJson(const CRAEnvDataEx& env)
{
    nlohmann::json columns = nlohmann::json::array();
    for (const CRepoWndColorCol& column : env.ColorColumns())
        columns.push_back({{"kind", column.kind},
                           {"width", column.width},
                           {"visible", column.visible},
                           {"title", column.title}});
    nlohmann::json colors = nlohmann::json::array();
    // One entry for each colour type index from 0 to kColorTypeCount - 1, so the array length
    // always equals kColorTypeCount.
    for (int type = 0; type < kColorTypeCount; ++type)
        colors.push_back({{"type", type},
                          {"name", ColorTypeName(type)},
                          {"color", ColorText(env.ColorScheme().ColorOf(type))}});
    return {{"settingsVersion", env.SettingsVersion()},
            {"recordListColumns", columns},
            {"useCoreTable", {{"setting", env.UseCoreTableSetting()}, {"on", env.UseCoreTable()}}},
            {"analyzer", {{"setting", env.AnalyzerSetting()}, {"on", env.AnalyzerOption()}}},
            {"locale", env.Locale()},
            {"sourceView",
             {{"lineNumbers", env.LineNumbers() != 0},
              {"tabSize", env.TabSize()},
              {"fontSizeIndex", env.FontSizeIndex()},
              {"fontPoints", env.FontPoints()},
              {"fontFace", env.FontFace()},
              {"characterSet", env.CharacterSet()}}},
            {"colorScheme", {{"mode", env.ColorScheme().Mode()}, {"colors", colors}}}};
}

// The path and the read flag come from the start-up report, the values from the compare settings
// object. "read": false is what the text form shows as "defaults".
nlohmann::json CompareJson(const CLumoCompareSettings& compare, const StartupSettingsReport& report)
{
    return {{"path", report.compareSettingsPath},
            {"read", report.compareSettingsRead},
            {"markSmall", compare.markSmall},
            {"smallLimit", compare.smallLimit},
            {"smallColor", ColorText(compare.smallColor)},
            {"markLarge", compare.markLarge},
            {"largeLimit", compare.largeLimit},
            {"largeColor", ColorText(compare.largeColor)}};
}

// Text form of the same content as HostReadJson and EnvironmentJson, in sections separated by
// blank lines.
void PrintEnvironment(std::ostream& out, const CRAEnvDataEx& env, const StartupSettingsReport& report)
{
    out << "Host settings file: " << report.hostSettingsPath << " ("
        << HostSettingsOutcomeName(report.host.outcome) << ")\n";
    if (!report.host.error.empty())
        out << "  " << report.host.error << '\n';
    out << "Settings version: " << env.SettingsVersion() << '\n'
        << "Use core table: " << YesNo(env.UseCoreTable()) << " (setting " << env.UseCoreTableSetting() << ")\n"
        << "Analyzer option: " << YesNo(env.AnalyzerOption()) << " (setting " << env.AnalyzerSetting() << ")\n"
        << FormatText("Locale: 0x%04X\n", {env.Locale()});

    // Visible columns are counted before the table so the heading can say, for example, "(5 of 8
    // shown)".
    size_t shown = 0;
    for (const CRepoWndColorCol& column : env.ColorColumns())
        shown += column.visible ? 1 : 0;
    out << "\nRecord list columns (" << shown << " of " << env.ColorColumns().size() << " shown):\n";
    out << FormatText("  %-4s %-5s %-6s %-8s %s\n", {"#", "kind", "width", "visible", "title"});
    // The row number counts from 1 in list order; it is not the column's kind.
    int number = 1;
    for (const CRepoWndColorCol& column : env.ColorColumns())
        out << FormatText("  %-4d %-5d %-6d %-8s %s\n",
                          {number++, column.kind, column.width, YesNo(column.visible), column.title});

    out << "\nSource view:\n"
        << "  line numbers: " << (env.LineNumbers() != 0 ? "on" : "off") << '\n'
        << "  tab size: " << env.TabSize() << '\n'
        << "  font size: index " << env.FontSizeIndex() << " (" << env.FontPoints() << " pt)\n"
        << "  font face: " << (env.FontFace().empty() ? "(default)" : env.FontFace()) << '\n'
        << "  character set: " << static_cast<int>(env.CharacterSet()) << '\n';

    out << "\nColour scheme: mode " << env.ColorScheme().Mode() << '\n';
    for (int type = 0; type < kColorTypeCount; ++type)
        out << FormatText("  %2d %-20s %s\n", {type, ColorTypeName(type), ColorText(env.ColorScheme().ColorOf(type))});
}

void PrintCompare(std::ostream& out, const CLumoCompareSettings& compare, const StartupSettingsReport& report)
{
    out << "\nCompare settings: " << report.compareSettingsPath << " ("
        << (report.compareSettingsRead ? "read" : "defaults") << ")\n"
        << "  mark small: " << YesNo(compare.markSmall) << ", limit " << compare.smallLimit << ", colour "
        << ColorText(compare.smallColor) << '\n'
        << "  mark large: " << YesNo(compare.markLarge) << ", limit " << compare.largeLimit << ", colour "
        << ColorText(compare.largeColor) << '\n';
}

// Significance settings come from their own read (ReadSignificanceSettings), not from the start-up
// report, but use the same path, read and values layout.
nlohmann::json SignificanceJson(const SignificanceSettingsRead& significance)
{
    return {{"path", significance.path},
            {"read", significance.read},
            {"level", significance.settings.level},
            {"minimumEffect", significance.settings.minimumEffect}};
}

void PrintSignificance(std::ostream& out, const SignificanceSettingsRead& significance)
{
    out << "\nSignificance settings: " << significance.path << " (" << (significance.read ? "read" : "defaults")
        << ")\n"
        << "  level: " << significance.settings.level << ", minimum effect (|Cliff's delta|): "
        << significance.settings.minimumEffect << '\n';
}

}  // namespace

// Needs no project file, only the act mode and the format. Run reads the start-up settings into
// fresh objects and prints them once.
class SettingsCommand : public Command {
public:
    std::string Name() const override { return "settings"; }
    std::string Description() const override
    {
        return "show the environment and compare settings as the GUI reads them at start-up";
    }

    void Configure(CLI::App& app) override
    {
        AddActModeOption(app, m_actMode);
        // The last argument is false, where the sequence command passes true. Run handles JSON and
        // treats every other format as text.
        AddFormatOption(app, m_format, false);
    }

    // The act mode text is converted first because ReadStartupSettings needs it to fill
    // environment and compare. It always returns 0; a failure propagates as an exception, which
    // main prints and turns into status 2.
    int Run() override
    {
        CRAEnvDataEx environment;
        CLumoCompareSettings compare;
        const ActMode mode = ActModeFromText(m_actMode);
        const StartupSettingsReport report = ReadStartupSettings(mode, environment, compare);
        const SignificanceSettingsRead significance = ReadSignificanceSettings();
        if (m_format == OutputFormat::Json) {
            nlohmann::json out = {{"actMode", m_actMode},
                                  {"hostSettings", HostReadJson(report)},
                                  {"environment", EnvironmentJson(environment)},
                                  {"compare", CompareJson(compare, report)},
                                  {"significance", SignificanceJson(significance)}};
            std::cout << out.dump(2) << '\n';
        } else {
            std::cout << "Act mode: " << m_actMode << '\n';
            PrintEnvironment(std::cout, environment, report);
            PrintCompare(std::cout, compare, report);
            PrintSignificance(std::cout, significance);
        }
        return 0;
    }

private:
    // The default matches the one the help footer names for --act-mode.
    std::string m_actMode = "EV";
    OutputFormat m_format = OutputFormat::Text;
};

LUMO_REGISTER_COMMAND(SettingsCommand)

}  // namespace lumo::cli
