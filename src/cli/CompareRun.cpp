/*
 * Holds the table of comparison modes and runs one mode on two opened reports. Each mode has a
 * list mode number and three function pointers. prepare runs the reports' analyses, statistics
 * gives each side's summary figures, and measurements gives each side's table of individual times.
 * RunComparison calls them in that order and applies the options' limits over the stored compare
 * settings. It runs the significance test only when options.test is set.
 */
#include "cli/CompareRun.h"

#include "analysis/CFuncPeriodData.h"
#include "app/SequenceFunctionStatistics.h"
#include "cli/CliFeedback.h"
#include "cli/ReportSelection.h"
#include "compare/CAnalysisFunctionStatistics.h"

#include <memory>
#include <stdexcept>

namespace lumo::cli {
namespace {

void RunFunctionAnalyses(OpenedReports& opened)
{
    opened.RunFunctionAnalyses();
}

const IFunctionStatistics& FunctionAnalysisStatistics(OpenedReports&, int)
{
    // One shared instance serves both sides, and the side argument is ignored.
    static const CAnalysisFunctionStatistics statistics;
    return statistics;
}

void RunSequenceAnalyses(OpenedReports& opened)
{
    opened.RunSequenceAnalyses();
}

// The net times of the calls in each report's sequence table.
const IFunctionStatistics& SequenceStatistics(OpenedReports& opened, int side)
{
    // Keeps one slot per side (side & 1) and rebuilds it from that report's sequence table on each
    // call. A returned reference stays valid only until the next call for the same side.
    static std::unique_ptr<SequenceFunctionStatistics> statistics[2];
    statistics[side & 1] = std::make_unique<SequenceFunctionStatistics>(opened.Report(side).SequenceTable());
    return *statistics[side & 1];
}

CFuncPeriodData& ExecutionTimes(OpenedReports& opened, int side)
{
    return opened.Report(side).FunctionTable(FuncTable::FunctionExecTime);
}

CFuncPeriodData& Periods(OpenedReports& opened, int side)
{
    return opened.Report(side).FunctionTable(FuncTable::FunctionPeriod);
}

CFuncPeriodData& NetTimes(OpenedReports& opened, int side)
{
    return opened.Report(side).SequenceTable();
}

constexpr int kPeriodListMode = 2;

const CompareMode kModes[] = {
    {"exec", CFuncCompareList::kExecutionTimeMode, "Execution times", "", RunFunctionAnalyses,
     FunctionAnalysisStatistics, ExecutionTimes},
    {"period", kPeriodListMode, "Periods", "", RunFunctionAnalyses, FunctionAnalysisStatistics, Periods},
    // Net times are times: the rows are graded as in the execution-time
    // mode, but they say what they are.
    {"sequence", CFuncCompareList::kExecutionTimeMode, "Net times of the calls",
     "Net time: avg %s, min %s, max %s (%s calls)", RunSequenceAnalyses, SequenceStatistics, NetTimes},
};

// The stored significance settings (read at start-up, as the GUI reads
// them), with what the options override.
SignificanceSettings SettingsFor(OpenedReports& opened, const CompareOptions& options)
{
    // Starts from the stored significance settings and replaces only the values the command line
    // gave.
    SignificanceSettings settings = opened.App().Significance();
    if (options.level)
        settings.level = *options.level;
    if (options.minimumEffect)
        settings.minimumEffect = *options.minimumEffect;
    return settings;
}

}  // namespace

std::vector<std::string> CompareModeNames()
{
    std::vector<std::string> names;
    for (const CompareMode& mode : kModes)
        names.push_back(mode.name);
    return names;
}

const CompareMode* FindCompareMode(const std::string& name)
{
    for (const CompareMode& mode : kModes)
        if (name == mode.name)
            return &mode;
    return nullptr;
}

const char* GradeName(CFuncCompareListData::Grade grade)
{
    switch (grade) {
    case CFuncCompareListData::Grade::kLarge: return "large";
    case CFuncCompareListData::Grade::kSmall: return "small";
    default: return nullptr;
    }
}

void RunComparison(OpenedReports& opened, const CompareMode& mode, const CompareOptions& options,
                   ComparisonResult& result)
{
    // Runs the mode's analyses before the list is filled and the statistics and measurement tables
    // are read.
    mode.prepare(opened);
    CLumoCompareSettings settings = opened.App().CompareSettings();
    // A given limit turns marking on with that limit. An absent one keeps the stored flag and
    // limit.
    if (options.small) {
        settings.markSmall = true;
        settings.smallLimit = *options.small;
    }
    if (options.large) {
        settings.markLarge = true;
        settings.largeLimit = *options.large;
    }
    if (!result.list.Fill(&opened.Report(0).Project(), &opened.Report(1).Project()))
        throw std::runtime_error("the function comparison list could not be filled");
    // Side 0 is report #1 and side 1 is report #2. For sequence mode each call builds a fresh
    // statistics object for its side.
    result.list.Evaluate(mode.listMode, mode.statistics(opened, 0), mode.statistics(opened, 1), settings,
                         kProgramTimeUnit);
    // Recorded before the early return, so ComparisonResult::Significance gives null for an
    // untested result.
    result.tested = options.test;
    if (!options.test)
        return;
    // A local progress reporter that lives only for the duration of the test evaluation.
    CliProgress progress;
    if (!result.significance.Evaluate(result.list, mode.listMode, mode.measurements(opened, 0),
                                      mode.measurements(opened, 1), SettingsFor(opened, options), &progress))
        throw std::runtime_error("the measurements could not be tested");
}

}  // namespace lumo::cli
