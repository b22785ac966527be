// mxlumo info: the project, its test environments and, for each environment
// whose folder exists, its sources and the reports of its catalogue that
// are still on disk.

#include "cli/Command.h"
#include "platform/HostPath.h"
#include "platform/TextFormat.h"
#include "project/CRAProject.h"
#include "project/EnvironmentSummary.h"
#include "project/ProjectFileReader.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>

namespace lumo::cli {

namespace {

using Json = nlohmann::ordered_json;

// A stored path as this machine sees it, or as stored when it does not map.
std::string Shown(const std::string& stored)
{
    // LocalPath gives an empty string when the stored path does not map to this machine; in that
    // case the stored text is shown unchanged.
    std::string local = LocalPath(stored);
    return local.empty() ? stored : local;
}

// Builds the JSON form: the project's version and kind tag, then one object per environment with
// its sources and reports. The "missing" and "errors" keys are added only when they apply, so a
// reader must treat their absence as a present folder and no errors.
Json ToJson(const CRAProject& project, const std::vector<EnvironmentSummary>& environments)
{
    Json envs = Json::array();
    for (const EnvironmentSummary& env : environments) {
        Json sources = Json::array();
        for (const SourceSummary& s : env.sources)
            sources.push_back(
                {{"path", s.path}, {"key", s.key.Value()}, {"functions", s.functions}, {"steps", s.steps}});
        Json reports = Json::array();
        for (const ReportSummary& r : env.reports)
            reports.push_back({{"name", r.name}, {"path", Shown(r.path)}, {"date", r.date}, {"comment", r.comment}});
        Json entry = {{"name", env.name}, {"folder", Shown(env.folder)}, {"sources", sources}, {"reports", reports}};
        if (!env.folderExists)
            entry["missing"] = true;
        if (!env.errors.empty())
            entry["errors"] = env.errors;
        envs.push_back(std::move(entry));
    }
    return {{"project", {{"version", project.FileVersion()}, {"kindTag", project.KindTag()}}},
            {"environments", envs}};
}

// Gives the same data as the JSON form, one line per item and indented under its environment, with
// the environment's errors listed last.
void PrintText(std::ostream& out, const std::string& path, const CRAProject& project,
               const std::vector<EnvironmentSummary>& environments)
{
    out << "Project " << path << " (version " << project.FileVersion() << ", kind tag " << project.KindTag()
        << ")\n";
    for (const EnvironmentSummary& env : environments) {
        out << "Environment " << env.name << ": " << Shown(env.folder)
            << (env.folderExists ? "" : " (folder missing)") << "\n";
        for (const SourceSummary& s : env.sources)
            out << FormatText("  source %s  key 0x%08X  functions %u  steps %u\n",
                              {s.path, s.key.Value(), unsigned(s.functions), unsigned(s.steps)});
        for (const ReportSummary& r : env.reports)
            out << "  report " << r.name << "  " << r.date << "  " << r.comment << "  (" << Shown(r.path) << ")\n";
        for (const std::string& error : env.errors)
            out << "  error: " << error << "\n";
    }
}

class InfoCommand : public Command {
public:
    std::string Name() const override { return "info"; }
    std::string Description() const override { return "the project and its test environments"; }

    void Configure(CLI::App& app) override
    {
        // The project file is a required positional argument, so CLI11 rejects a call without it
        // before Run is reached.
        app.add_option("PROJECT_FILE", m_projectFile, "the host's project file")->required();
        AddFormatOption(app, m_format, false);
    }

    int Run() override
    {
        // The project is read first, then each environment is summarized, and only then is either
        // form printed; reaching the end always returns 0.
        CRAProject project;
        ReadProjectFile(m_projectFile, project);
        std::vector<EnvironmentSummary> environments = SummarizeEnvironments(project);
        if (m_format == OutputFormat::Json)
            std::cout << ToJson(project, environments).dump(2) << '\n';
        else
            PrintText(std::cout, m_projectFile, project, environments);
        return 0;
    }

private:
    std::string m_projectFile;
    OutputFormat m_format = OutputFormat::Text;
};

}  // namespace

LUMO_REGISTER_COMMAND(InfoCommand)

}  // namespace lumo::cli
