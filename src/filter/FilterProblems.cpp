/*
 * Checks a view filter kind by kind: FindFilterProblems walks every kind number from kFirstKind to
 * kLastKind and skips the switched-off ones. It runs the value checks of the time, performance,
 * inputs and cores kinds, then the shared empty-list warning for show-only kinds. All checks
 * append to one vector, which FirstBlockingProblem scans for callers that need a yes or no.
 */
#include "filter/FilterProblems.h"

#include "project/CRARepViewFilter.h"

#include <string>

namespace lumo {
namespace {

constexpr int kPercentMax = 100;

void Add(std::vector<FilterProblem>& problems, int kind, bool blocking, std::string text)
{
    problems.push_back({kind, blocking, std::move(text)});
}

void CheckTime(const CRARepViewFilter& filter, std::vector<FilterProblem>& problems)
{
    const FilterTimeRange& t = filter.Time();
    // An unknown kind ends the time check at once, because the later tests read the fields of one
    // kind or the other.
    if (t.timeKind != 0 && t.timeKind != 1) {
        Add(problems, kFilterTime, true, "Time range: unknown time kind " + std::to_string(t.timeKind) + ".");
        return;
    }
    // The start unit is tested first, and only the first bad unit is reported.
    for (int32_t unit : {t.startUnit, t.endUnit})
        if (unit < 0 || unit > 3) {
            Add(problems, kFilterTime, true, "Time range: unknown time unit " + std::to_string(unit) + ".");
            return;
        }
    // Bounds are compared only when both are closed, so a range with one open side is never out of
    // order.
    if (t.timeKind == 0 && !t.startOpen && !t.endOpen && t.start > t.end)
        Add(problems, kFilterTime, true, "Time range: the start lies after the end.");
    if (t.timeKind == 1 && !t.calendarStartOpen && !t.calendarEndOpen && t.calendarStart > t.calendarEnd)
        Add(problems, kFilterTime, true, "Time range: the start date lies after the end date.");
    // The order test and the negative-date test are independent, so one calendar range can give
    // two problems.
    if (t.timeKind == 1 && ((!t.calendarStartOpen && t.calendarStart < 0) || (!t.calendarEndOpen && t.calendarEnd < 0)))
        Add(problems, kFilterTime, true, "Time range: a date before 1970.");
    // The open bounds are taken from the kind in use, so a calendar range with both dates open
    // warns even when the relative bounds are closed.
    const bool allOpen = t.timeKind == 0 ? t.startOpen && t.endOpen : t.calendarStartOpen && t.calendarEndOpen;
    if (allOpen && filter.Mode(kFilterTime) == 0)
        Add(problems, kFilterTime, false, "Time range: both bounds are open, so \"outside\" hides every record.");
}

void CheckPerformance(const CRARepViewFilter& filter, std::vector<FilterProblem>& problems)
{
    const int32_t low = filter.PerformanceLow();
    const int32_t high = filter.PerformanceHigh();
    // The range is tested first, so the order is judged only between valid percentages: low 80
    // with high 20 gives the order problem, while low -5 gives only the range one.
    if (low < 0 || high < 0 || low > kPercentMax || high > kPercentMax)
        Add(problems, kFilterPerformance, true, "Performance load: the percentages must lie within 0 to 100.");
    else if (low > high)
        Add(problems, kFilterPerformance, true, "Performance load: the low percentage lies above the high one.");
}

void CheckInputs(const CRARepViewFilter& filter, std::vector<FilterProblem>& problems)
{
    const FilterInputs& in = filter.Inputs();
    // Only the upper four bits of the mask and of the levels may be set; mask 0x30 passes, 0x31 is
    // refused.
    if ((in.digitalMask & 0x0F) != 0 || (in.digitalLevels & 0x0F) != 0)
        Add(problems, kFilterInputs, true, "Inputs: only digital inputs 1 to 4 can be watched.");
    if (in.analog1On && in.analog1Low > in.analog1High)
        Add(problems, kFilterInputs, true, "Inputs: the analog 1 range starts above its end.");
    if (in.analog2On && in.analog2Low > in.analog2High)
        Add(problems, kFilterInputs, true, "Inputs: the analog 2 range starts above its end.");
    if (in.digitalMask == 0 && !in.analog1On && !in.analog2On)
        Add(problems, kFilterInputs, false, "Inputs: no input is watched.");
}

void CheckCores(const CRARepViewFilter& filter, std::vector<FilterProblem>& problems)
{
    const auto& mask = filter.CoreMask();
    // Words 0 and 1 hold cores 0 to 63 at 32 bits each; core 64 would be bit 0 of word 2.
    for (size_t word = 2; word < mask.size(); ++word)
        if (mask[word] != 0) {
            Add(problems, kFilterCores, true, "Cores: only cores 0 to 63 can be chosen.");
            return;
        }
}

// A "show only" list condition with nothing chosen hides every record.
bool ListIsEmpty(const CRARepViewFilter& filter, int kind)
{
    switch (kind) {
    case kFilterSources: return filter.Sources().empty();
    case kFilterFunctions: return filter.Functions().empty();
    case kFilterStepKinds: return filter.StepKinds().empty();
    case kFilterModules: return filter.Modules().empty();
    case kFilterModuleNames: return filter.ModuleNames().empty();
    case kFilterMarkTexts: return filter.MarkTexts().empty();
    // The three mark-type flags count as empty only when all three are 0.
    case kFilterMarkTypes: return filter.MarkTypes() == std::array<int32_t, 3>{0, 0, 0};
    case kFilterSteps: return filter.Steps().empty();
    case kFilterMemberships: return filter.Memberships().empty();
    case kFilterCores: {
        bool any = false;
        for (uint32_t word : filter.CoreMask())
            any = any || word != 0;
        return !any;
    }
    case kFilterContextNumbers: return filter.ContextNumbers().empty();
    case kFilterContextNames: return filter.ContextNames().empty();
    default: return false;
    }
}

}  // namespace

std::vector<FilterProblem> FindFilterProblems(const CRARepViewFilter& filter)
{
    std::vector<FilterProblem> problems;
    for (int kind = CRARepViewFilter::kFirstKind; kind <= CRARepViewFilter::kLastKind; ++kind) {
        if (!filter.IsOn(kind))
            continue;
        switch (kind) {
        case kFilterTime: CheckTime(filter, problems); break;
        case kFilterPerformance: CheckPerformance(filter, problems); break;
        case kFilterInputs: CheckInputs(filter, problems); break;
        case kFilterCores: CheckCores(filter, problems); break;
        default: break;
        }
        // Mode 1 is show only; a kind outside ListIsEmpty's switch never gets this warning.
        if (filter.Mode(kind) == 1 && ListIsEmpty(filter, kind))
            Add(problems, kind, false, "Nothing is chosen, so this condition hides every record it tests.");
    }
    return problems;
}

std::string FirstBlockingProblem(const CRARepViewFilter& filter)
{
    // The whole check runs, warnings included, and the first blocking text in kind order is
    // returned.
    for (const FilterProblem& problem : FindFilterProblems(filter))
        if (problem.blocking)
            return problem.text;
    return {};
}

}  // namespace lumo
