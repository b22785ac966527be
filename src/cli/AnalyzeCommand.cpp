// mxlumo analyze: the function analysis of one report, as the comparison
// modes run it: per function its pass count, the period statistics of its
// FuncIn step and the execution-time statistics over its FuncOut steps; with
// --function and --measurements the individual measurements of one function
// from the report's function-data tables, sorted as the measurement panes
// sort them.

#include "analysis/CFuncPeriodIdx.h"
#include "analysis/FuncTableNames.h"
#include "analysis/FunctionSummary.h"
#include "cli/Command.h"
#include "cli/ReportSelection.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAStepProp.h"
#include "project/CRATestEnv.h"
#include "report/CMXReportDataMgr.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace lumo::cli {

namespace {

using Json = nlohmann::ordered_json;

struct Measurement {
    uint32_t record = 0;
    uint32_t start = 0;
    int64_t value = 0;
};

Json FiguresJson(const MeasurementFigures& figures)
{
    if (figures.count == 0)
        return {{"count", 0}, {"min", nullptr}, {"max", nullptr}, {"avg", nullptr}};
    return {{"count", figures.count}, {"min", figures.minimum}, {"max", figures.maximum}, {"avg", figures.average}};
}

// Empty fields for figures without a measurement.
std::string Cells(const MeasurementFigures& figures, const std::string& separator)
{
    if (figures.count == 0)
        return "0" + separator + separator + separator;
    return std::to_string(figures.count) + separator + std::to_string(figures.minimum) + separator +
           std::to_string(figures.maximum) + separator + std::to_string(figures.average);
}

class AnalyzeCommand : public Command {
public:
    std::string Name() const override { return "analyze"; }
    std::string Description() const override { return "the function analysis of one report"; }

    void Configure(CLI::App& app) override
    {
        AddReportOptions(app, m_request, 1);
        AddFormatOption(app, m_format, true);
        app.add_option("--function", m_function, "a function (qualified name or name) for --measurements");
        app.add_option("--measurements", m_measurements, "list the function's measurements: period or exec")
            ->check(CLI::IsMember({"period", "exec"}));
        app.add_option("--sort", m_sort, "order of the measurements: start (record) or value")
            ->check(CLI::IsMember({"start", "value"}));
        app.add_flag("--reverse", m_reverse, "list the measurements last first");
    }

    int Run() override
    {
        if (m_measurements.empty() != m_function.empty())
            throw std::runtime_error("--function and --measurements go together");
        if (m_measurements.empty() && (!m_sort.empty() || m_reverse))
            throw std::runtime_error("--sort and --reverse need --measurements");
        OpenedReports opened(m_request);
        opened.RunFunctionAnalyses();
        CLumoReport& report = opened.Report(0);

        CRAProject& project = report.Project();
        const CRATestEnv& env = *project.FirstTestEnv();
        const std::vector<FunctionSummary> functions = SummarizeFunctions(env, *project.FirstProfile());
        std::optional<std::vector<Measurement>> measurements;
        if (!m_measurements.empty())
            measurements = Measurements(report, FindFunction(functions));
        const uint64_t records = report.ReportData() != nullptr ? report.ReportData()->Data().TotalRecords() : 0;
        switch (m_format) {
        case OutputFormat::Json:
            PrintJson(records, functions, measurements);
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
        for (const FunctionSummary& summary : functions)
            if (summary.name == m_function)
                return *summary.function;
        for (const FunctionSummary& summary : functions)
            if (summary.function->Name() == m_function)
                return *summary.function;
        throw std::runtime_error("the report's project has no function " + m_function);
    }

    // The measurements through a per-function index, as the measurement panes list them.
    std::vector<Measurement> Measurements(CLumoReport& report, const CRAFuncProp& function) const
    {
        std::vector<Measurement> list;
        const CRAStepProp* entry = EntryStepOf(function);
        if (entry == nullptr)
            return list;
        const uint32_t key = function.Key().Value();
        CFuncPeriodIdx index;
        bool built = false;
        if (m_measurements == "period") {
            built = index.Build(report.FunctionTable(FuncTable::FunctionPeriod), PeriodPaneIndexName(0), key,
                                entry->Number().Value());
        } else {
            std::vector<uint16_t> numbers;
            for (const CRAStepProp* exit : ExitStepsOf(function))
                numbers.push_back(exit->Number().Value());
            built = index.BuildForKeys(report.FunctionTable(FuncTable::FunctionExecTime), ExecTimePaneIndexName(0),
                                       key, numbers);
        }
        if (!built)
            throw std::runtime_error("the measurement index could not be created");
        if (!m_sort.empty() &&
            !index.SetSortMode(m_sort == "start" ? CFuncPeriodIdx::kSortByStartRecord : CFuncPeriodIdx::kSortByValue))
            throw std::runtime_error("the measurements could not be sorted");
        index.SetReverse(m_reverse);
        for (uint64_t row = 0; row < index.Count(); ++row) {
            stFuncPeriod record;
            if (index.ReadItem(row, record) < 0)
                throw std::runtime_error("a measurement could not be read");
            list.push_back({record.recordNumber, record.startRecordNumber, record.value});
        }
        return list;
    }

    static void PrintJson(uint64_t records, const std::vector<FunctionSummary>& functions,
                          const std::optional<std::vector<Measurement>>& measurements)
    {
        Json list = Json::array();
        for (const FunctionSummary& f : functions)
            list.push_back({{"source", f.source},
                            {"function", f.name},
                            {"passes", f.passes},
                            {"period", FiguresJson(f.period)},
                            {"exec", FiguresJson(f.exec)}});
        Json out = {{"records", records}, {"functions", list}};
        if (measurements) {
            Json rows = Json::array();
            for (const Measurement& m : *measurements)
                rows.push_back({{"record", m.record}, {"start", m.start}, {"value", m.value}});
            out["measurements"] = rows;
        }
        std::cout << out.dump(2) << '\n';
    }

    static void PrintCsv(const std::vector<FunctionSummary>& functions,
                         const std::optional<std::vector<Measurement>>& measurements)
    {
        if (measurements) {
            std::cout << "record,start,value\n";
            for (const Measurement& m : *measurements)
                std::cout << m.record << ',' << m.start << ',' << m.value << '\n';
            return;
        }
        std::cout << "source,function,passes,period count,period min,period max,period avg,exec count,exec min,"
                     "exec max,exec avg\n";
        for (const FunctionSummary& f : functions)
            std::cout << CsvField(f.source) << ',' << CsvField(f.name) << ',' << f.passes << ','
                      << Cells(f.period, ",") << ',' << Cells(f.exec, ",") << '\n';
    }

    static void PrintText(uint64_t records, const std::vector<FunctionSummary>& functions,
                          const std::optional<std::vector<Measurement>>& measurements)
    {
        if (measurements) {
            std::cout << "record\tstart\tvalue\n";
            for (const Measurement& m : *measurements)
                std::cout << m.record << '\t' << m.start << '\t' << m.value << '\n';
            return;
        }
        std::cout << "Records: " << records << "\n";
        std::cout << "source\tfunction\tpasses\tperiod count\tmin\tmax\tavg\texec count\tmin\tmax\tavg\n";
        for (const FunctionSummary& f : functions)
            std::cout << f.source << '\t' << f.name << '\t' << f.passes << '\t' << Cells(f.period, "\t") << '\t'
                      << Cells(f.exec, "\t") << '\n';
    }

    ReportRequest m_request;
    OutputFormat m_format = OutputFormat::Text;
    std::string m_function;
    std::string m_measurements;
    std::string m_sort;
    bool m_reverse = false;
};

}  // namespace

LUMO_REGISTER_COMMAND(AnalyzeCommand)

}  // namespace lumo::cli
