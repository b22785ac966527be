// mxlumo analyze: the function analysis of one report, as the comparison
// modes run it: per function its pass count, the period statistics of its
// FuncIn step and the execution-time statistics over its FuncOut steps; with
// --function and --measurements the individual measurements of one function
// from the report's function-data tables, sorted as the measurement panes
// sort them; with --function and --histogram their percentiles and their
// distribution in logarithmic bins.

#include "analysis/CFuncPeriodIdx.h"
#include "analysis/FuncIdxSortedValues.h"
#include "analysis/FuncTableNames.h"
#include "analysis/FunctionSummary.h"
#include "analysis/LogHistogram.h"
#include "analysis/Percentiles.h"
#include "cli/ColumnText.h"
#include "cli/Command.h"
#include "cli/ReportSelection.h"
#include "compare/CFuncCompareList.h"
#include "compare/FunctionMeasurements.h"
#include "report/TimeText.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAStepProp.h"
#include "project/CRATestEnv.h"
#include "report/CMXReportDataMgr.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace lumo::cli {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kPeriodMode = 2;  // any mode but execution times

// One listed measurement, copied from an index item: its record number, its start record number
// and its value in 10 ns time-stamp units.
struct Measurement {
    uint32_t record = 0;
    uint32_t start = 0;
    int64_t value = 0;
};

// One function's measurements of one kind as a distribution.
struct Histogram {
    std::string kind;
    PercentileSummary summary;
    HistogramBins bins;
    // One count per bin. The printers read edges[i] and edges[i + 1] for each count, so bins must
    // hold one edge more than there are counts.
    std::vector<uint64_t> counts;
};

// Raw time-stamp values. With no measurements every percentile becomes null rather than a default
// 0, and count stays 0.
Json HistogramJson(const Histogram& histogram)
{
    const PercentileSummary& s = histogram.summary;
    auto value = [&](int64_t v) { return s.count != 0 ? Json(v) : Json(nullptr); };
    Json bins = Json::array();
    for (size_t i = 0; i < histogram.counts.size(); ++i)
        bins.push_back(
            {{"from", histogram.bins.edges[i]}, {"to", histogram.bins.edges[i + 1]}, {"count", histogram.counts[i]}});
    return {{"kind", histogram.kind}, {"count", s.count}, {"min", value(s.minimum)}, {"p50", value(s.p50)},
            {"p90", value(s.p90)},    {"p99", value(s.p99)}, {"p999", value(s.p999)}, {"max", value(s.maximum)},
            {"bins", bins}};
}

// A bar of up to kBarWidth marks, the fullest bin the longest.
std::string Bar(uint64_t count, uint64_t fullest)
{
    constexpr uint64_t kBarWidth = 40;
    // Empty bins get no bar, and so does a histogram whose bins are all empty.
    if (count == 0 || fullest == 0)
        return {};
    // Scaled to the fullest bin, but any non-empty bin gets at least one mark: with fullest 1000,
    // a count of 10 gives 10 * 40 / 1000 = 0, raised to 1.
    return std::string(static_cast<size_t>(std::max<uint64_t>(1, count * kBarWidth / fullest)), '#');
}

// Times in ns, as the record list shows them.
void PrintHistogramText(const std::string& function, const Histogram& histogram)
{
    const PercentileSummary& s = histogram.summary;
    std::cout << "Function: " << function << " (" << histogram.kind << "), " << s.count << " measurements\n";
    // An empty histogram prints only its heading line, with no percentile line and no bin table.
    if (s.count == 0)
        return;
    auto ns = [](int64_t value) { return TimeText(value, kTimeUnitNs, true); };
    std::cout << "min " << ns(s.minimum) << "  p50 " << ns(s.p50) << "  p90 " << ns(s.p90) << "  p99 " << ns(s.p99)
              << "  p99.9 " << ns(s.p999) << "  max " << ns(s.maximum) << "\n";
    using Align = ColumnText::Align;
    ColumnText table({{"from [ns]", Align::Right}, {"to [ns]", Align::Right}, {"count", Align::Right}, {""}});
    // The fullest bin sets the bar scale for every row of the table.
    const uint64_t fullest = *std::max_element(histogram.counts.begin(), histogram.counts.end());
    for (size_t i = 0; i < histogram.counts.size(); ++i)
        table.Add({TimeText(histogram.bins.edges[i], kTimeUnitNs), TimeText(histogram.bins.edges[i + 1], kTimeUnitNs),
                   std::to_string(histogram.counts[i]), Bar(histogram.counts[i], fullest)});
    table.Print(std::cout);
}

Json FiguresJson(const MeasurementFigures& figures)
{
    // Empty figures give null for min, max and avg, so a missing value is not read as 0.
    if (figures.count == 0)
        return {{"count", 0}, {"min", nullptr}, {"max", nullptr}, {"avg", nullptr}};
    return {{"count", figures.count}, {"min", figures.minimum}, {"max", figures.maximum}, {"avg", figures.average}};
}

// Empty fields for figures without a measurement.
std::string Cells(const MeasurementFigures& figures, const std::string& separator)
{
    // The separators are kept so every CSV row has the same columns: with "," this gives "0,,,".
    if (figures.count == 0)
        return "0" + separator + separator + separator;
    return std::to_string(figures.count) + separator + std::to_string(figures.minimum) + separator +
           std::to_string(figures.maximum) + separator + std::to_string(figures.average);
}

// The analyze subcommand. Configure binds the options to the members, and Run checks their
// combinations, opens the one report, summarizes its functions and prints in the chosen format.
class AnalyzeCommand : public Command {
public:
    std::string Name() const override { return "analyze"; }
    std::string Description() const override { return "the function analysis of one report"; }

    void Configure(CLI::App& app) override
    {
        AddReportOptions(app, m_request, 1);
        AddFormatOption(app, m_format, true);
        app.add_option("--function", m_function, "a function (qualified name or name) for --measurements or --histogram");
        app.add_option("--measurements", m_measurements, "list the function's measurements: period or exec (with --histogram: their kind)")
            ->type_name("period|exec")
            ->check(OneOf("measurement kind", {"period", "exec"}));
        app.add_option("--sort", m_sort, "order of the measurements: start (record) or value")
            ->type_name("start|value")
            ->check(OneOf("order", {"start", "value"}));
        app.add_flag("--reverse", m_reverse, "list the measurements last first");
        app.add_flag("--histogram", m_histogram,
                     "with --function: the percentiles and logarithmic bins of its measurements "
                     "(--measurements picks the kind, default exec)");
        app.add_option("--bins", m_bins, "the number of histogram bins")
            ->type_name("N")
            ->check(WholeNumber(1, 1000))
            ->default_val(kDefaultHistogramBins);
    }

    int Run() override
    {
        // The option rules are checked before any report is opened, so a wrong combination costs
        // no loading.
        if (m_histogram && m_function.empty())
            throw std::runtime_error("--histogram needs --function");
        // Without --histogram, giving only one of --function and --measurements makes the two
        // empty() results differ, which is refused.
        if (!m_histogram && m_measurements.empty() != m_function.empty())
            throw std::runtime_error("--function and --measurements go together");
        // --sort and --reverse only act on a plain measurement list, so they are refused with
        // --histogram or without --measurements.
        if ((m_measurements.empty() || m_histogram) && (!m_sort.empty() || m_reverse))
            throw std::runtime_error("--sort and --reverse need --measurements (without --histogram)");
        OpenedReports opened(m_request);
        // The analyses run before the project's functions are summarized below.
        opened.RunFunctionAnalyses();
        CLumoReport& report = opened.Report(0);

        CRAProject& project = report.Project();
        const CRATestEnv& env = *project.FirstTestEnv();
        // The summaries are needed first: FindFunction searches them for --function, and every
        // format prints them.
        const std::vector<FunctionSummary> functions = SummarizeFunctions(env, *project.FirstProfile());
        std::optional<std::vector<Measurement>> measurements;
        std::optional<Histogram> histogram;
        // At most one of histogram and measurements is filled. The other stays empty and is left
        // out of the output.
        if (m_histogram)
            histogram = MakeHistogram(report, FindFunction(functions));
        else if (!m_measurements.empty())
            measurements = Measurements(report, FindFunction(functions));
        // The record count is 0 when the report has no report data.
        const uint64_t records = report.ReportData() != nullptr ? report.ReportData()->Data().TotalRecords() : 0;
        // Text and CSV print the histogram alone, without the function list; JSON adds it to the
        // full output instead.
        if (histogram && m_format != OutputFormat::Json) {
            PrintHistogram(*histogram);
            return 0;
        }
        switch (m_format) {
        case OutputFormat::Json:
            PrintJson(records, functions, measurements, histogram);
            break;
        case OutputFormat::Csv:
            PrintCsv(functions, measurements);
            break;
        case OutputFormat::Text:
            PrintText(records, functions, measurements);
            break;
        }
        return 0;
    }

private:
    const CRAFuncProp& FindFunction(const std::vector<FunctionSummary>& functions) const
    {
        // Two passes: the summary names are searched before the functions' own names. A
        // summary-name match therefore wins even when an earlier function has that own name.
        for (const FunctionSummary& summary : functions)
            if (summary.name == m_function)
                return *summary.function;
        for (const FunctionSummary& summary : functions)
            if (summary.function->Name() == m_function)
                return *summary.function;
        // An unknown function ends the command with an error rather than an empty list.
        throw std::runtime_error("the report's project has no function " + m_function);
    }

    // The measurement kind of --measurements; execution times by default.
    std::string Kind() const { return m_measurements.empty() ? "exec" : m_measurements; }

    // The per-function index a measurement pane builds for the function;
    // false when the function has no FuncIn step (no measurements).
    bool BuildIndex(CLumoReport& report, const CRAFuncProp& function, CFuncPeriodIdx& index) const
    {
        if (EntryStepOf(function) == nullptr)
            return false;
        const bool period = Kind() == "period";
        // The kind picks the table, the pane's index name and the mode together: "period" uses the
        // period table with kPeriodMode, and "exec" uses the execution-time table with the
        // execution-time mode.
        CFuncPeriodData& table =
            report.FunctionTable(period ? FuncTable::FunctionPeriod : FuncTable::FunctionExecTime);
        // A failed index build throws, whereas a function without a FuncIn step only gives an
        // empty result.
        if (!BuildMeasurementIndex(index, table, period ? PeriodPaneIndexName(0) : ExecTimePaneIndexName(0), function,
                                   period ? kPeriodMode : CFuncCompareList::kExecutionTimeMode))
            throw std::runtime_error("the measurement index could not be created");
        return true;
    }

    // The measurements through a per-function index, as the measurement panes list them.
    std::vector<Measurement> Measurements(CLumoReport& report, const CRAFuncProp& function) const
    {
        std::vector<Measurement> list;
        CFuncPeriodIdx index;
        if (!BuildIndex(report, function, index))
            return list;
        // Without --sort the index keeps its built order. A failed change of sort mode throws
        // instead of listing in an unexpected order.
        if (!m_sort.empty() &&
            !index.SetSortMode(m_sort == "start" ? CFuncPeriodIdx::kSortByStartRecord : CFuncPeriodIdx::kSortByValue))
            throw std::runtime_error("the measurements could not be sorted");
        // --reverse applies on top of either order, the unsorted one included.
        index.SetReverse(m_reverse);
        for (uint64_t row = 0; row < index.Count(); ++row) {
            stFuncPeriod record;
            // A negative result means the item could not be read. Any failed row aborts the whole
            // list rather than printing part of it.
            if (index.ReadItem(row, record) < 0)
                throw std::runtime_error("a measurement could not be read");
            list.push_back({record.recordNumber, record.startRecordNumber, record.value});
        }
        return list;
    }

    // The distribution from the index's by-value order (on file).
    Histogram MakeHistogram(CLumoReport& report, const CRAFuncProp& function) const
    {
        Histogram histogram;
        histogram.kind = Kind();
        CFuncPeriodIdx index;
        // A function without a FuncIn step returns with only its kind set.
        if (!BuildIndex(report, function, index))
            return histogram;
        FuncIdxSortedValues values;
        // The same sorted values feed both the percentiles and the bin counts, so each reads one
        // order.
        if (!values.Attach(index))
            throw std::runtime_error("the measurements could not be sorted");
        histogram.summary = SummarizePercentiles(values);
        // The bins span minimum to maximum only when there is a measurement; an empty summary
        // keeps default bins.
        if (histogram.summary.count != 0)
            histogram.bins = MakeLogBins(histogram.summary.minimum, histogram.summary.maximum, m_bins);
        histogram.counts = CountInBins(values, histogram.bins);
        return histogram;
    }

    // Text and CSV show the bins alone, as they show a measurement list alone.
    void PrintHistogram(const Histogram& histogram) const
    {
        if (m_format == OutputFormat::Text) {
            PrintHistogramText(m_function, histogram);
            return;
        }
        // CSV writes the edges in raw time-stamp units, unlike the text table, which converts them
        // to ns.
        std::cout << CsvLine({"from [10 ns]", "to [10 ns]", "count"});
        for (size_t i = 0; i < histogram.counts.size(); ++i)
            std::cout << histogram.bins.edges[i] << ',' << histogram.bins.edges[i + 1] << ',' << histogram.counts[i]
                      << '\n';
    }

    static void PrintJson(uint64_t records, const std::vector<FunctionSummary>& functions,
                          const std::optional<std::vector<Measurement>>& measurements,
                          const std::optional<Histogram>& histogram)
    {
        Json list = Json::array();
        // Each function row nests its period and exec figures as objects built by FiguresJson.
        for (const FunctionSummary& f : functions)
            list.push_back({{"source", f.source},
                            {"function", f.name},
                            {"passes", f.passes},
                            {"period", FiguresJson(f.period)},
                            {"exec", FiguresJson(f.exec)}});
        // ordered_json keeps the insertion order, so records prints before functions, and
        // measurements and histogram follow only when asked for.
        Json out = {{"records", records}, {"functions", list}};
        if (measurements) {
            Json rows = Json::array();
            for (const Measurement& m : *measurements)
                rows.push_back({{"record", m.record}, {"start", m.start}, {"value", m.value}});
            out["measurements"] = rows;
        }
        if (histogram)
            out["histogram"] = HistogramJson(*histogram);
        // Indented by two spaces, with a closing newline.
        std::cout << out.dump(2) << '\n';
    }

    // Times are time-stamp units (10 ns), as in JSON.
    static void PrintCsv(const std::vector<FunctionSummary>& functions,
                         const std::optional<std::vector<Measurement>>& measurements)
    {
        // A measurement list replaces the function table in CSV, as it does in text.
        if (measurements) {
            std::cout << CsvLine({"record", "start", "value [10 ns]"});
            for (const Measurement& m : *measurements)
                std::cout << m.record << ',' << m.start << ',' << m.value << '\n';
            return;
        }
        std::cout << CsvLine({"source", "function", "passes", "period count", "period min [10 ns]",
                              "period max [10 ns]", "period avg [10 ns]", "exec count", "exec min [10 ns]",
                              "exec max [10 ns]", "exec avg [10 ns]"});
        for (const FunctionSummary& f : functions)
            std::cout << CsvField(f.source) << ',' << CsvField(f.name) << ',' << f.passes << ','
                      << Cells(f.period, ",") << ',' << Cells(f.exec, ",") << '\n';
    }

    // Aligned columns like the record list's, times in ns.
    static void PrintText(uint64_t records, const std::vector<FunctionSummary>& functions,
                          const std::optional<std::vector<Measurement>>& measurements)
    {
        using Align = ColumnText::Align;
        if (measurements) {
            // The record numbers stay plain integers, and only the value is converted to ns.
            ColumnText table({{"record", Align::Right}, {"start", Align::Right}, {"value [ns]", Align::Right}});
            for (const Measurement& m : *measurements)
                table.Add({std::to_string(m.record), std::to_string(m.start), TimeText(m.value, kTimeUnitNs)});
            table.Print(std::cout);
            return;
        }
        std::cout << "Records: " << records << "\n";
        std::vector<ColumnText::Column> columns{{"source"}, {"function"}, {"passes", Align::Right}};
        // The columns follow the order in which the cells are pushed below: three fixed columns,
        // then count, min, max and avg for period and then for exec.
        for (const char* kind : {"period", "exec"}) {
            columns.push_back({std::string(kind) + " count", Align::Right});
            for (const char* figure : {"min", "max", "avg"})
                columns.push_back({std::string(kind) + " " + figure + " [ns]", Align::Right});
        }
        ColumnText table(std::move(columns));
        for (const FunctionSummary& f : functions) {
            std::vector<std::string> cells{f.source, f.name, std::to_string(f.passes)};
            // Missing figures show "-" in place of each time, while their count still shows 0.
            for (const MeasurementFigures* figures : {&f.period, &f.exec}) {
                cells.push_back(std::to_string(figures->count));
                for (int64_t value : {figures->minimum, figures->maximum, figures->average})
                    cells.push_back(figures->count != 0 ? TimeText(value, kTimeUnitNs) : "-");
            }
            table.Add(std::move(cells));
        }
        table.Print(std::cout);
    }

    ReportRequest m_request;
    OutputFormat m_format = OutputFormat::Text;
    // Option strings as CLI11 fills them. An empty string means the option was not given, which
    // Run's checks rely on.
    std::string m_function;
    std::string m_measurements;
    std::string m_sort;
    bool m_reverse = false;
    bool m_histogram = false;
    int m_bins = kDefaultHistogramBins;
};

}  // namespace

LUMO_REGISTER_COMMAND(AnalyzeCommand)

}  // namespace lumo::cli
