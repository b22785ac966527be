// mxlumo filter: the view filter stored beside a test environment (its
// ".lumo.settings"), condition by condition: switch, mode, items and the
// summary text the record lists show.

#include "cli/FilterCommand.h"

#include "app/CLumoReport.h"
#include "app/CLumoReportPair.h"
#include "cli/CliFeedback.h"
#include "cli/Command.h"
#include "cli/FilterJson.h"
#include "project/CRARepViewFilter.h"
#include "filter/FilterSummary.h"
#include "filter/ViewFilterHook.h"
#include "platform/TextFormat.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProfileMgr.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectPaths.h"
#include "report/CMXReportDataMgr.h"
#include "project/NewerFileFlag.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace lumo::cli {

namespace {

using Json = nlohmann::ordered_json;

// Indexed by condition kind in Run, so the list needs an entry for every kind up to kLastKind.
// Entry 0 is empty.
constexpr const char* kConditionNames[] = {
    "",               "source files",    "functions",     "step kinds",       "time range",
    "modules",        "module names",    "mark texts",    "mark types",       "steps",
    "performance",    "condition 11",    "inputs",        "module memberships", "object attribute A",
    "object attribute B", "object attribute C", "object attribute D", "object attribute E",
    "object attribute F", "object kinds", "hide special steps", "cores", "context numbers", "context names"};

// Any value outside the four listed statuses falls through to an empty text.
const char* StatusText(FilterSettingsStatus status)
{
    switch (status) {
    case FilterSettingsStatus::kNoFilter: return "no filter";
    case FilterSettingsStatus::kRead: return "read";
    case FilterSettingsStatus::kMissing: return "missing";
    case FilterSettingsStatus::kDamaged: return "damaged";
    }
    return "";
}

// Null pointers become JSON null instead of being dropped, so the list keeps its length and order.
// Among FilterJson's readers, only the memberships list takes null back.
template <typename T, typename Name>
Json Names(const std::vector<T*>& items, Name name)
{
    Json list = Json::array();
    for (const T* item : items)
        list.push_back(item != nullptr ? Json(name(*item)) : Json());
    return list;
}

// An open bound is written as null. FilterJson's Bound reads null back as open.
Json Bound(bool open, auto value) { return open ? Json() : Json(value); }

// A module object becomes {"module": name} and a function object becomes {"function": name};
// objects of any other type are skipped. For kinds B, E and F the list is wrapped together with
// the filter's names, the shape FilterJson's Reader expects back.
Json ObjectItems(const CRARepViewFilter& filter, int kind)
{
    Json objects = Json::array();
    for (const FilterObject& object : filter.Objects(kind)) {
        if (const auto* module = dynamic_cast<const CRAModuleProp*>(object.object))
            objects.push_back({{"module", module->Name()}});
        else if (const auto* function = dynamic_cast<const CRAFuncProp*>(object.object))
            objects.push_back({{"function", function->ShownName()}});
    }
    if (kind == kFilterObjectB || kind == kFilterObjectE || kind == kFilterObjectF)
        return {{"objects", objects}, {"names", filter.ObjectNames(kind)}};
    return objects;
}

// The chosen items of a condition in their own shape.
Json Items(const CRARepViewFilter& filter, int kind)
{
    // Kinds with no case here print an empty list. FilterJson treats condition 11 and condition 21
    // as carrying no items.
    switch (kind) {
    case kFilterSources: return Names(filter.Sources(), [](const CRASourceProp& s) { return s.StoredPath(); });
    case kFilterFunctions: return Names(filter.Functions(), [](const CRAFuncProp& f) { return f.ShownName(); });
    case kFilterStepKinds: return filter.StepKinds();
    case kFilterTime: {
        const FilterTimeRange& t = filter.Time();
        return {{"timeKind", t.timeKind},
                {"start", Bound(t.startOpen, t.start)},
                {"end", Bound(t.endOpen, t.end)},
                {"calendarStart", Bound(t.calendarStartOpen, t.calendarStart)},
                {"calendarEnd", Bound(t.calendarEndOpen, t.calendarEnd)}};
    }
    case kFilterModules: return Names(filter.Modules(), [](const CRAModuleProp& m) { return m.Name(); });
    case kFilterModuleNames: return filter.ModuleNames();
    case kFilterMarkTexts: return filter.MarkTexts();
    // Mark types are stored as three flags and printed as type numbers 1 to 3. Example: flags
    // {0,1,1} print [2,3].
    case kFilterMarkTypes: {
        Json types = Json::array();
        for (int type = 1; type <= 3; ++type)
            if (filter.MarkTypes()[size_t(type - 1)] != 0)
                types.push_back(type);
        return types;
    }
    // A step is written as source path, function name and step text joined by "::". A missing
    // function or source leaves that part empty. This part uses Name(), not ShownName().
    case kFilterSteps:
        return Names(filter.Steps(), [](const CRAStepSimple& step) {
            const CRAFuncProp* function = step.Function();
            const CRASourceProp* source = function != nullptr ? function->Source() : nullptr;
            return (source ? source->StoredPath() : std::string()) + "::" + (function ? function->Name() : "") +
                   "::" + step.DisplayText();
        });
    case kFilterPerformance: return {{"low", filter.PerformanceLow()}, {"high", filter.PerformanceHigh()}};
    case kFilterInputs: {
        const FilterInputs& in = filter.Inputs();
        return {{"digitalMask", in.digitalMask},
                {"digitalLevels", in.digitalLevels},
                {"analog1", {{"on", in.analog1On}, {"low", in.analog1Low}, {"high", in.analog1High}}},
                {"analog2", {{"on", in.analog2On}, {"low", in.analog2Low}, {"high", in.analog2High}}}};
    }
    case kFilterMemberships: return Names(filter.Memberships(), [](const CRAModuleProp& m) { return m.Name(); });
    case kFilterObjectA: case kFilterObjectB: case kFilterObjectC:
    case kFilterObjectD: case kFilterObjectE: case kFilterObjectF: return ObjectItems(filter, kind);
    case kFilterObjectKinds: return filter.ObjectKinds();
    // Bit core%32 of word core/32 marks a core. Example: bit 3 of word 1 gives core 35. The loop
    // covers 32 cores per word in the mask.
    case kFilterCores: {
        Json cores = Json::array();
        const auto& mask = filter.CoreMask();
        for (size_t core = 0; core < 32 * mask.size(); ++core)
            if ((mask[core / 32] >> (core % 32) & 1) != 0)
                cores.push_back(core);
        return cores;
    }
    case kFilterContextNumbers: return filter.ContextNumbers();
    case kFilterContextNames: return filter.ContextNames();
    default: return Json::array();
    }
}

// An environment matches on its listed name or on the title of its folder. The first match wins,
// and -1 means there is none.
int FindEnvironment(const CRAProject& project, const std::string& name)
{
    const CRAProfileMgr& list = project.EnvironmentList();
    for (size_t i = 0; i < list.Count(); ++i)
        if (list.NameAt(int64_t(i)) == name || FileTitle(list.FolderAt(int64_t(i))) == name)
            return int(i);
    return -1;
}

class FilterCommand : public Command {
public:
    std::string Name() const override { return "filter"; }
    std::string Description() const override { return "the view filter stored for a test environment"; }

    // PROJECT_FILE and --env are required, and --clear cannot be combined with --set-from.
    void Configure(CLI::App& app) override
    {
        app.add_option("PROJECT_FILE", m_projectFile, "the host's project file")->required();
        app.add_option("--env", m_environment, "test environment name")->required();
        AddFormatOption(app, m_format, true);
        auto* setFrom = app.add_option("--set-from", m_setFrom,
                                       "store the filter given as JSON (the form --format json prints)");
        app.add_flag("--clear", m_clear, "store a filter with every condition cleared")->excludes(setFrom);
    }

    // Run reads the project file, finds the environment, loads its report and reads the filter
    // settings. The newer-file flag is cleared before that read, so "newerFile" reflects only what
    // is set from here on.
    int Run() override
    {
        CRAProject startup;
        ReadProjectFile(m_projectFile, startup);
        const int index = FindEnvironment(startup, m_environment);
        if (index < 0)
            throw std::runtime_error("unknown test environment \"" + m_environment + "\"");
        const std::string folder = startup.EnvironmentList().FolderAt(index);
        CLumoReport report;
        ReportChoice choice;
        choice.environmentName = FileTitle(folder);
        report.SetChoice(choice);
        report.SetEnvironmentFolder(folder);
        if (report.Load(startup) != kReportOk)
            throw std::runtime_error(report.ErrorText());
        ClearNewerFileFlag();
        FilterSettingsStatus status = report.ReadFilterSettings();
        // With --clear, m_setFrom is empty, so StoreFilterFromJson stores the cleared filter.
        // Reading the settings again makes the output and status describe the stored file rather
        // than the state before.
        if (!m_setFrom.empty() || m_clear) {
            StoreFilterFromJson(report, m_setFrom);
            status = report.ReadFilterSettings();  // shows what was stored
        }
        const CRARepViewFilter* filter = report.ViewFilter();
        if (filter == nullptr)
            throw std::runtime_error("the test environment has no profile to carry a view filter");

        // One entry is written per kind from kFirstKind to kLastKind. anyOn is taken from IsOn(0),
        // the same test ShowReportFiltered uses to decide whether to filter.
        Json conditions = Json::array();
        for (int kind = CRARepViewFilter::kFirstKind; kind <= CRARepViewFilter::kLastKind; ++kind)
            conditions.push_back({{"kind", kind},
                                  {"name", kConditionNames[kind]},
                                  {"on", filter->IsOn(kind)},
                                  {"mode", filter->Mode(kind)},
                                  {"items", Items(*filter, kind)},
                                  {"summary", FilterSummaryText(*filter, kind)}});
        Json out = {{"environment", report.EnvironmentName()},
                    {"settingsFile", report.FilterSettingsPath()},
                    {"status", StatusText(status)}};
        if (!report.FilterSettingsError().empty())
            out["error"] = report.FilterSettingsError();
        if (NewerFileFlag())
            out["newerFile"] = true;
        out["anyOn"] = filter->IsOn(0);
        out["conditions"] = conditions;

        // The text and CSV printers read back from this JSON object, so all three formats show the
        // same values. After a successful run the status is always 0.
        if (m_format == OutputFormat::Json)
            std::cout << out.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        else if (m_format == OutputFormat::Csv)
            PrintCsv(out);
        else
            PrintText(out);
        return 0;
    }

private:
    // One line per condition; its items as JSON text.
    static void PrintCsv(const Json& out)
    {
        std::cout << CsvLine({"kind", "name", "on", "mode", "items", "summary"});
        for (const Json& c : out["conditions"])
            std::cout << CsvLine({std::to_string(c["kind"].get<int>()), c["name"].get<std::string>(),
                                  c["on"].get<bool>() ? "true" : "false", std::to_string(c["mode"].get<int>()),
                                  c["items"].dump(-1, ' ', false, Json::error_handler_t::replace),
                                  c["summary"].get<std::string>()});
    }

    // The text form leaves the items out and shows only kind, name, on/off, mode and summary. The
    // error line appears only when reading the settings reported one.
    static void PrintText(const Json& out)
    {
        std::cout << "View filter of " << out["environment"].get<std::string>() << " ("
                  << out["settingsFile"].get<std::string>() << ": " << out["status"].get<std::string>() << ")\n";
        if (out.contains("error"))
            std::cout << "  " << out["error"].get<std::string>() << "\n";
        for (const Json& c : out["conditions"])
            std::cout << FormatText("%2d %-20s %-3s mode %d  %s\n",
                                    {c["kind"].get<int>(), c["name"].get<std::string>(),
                                     c["on"].get<bool>() ? "on" : "off", c["mode"].get<int>(),
                                     c["summary"].get<std::string>()});
    }

    std::string m_projectFile;
    std::string m_environment;
    OutputFormat m_format = OutputFormat::Text;
    std::string m_setFrom;
    bool m_clear = false;
};

}  // namespace

// A damaged filter, or an environment without a filter, is an error only when the filter was asked
// for. When it was asked for but no condition is on, wanted is false and the report is shown
// unfiltered without any error. If the data is already filtered or unfiltered as wanted, nothing
// is reopened.
void ShowReportFiltered(CLumoReport& report, bool applyFilter)
{
    // Rows asked for through the saved filter are never all rows in disguise.
    if (applyFilter && report.FilterStatus() == FilterSettingsStatus::kDamaged)
        throw std::runtime_error("the view filter cannot be applied: " + report.FilterSettingsError());
    if (applyFilter && report.FilterStatus() == FilterSettingsStatus::kNoFilter)
        throw std::runtime_error("the view filter cannot be applied: the test environment has no profile to carry it");
    CMXReportDataMgr* data = report.ReportData();
    CRARepViewFilter* filter = report.ViewFilter();
    const bool wanted = applyFilter && filter != nullptr && filter->IsOn(0);
    if (data == nullptr || data->IsFiltered() == wanted)
        return;
    // The factory stays default-constructed when the filter is not wanted, so the reopened data
    // gets no filter hook.
    CLumoReport::FilterHookFactory factory;
    if (wanted)
        factory = [](CRARepViewFilter& f, CMXReportDataMgr& m) { return MakeViewFilterHook(f, m); };
    report.SetFilterHookFactory(std::move(factory));
    // The report is marked for reopening before Reopen, so the new factory takes effect. A
    // cancellation is checked after Reopen returns. The last check catches a reopen that succeeded
    // but left the data unfiltered.
    report.SetNeedsReopen(true);
    CollectingNotifier notifier;
    CliProgress progress;  // a signal cancels the loader through it
    if (report.Reopen(&notifier, &progress) != kReportOk)
        throw std::runtime_error(notifier.FailureText(report.ErrorText()));
    ThrowIfCancelled();
    if (wanted && !report.ReportData()->IsFiltered())
        throw std::runtime_error(
            notifier.FailureText("the view filter could not be applied to " + report.ReportFolder()));
}

LUMO_REGISTER_COMMAND(FilterCommand)

}  // namespace lumo::cli
