/*
 * Builds one summary per entry of the startup project's environment list. For each existing folder
 * it loads the environment into a throwaway project to count sources, functions and steps, and it
 * opens the catalogue to list reports. Failures are collected as text in the summary and do not
 * end the run.
 */
#include "project/EnvironmentSummary.h"

#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectPaths.h"
#include "project/CRAReportMgr.h"

namespace lumo {

namespace {

void SummarizeSources(const CRAProject& startup, EnvironmentSummary& summary)
{
    CRAProject report;
    // A failed load leaves the source list empty and records the reason.
    EnvLoadResult result = LoadReportProject(startup, summary.folder, summary.name, report);
    if (!result.Ok()) {
        summary.errors.push_back(result.message);
        return;
    }
    const CRATestEnv& env = *report.FirstTestEnv();
    const CRAProfile& profile = *env.FirstProfile();
    for (const auto& source : env.Sources()) {
        SourceSummary s;
        s.path = source->StoredPath();
        s.key = source->Key();
        for (const CRAFuncProp* function : source->Functions())
            s.functions += function != nullptr ? 1 : 0;
        // The step count stays 0 when the first profile has no step list for the key.
        if (const CRAProfile::StepList* steps = profile.StepsOfSource(source->Key()))
            s.steps = steps->size();
        summary.sources.push_back(std::move(s));
    }
}

// Relocated, without the reports whose folders are gone.
void SummarizeReports(EnvironmentSummary& summary)
{
    CRAReportMgr catalogue;
    try {
        std::vector<CatalogueRow> rows = catalogue.OpenForSelection(summary.folder, summary.name);
        // Rows and catalogue entries pair by index, up to the shorter of the two.
        for (size_t i = 0; i < rows.size() && i < catalogue.Count(); ++i)
            summary.reports.push_back({rows[i].name, catalogue.Entry(i).path, rows[i].date, rows[i].comment});
    } catch (const std::exception& e) {
        // A catalogue error is kept with this environment, so later environments are still
        // summarized.
        summary.errors.push_back(e.what());
    }
}

}  // namespace

std::vector<EnvironmentSummary> SummarizeEnvironments(const CRAProject& startup)
{
    std::vector<EnvironmentSummary> environments;
    const CRAProfileMgr& list = startup.EnvironmentList();
    for (size_t i = 0; i < list.Count(); ++i) {
        EnvironmentSummary summary;
        summary.name = list.NameAt(int64_t(i));
        summary.folder = list.FolderAt(int64_t(i));
        // A missing folder gives a summary with only the name and folder, and no errors.
        summary.folderExists = HostPathIsFolder(summary.folder);
        if (summary.folderExists) {
            SummarizeSources(startup, summary);
            SummarizeReports(summary);
        }
        environments.push_back(std::move(summary));
    }
    return environments;
}

}  // namespace lumo
