/*
 * Builds a function's summary from its steps after analysis. The FuncIn step gives the pass count
 * and period figures. The FuncOut steps' execution-time records, kept only where the partner is a
 * FuncIn step of the same function, give the execution-time figures. SummarizeFunctions walks the
 * environment's sources and the profile's functions of each source.
 */
#include "analysis/FunctionSummary.h"

#include "analysis/PeriodSummary.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepProp.h"
#include "project/CRATestEnv.h"
#include "project/StepFlags.h"

#include <algorithm>

namespace lumo {
namespace {

std::string FileNameOf(const std::string& path)
{
    // Either separator counts, so "C:\src/a.c" gives "a.c".
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CRAStepProp* EntryStepOf(const CRAFuncProp& function)
{
    // Only steps that are full CRAStepProp objects are considered; the first one flagged FuncIn
    // wins.
    for (CRAStepSimple* step : function.Steps())
        if (auto* prop = dynamic_cast<CRAStepProp*>(step); prop != nullptr && (prop->FlagWord() & StepFlags::kFuncEntry))
            return prop;
    return nullptr;
}

std::vector<CRAStepProp*> ExitStepsOf(const CRAFuncProp& function)
{
    std::vector<CRAStepProp*> exits;
    for (CRAStepSimple* step : function.Steps())
        if (auto* prop = dynamic_cast<CRAStepProp*>(step); prop != nullptr && (prop->FlagWord() & StepFlags::kFuncExit))
            exits.push_back(prop);
    return exits;
}

FunctionSummary SummarizeFunction(const CRAFuncProp& function)
{
    FunctionSummary summary;
    summary.function = &function;
    summary.name = function.ShownName();
    // A function without a source keeps an empty source name.
    if (const CRASourceProp* source = function.Source())
        summary.source = FileNameOf(source->StoredPath());
    // Without a FuncIn step, passes and period stay zero.
    if (const CRAStepProp* entry = EntryStepOf(function)) {
        summary.passes = entry->PassCounter();
        const StepAnalysisResults& results = entry->Analysis();
        PeriodSummary periods = SummarizePeriods(
            {results.periodCount, results.periodSum, results.periodMinimum, results.periodMaximum}, -1);
        summary.period = {periods.count, periods.minimum, periods.maximum, periods.average};
    }
    int64_t sum = 0;
    MeasurementFigures& exec = summary.exec;
    for (const CRAStepProp* exit : ExitStepsOf(function)) {
        const auto& partners = exit->ExecTimePartners();
        // Records and partners pair up by position, up to the shorter of the two lists.
        for (size_t i = 0; i < partners.size() && i < exit->ExecTimeRecords().size(); ++i) {
            const CRAStepExecTime& figures = exit->ExecTimeRecords()[i];
            const CRAStepProp* partner = partners[i];
            // Records with no measurement (value2 <= 0) are skipped, as are those whose partner is
            // not a FuncIn step or belongs to another function.
            if (figures.value2 <= 0 || !(partner->FlagWord() & StepFlags::kFuncEntry) ||
                partner->Function() != &function)
                continue;
            // The first kept record sets minimum and maximum; later ones only narrow or widen
            // them.
            exec.minimum = exec.count == 0 ? figures.value4 : std::min(exec.minimum, figures.value4);
            exec.maximum = exec.count == 0 ? figures.value3 : std::max(exec.maximum, figures.value3);
            exec.count += uint64_t(figures.value2);
            sum += figures.value1;
        }
    }
    // The average is truncated toward zero, for example sum 10 over count 4 gives 2, and it stays
    // 0 when nothing was kept.
    if (exec.count > 0)
        exec.average = sum / int64_t(exec.count);
    return summary;
}

std::vector<FunctionSummary> SummarizeFunctions(const CRATestEnv& env, const CRAProfile& profile)
{
    std::vector<FunctionSummary> summaries;
    // Sources for which the profile has no function list add nothing.
    for (const auto& source : env.Sources())
        if (const CRAProfile::FunctionList* functions = profile.FunctionsOfSource(source->Key()))
            for (const auto& function : *functions)
                summaries.push_back(SummarizeFunction(*function));
    return summaries;
}

}  // namespace lumo
