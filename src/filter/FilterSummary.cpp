/*
 * Builds the header or tooltip text for one view-filter condition. FilterSummaryText sends time,
 * mark types, performance, inputs and the two fixed-text kinds to their own builders, and every
 * other kind in range to ListSummary. ListSummary writes each item followed by ";". WithMode then
 * appends the include or exclude text, but only when the list is not empty. Display strings come
 * from ResText and ResFormat by resource number, and the two-argument overload takes the analog
 * calibration from the filter's project.
 */
#include "filter/FilterSummary.h"

#include "project/CRARepViewFilter.h"
#include "platform/ResourceTexts.h"
#include "platform/TextFormat.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "project/records/CAnalogConfigData.h"
#include "report/RecordText.h"

#include <cstdio>
#include <ctime>

namespace lumo {
namespace {

// Resource numbers for ResText and ResFormat; kMaxFunctionNames caps how many function names the
// functions list writes before adding "...".
constexpr int kTextInclude = 21033;
constexpr int kTextExclude = 21034;
constexpr int kTextAll = 21058;
constexpr int kTextPerformance = 21231;
constexpr int kTextTimeFrom = 21248;
constexpr int kTextTimeFromTo = 21249;
constexpr int kTextTimeTo = 21250;
constexpr int kTextCalendarEnd = 21252;
constexpr int kTextCalendarStart = 21279;
constexpr int kTextFunctionGroup = 21374;
constexpr int kTextModuleGroup = 21388;
constexpr int kTextNotSet = 21807;
constexpr int kTextCondition11 = 20541;
constexpr int kTextHideSpecial = 20542;
constexpr size_t kMaxFunctionNames = 100;

std::string ModeText(const CRARepViewFilter& filter, int kind)
{
    // Mode 1 gives the include text and every other mode the exclude text, matching Rejects in the
    // record check, where mode 1 hides what is not found.
    return ResText(filter.Mode(kind) == 1 ? kTextInclude : kTextExclude);
}

// "items" followed by the mode text when there are any.
std::string WithMode(const CRARepViewFilter& filter, int kind, std::string items)
{
    // An empty item list stays empty, so an unused condition shows no bare mode word.
    return items.empty() ? items : items + ModeText(filter, kind);
}

std::string FileNameOf(const std::string& path)
{
    // Both separator kinds are searched, so "C:\\src/a.c" gives "a.c"; a path with neither comes
    // back whole.
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    // Every item gets a trailing ";", the last one too, so {"a","b"} gives "a;b;" and an empty
    // list gives "".
    for (const std::string& item : items)
        text += item + ";";
    return text;
}

std::string StepKindEntryText(uint32_t entry)
{
    // The low 16 bits hold the entry kind. When they equal kDecisionKindEntry, the high 16 bits
    // carry the decision kind, so a high half of 4 reads "Decision(for)".
    if ((entry & 0xFFFF) == kDecisionKindEntry)
        return DecisionKindText(static_cast<int32_t>(entry >> 16));
    return StepKindText(static_cast<uint16_t>(entry & 0xFFFF));
}

// A time condition bound in its own unit: ns, us, ms or s.
std::pair<uint64_t, std::string> InUnit(uint64_t ns, int32_t unit)
{
    // Integer division truncates: 2500000 ns with unit 2 gives 2 ms. Any unit other than 1..3
    // stays in nanoseconds.
    switch (unit) {
    case 1: return {ns / 1000, "us"};
    case 2: return {ns / 1000000, "ms"};
    case 3: return {ns / 1000000000, "s"};
    default: return {ns, "ns"};
    }
}

std::string CalendarText(int64_t seconds)
{
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    // If localtime_r fails or strftime does not fit, the result is an empty string rather than a
    // garbled date.
    if (localtime_r(&t, &local) == nullptr)
        return std::string();
    char text[64];
    return std::strftime(text, sizeof text, "%y-%m-%d %H:%M:%S", &local) > 0 ? std::string(text) : std::string();
}

std::string TimeSummary(const CRARepViewFilter& filter)
{
    const FilterTimeRange& time = filter.Time();
    std::string text;
    // A timeKind of 1 uses the calendar bounds in seconds; any other value uses the nanosecond
    // start and end. Both bounds open reads as "All" plus the mode.
    if (time.timeKind == 1) {
        if (time.calendarStartOpen && time.calendarEndOpen)
            return ResText(kTextAll) + ModeText(filter, kFilterTime);
        // Each closed calendar bound is added with its own label, start before end.
        if (!time.calendarStartOpen)
            text += CalendarText(time.calendarStart) + ResText(kTextCalendarStart);
        if (!time.calendarEndOpen)
            text += CalendarText(time.calendarEnd) + ResText(kTextCalendarEnd);
        return text + ModeText(filter, kFilterTime);
    }
    if (time.startOpen && time.endOpen)
        return ResText(kTextAll) + ModeText(filter, kFilterTime);
    const auto [start, startUnit] = InUnit(time.start, time.startUnit);
    const auto [end, endUnit] = InUnit(time.end, time.endUnit);
    // An open end reads as a "from" text and an open start as a "to" text. Both open already
    // returned above.
    if (time.endOpen)
        text = ResFormat(kTextTimeFrom, {start, startUnit});
    else if (time.startOpen)
        text = ResFormat(kTextTimeTo, {end, endUnit});
    else
        text = ResFormat(kTextTimeFromTo, {start, startUnit, end, endUnit});
    return text + ModeText(filter, kFilterTime);
}

std::string AnalogRangeText(const char* channel, const CAnalogConfigData::Group& config, uint8_t low, uint8_t high)
{
    char text[96];
    // A calibrated channel converts with values[1] and a divisor of values[2] times values[3] over
    // 1000. For example, 50 and 100 give a divisor of 5, so 250 mV reads as 50 mA.
    if (config.enabled != 0) {
        // A calibrated channel measures a current: millivolts over the shunt.
        const double divisor = double(config.values[2]) * double(config.values[3]) / 1000.0;
        auto milliamperes = [&](uint8_t raw) {
            // A zero divisor shows 0 mA rather than dividing by zero.
            return divisor != 0.0 ? AnalogMillivolts(config.values[1], raw) / divisor : 0.0;
        };
        std::snprintf(text, sizeof text, "%s:%.3f..%.3fmA;", channel, milliamperes(low), milliamperes(high));
    } else {
        // An uncalibrated channel converts with values[0], and the millivolts are truncated to
        // int.
        const int lowMv = static_cast<int>(AnalogMillivolts(config.values[0], low));
        const int highMv = static_cast<int>(AnalogMillivolts(config.values[0], high));
        std::snprintf(text, sizeof text, "%s:%d..%dmV;", channel, lowMv, highMv);
    }
    return text;
}

std::string InputsSummary(const CRARepViewFilter& filter, const CAnalogConfigData* analog)
{
    const FilterInputs& in = filter.Inputs();
    std::string text;
    // Digital inputs 1..4 sit at bits 4..7 of both the mask and the level word. Input 2 reads bit
    // 5 and prints, for example, "L-Ch2:1;".
    for (int input = 1; input <= 4; ++input) {
        const int bit = 3 + input;
        if ((in.digitalMask >> bit & 1) != 0)
            text += FormatText("L-Ch%d:%d;", {input, (in.digitalLevels >> bit) & 1});
    }
    // The raw analog bytes can only be shown with a configuration to convert them. Without one,
    // only the digital inputs appear, still followed by the mode.
    if (analog != nullptr) {
        if (in.analog1On)
            text += AnalogRangeText("A-Ch1", analog->groups[0], in.analog1Low, in.analog1High);
        if (in.analog2On)
            text += AnalogRangeText("A-Ch2", analog->groups[1], in.analog2Low, in.analog2High);
    }
    return WithMode(filter, kFilterInputs, text);
}

std::string ObjectListNames(const std::vector<FilterObject>& objects)
{
    std::string modules;
    std::string functions;
    for (const FilterObject& object : objects) {
        // Objects are sorted by dynamic type into modules and functions, and objects of any other
        // type are skipped. The module group is written first whatever the list order, each group
        // after its label.
        if (const auto* module = dynamic_cast<const CRAModuleProp*>(object.object))
            modules += module->Name() + ";";
        else if (const auto* function = dynamic_cast<const CRAFuncProp*>(object.object))
            functions += function->Name() + ";";
    }
    std::string text;
    if (!modules.empty())
        text += FormatText("<%s>", {ResText(kTextModuleGroup)}) + modules;
    if (!functions.empty())
        text += FormatText("<%s>", {ResText(kTextFunctionGroup)}) + functions;
    return text;
}

std::string ObjectKindText(uint32_t kind)
{
    switch (kind) {
    case 1: return ResText(20517);
    case 2: return ResText(20513);
    case 3: return ResText(20514);
    case 4: return ResText(20516);
    default: return ResText(20515);
    }
}

std::string ListSummary(const CRARepViewFilter& filter, int kind)
{
    std::string text;
    switch (kind) {
    case kFilterSources:
        for (const CRASourceProp* source : filter.Sources())
            if (source != nullptr)
                text += FileNameOf(source->StoredPath()) + ";";
        break;
    case kFilterFunctions: {
        const auto& functions = filter.Functions();
        // At most kMaxFunctionNames names are written, then "..." when more exist; null entries
        // still use up a place in the cap.
        for (size_t i = 0; i < functions.size() && i < kMaxFunctionNames; ++i)
            if (functions[i] != nullptr)
                text += functions[i]->ShownName() + ";";
        if (functions.size() > kMaxFunctionNames)
            text += "...";
        break;
    }
    case kFilterStepKinds:
        for (uint32_t entry : filter.StepKinds())
            text += StepKindEntryText(entry) + ";";
        break;
    case kFilterModules:
        for (const CRAModuleProp* module : filter.Modules())
            if (module != nullptr)
                text += module->Name() + ";";
        break;
    case kFilterModuleNames: text = Joined(filter.ModuleNames()); break;
    case kFilterMarkTexts: text = Joined(filter.MarkTexts()); break;
    case kFilterSteps:
        // Each step prints as file::function::text. A step without a function or source leaves
        // those fields empty, as in "::f::x;".
        for (const CRAStepSimple* step : filter.Steps()) {
            if (step == nullptr)
                continue;
            const CRAFuncProp* function = step->Function();
            const CRASourceProp* source = function != nullptr ? function->Source() : nullptr;
            text += FormatText("%s::%s::%s;", {source != nullptr ? FileNameOf(source->StoredPath()) : std::string(),
                                               function != nullptr ? function->Name() : std::string(),
                                               step->DisplayText()});
        }
        break;
    case kFilterMemberships:
        for (const CRAModuleProp* module : filter.Memberships())
            if (module != nullptr)
                text += module->Name() + ";";
        break;
    case kFilterObjectA:
    case kFilterObjectC:
    case kFilterObjectD: text = ObjectListNames(filter.Objects(kind)); break;
    case kFilterObjectB:
    case kFilterObjectE:
    // For these kinds the stored name texts come before the names of the chosen objects.
    case kFilterObjectF: text = Joined(filter.ObjectNames(kind)) + ObjectListNames(filter.Objects(kind)); break;
    case kFilterObjectKinds:
        for (uint32_t number : filter.ObjectKinds())
            text += ObjectKindText(number) + ";";
        break;
    case kFilterCores: {
        const auto& mask = filter.CoreMask();
        // Cores 0..63 are spread over 32-bit words, so core 37 is bit 5 of word 1. Words beyond
        // the mask's size count as unset.
        for (int core = 0; core < 64; ++core) {
            const size_t word = static_cast<size_t>(core / 32);
            if (word < mask.size() && (mask[word] >> (core % 32) & 1) != 0)
                text += FormatText("Core %d;", {core});
        }
        break;
    }
    case kFilterContextNumbers:
        for (uint32_t number : filter.ContextNumbers())
            text += FormatText("%u;", {number});
        break;
    case kFilterContextNames: text = Joined(filter.ContextNames()); break;
    default: break;
    }
    return WithMode(filter, kind, text);
}

std::string MarkTypesSummary(const CRARepViewFilter& filter)
{
    const auto& types = filter.MarkTypes();
    // All three types chosen reads as "All" plus the mode; otherwise the chosen types are listed
    // by number, 1 to 3.
    if (types[0] != 0 && types[1] != 0 && types[2] != 0)
        return ResText(kTextAll) + ModeText(filter, kFilterMarkTypes);
    std::string text;
    for (int type = 1; type <= 3; ++type)
        if (types[static_cast<size_t>(type - 1)] != 0)
            text += FormatText("Type %d;", {type});
    return WithMode(filter, kFilterMarkTypes, text);
}

std::string PerformanceSummary(const CRARepViewFilter& filter)
{
    const int32_t low = filter.PerformanceLow();
    const int32_t high = filter.PerformanceHigh();
    const std::string text = ResFormat(kTextPerformance, {low, high});
    // Mode 0 always shows the range with the exclude text. Any other mode shows the include text
    // only when the range differs from 0..100; the full range gives the not-set text.
    if (filter.Mode(kFilterPerformance) == 0)
        return text + ResText(kTextExclude);
    if (low != 0 || high != 100)
        return text + ResText(kTextInclude);
    return ResText(kTextNotSet);
}

}  // namespace

std::string DecisionKindText(int32_t decisionKind)
{
    switch (decisionKind) {
    case 2: return "Decision(if)";
    case 4: return "Decision(for)";
    case 6: return "Decision(do)";
    case 7: return "Decision(while)";
    default: return "Decision";
    }
}

std::string FilterSummaryText(const CRARepViewFilter& filter, int kind, const CAnalogConfigData* analog)
{
    switch (kind) {
    // Condition 11 and hide-special give a fixed text whatever their settings.
    case kFilterTime: return TimeSummary(filter);
    case kFilterMarkTypes: return MarkTypesSummary(filter);
    case kFilterPerformance: return PerformanceSummary(filter);
    case kFilterCondition11: return ResText(kTextCondition11);
    case kFilterInputs: return InputsSummary(filter, analog);
    case kFilterHideSpecial: return ResText(kTextHideSpecial);
    default: break;
    }
    // List kinds outside kFirstKind..kLastKind give an empty text, not a mode word.
    if (kind < CRARepViewFilter::kFirstKind || kind > CRARepViewFilter::kLastKind)
        return std::string();
    return ListSummary(filter, kind);
}

std::string FilterSummaryText(const CRARepViewFilter& filter, int kind)
{
    // A filter without a project passes no configuration, so analog ranges are left out of the
    // inputs summary.
    const CRAProject* project = filter.Project();
    return FilterSummaryText(filter, kind, project != nullptr ? &project->AnalogConfig() : nullptr);
}

}  // namespace lumo
