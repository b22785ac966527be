// mxlumo info: the project, its test environments and, for each environment
// whose folder exists, its sources and the reports of its catalogue that
// are still on disk.

#include "cli/Command.h"
#include "platform/Exceptions.h"
#include "platform/HostPath.h"
#include "platform/TextFormat.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectPaths.h"
#include "report/CRAReportMgr.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>

namespace lumo::cli {

namespace {

struct SourceInfo {
    std::string path;
    uint32_t key = 0;
    size_t functions = 0;
    size_t steps = 0;
};

struct ReportInfo {
    std::string name;
    std::string path;
    std::string date;
    std::string comment;
};

struct EnvironmentInfo {
    std::string name;
    std::string folder;
    bool folderExists = false;
    std::vector<SourceInfo> sources;
    std::vector<ReportInfo> reports;
    std::vector<std::string> problems;
};

// A stored path as this machine sees it, or as stored when it does not map.
std::string Shown(const std::string& stored)
{
    std::string local = LocalPath(stored);
    return local.empty() ? stored : local;
}

void CollectSources(const CRAProject& startup, EnvironmentInfo& info)
{
    CRAProject report;
    EnvLoadResult result = LoadReportProject(startup, info.folder, info.name, report);
    if (!result.Ok()) {
        info.problems.push_back(result.message);
        return;
    }
    const CRATestEnv& env = *report.FirstTestEnv();
    const CRAProfile* profile = env.FirstProfile();
    for (const auto& source : env.Sources()) {
        SourceInfo s;
        s.path = source->StoredPath();
        s.key = source->Key().Value();
        for (const CRAFuncProp* function : source->Functions())
            s.functions += function != nullptr ? 1 : 0;
        if (const CRAProfile::StepList* steps = profile->StepsOfSource(source->Key()))
            s.steps = steps->size();
        info.sources.push_back(std::move(s));
    }
}

// The catalogue as the report selection shows it: relocated, without the
// reports whose folders are gone.
void CollectReports(EnvironmentInfo& info)
{
    CRAReportMgr catalogue;
    try {
        std::vector<CatalogueRow> rows = catalogue.OpenForSelection(info.folder, info.name);
        for (size_t i = 0; i < rows.size() && i < catalogue.Count(); ++i)
            info.reports.push_back({rows[i].name, Shown(catalogue.Entry(i).path), rows[i].date, rows[i].comment});
    } catch (const std::exception& e) {
        info.problems.push_back(e.what());
    }
}

std::vector<EnvironmentInfo> CollectEnvironments(const CRAProject& project)
{
    std::vector<EnvironmentInfo> environments;
    const CRAProfileMgr& list = project.EnvironmentList();
    for (size_t i = 0; i < list.Count(); ++i) {
        EnvironmentInfo info;
        info.name = list.NameAt(int64_t(i));
        info.folder = list.FolderAt(int64_t(i));
        info.folderExists = HostPathIsFolder(info.folder);
        if (info.folderExists) {
            CollectSources(project, info);
            CollectReports(info);
        }
        environments.push_back(std::move(info));
    }
    return environments;
}

nlohmann::ordered_json ToJson(const CRAProject& project, const std::vector<EnvironmentInfo>& environments)
{
    nlohmann::ordered_json envs = nlohmann::ordered_json::array();
    for (const EnvironmentInfo& env : environments) {
        nlohmann::ordered_json sources = nlohmann::ordered_json::array();
        for (const SourceInfo& s : env.sources)
            sources.push_back({{"path", s.path}, {"key", s.key}, {"functions", s.functions}, {"steps", s.steps}});
        nlohmann::ordered_json reports = nlohmann::ordered_json::array();
        for (const ReportInfo& r : env.reports)
            reports.push_back({{"name", r.name}, {"path", r.path}, {"date", r.date}, {"comment", r.comment}});
        nlohmann::ordered_json entry = {{"name", env.name}, {"folder", Shown(env.folder)}, {"sources", sources},
                                {"reports", reports}};
        if (!env.folderExists)
            entry["missing"] = true;
        if (!env.problems.empty())
            entry["errors"] = env.problems;
        envs.push_back(std::move(entry));
    }
    return {{"project", {{"version", project.FileVersion()}, {"kindTag", project.KindTag()}}},
            {"environments", envs}};
}

void PrintText(std::ostream& out, const std::string& path, const CRAProject& project,
               const std::vector<EnvironmentInfo>& environments)
{
    out << "Project " << path << " (version " << project.FileVersion() << ", kind tag " << project.KindTag()
        << ")\n";
    for (const EnvironmentInfo& env : environments) {
        out << "Environment " << env.name << ": " << Shown(env.folder)
            << (env.folderExists ? "" : " (folder missing)") << "\n";
        for (const SourceInfo& s : env.sources)
            out << FormatText("  source %s  key 0x%08X  functions %u  steps %u\n",
                              {s.path, s.key, unsigned(s.functions), unsigned(s.steps)});
        for (const ReportInfo& r : env.reports)
            out << "  report " << r.name << "  " << r.date << "  " << r.comment << "  (" << r.path << ")\n";
        for (const std::string& problem : env.problems)
            out << "  error: " << problem << "\n";
    }
}

class InfoCommand : public Command {
public:
    std::string Name() const override { return "info"; }
    std::string Description() const override { return "the project and its test environments"; }

    void Configure(CLI::App& app) override
    {
        app.add_option("PROJECT_FILE", m_projectFile, "project file")->required();
        AddFormatOption(app, m_format, false);
    }

    int Run() override
    {
        CRAProject project;
        ReadProjectFile(m_projectFile, project);
        std::vector<EnvironmentInfo> environments = CollectEnvironments(project);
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
