// mxlumo compare: the function comparison list of two reports in a
// comparison mode, as the main window shows it after the mode command: both
// reports analysed, their functions paired by name, each row with the
// statistics texts of both reports, whether they differ and how much.
// Rows that neither report measured are left out, as in the list.

#include "app/SequenceFunctionStatistics.h"
#include "analysis/CFuncPeriodData.h"
#include "cli/CliFeedback.h"
#include "cli/Command.h"
#include "cli/CompareStatistics.h"
#include "cli/ReportSelection.h"
#include "compare/CAnalysisFunctionStatistics.h"
#include "compare/CFuncCompareList.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace lumo::cli {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kProgramTimeUnit = 0;  // the lists' default: nanoseconds

// The name of a row's grade; null for an unmarked row.
const char* GradeName(CFuncCompareListData::Grade grade)
{
    switch (grade) {
    case CFuncCompareListData::Grade::kLarge: return "large";
    case CFuncCompareListData::Grade::kSmall: return "small";
    default: return nullptr;
    }
}

Json GradeJson(CFuncCompareListData::Grade grade)
{
    const char* name = GradeName(grade);
    return name ? Json(name) : Json(nullptr);
}

const char* GradeText(CFuncCompareListData::Grade grade)
{
    const char* name = GradeName(grade);
    return name ? name : "-";
}

// A comparison mode of the command: its name, the list's mode number, what
// the reports must have run for it, where its statistics come from and
// which function-data table holds its individual measurements. A new mode
// is one more entry here.
struct CompareMode {
    const char* name;
    int listMode;
    void (*prepare)(OpenedReports& opened);
    const IFunctionStatistics& (*statistics)(OpenedReports& opened, int side);
    CFuncPeriodData& (*measurements)(OpenedReports& opened, int side);
};

void RunFunctionAnalyses(OpenedReports& opened)
{
    opened.RunFunctionAnalyses();
}

const IFunctionStatistics& FunctionAnalysisStatistics(OpenedReports&, int)
{
    static const CAnalysisFunctionStatistics statistics;
    return statistics;
}

// Runs the sequence analysis of each report that has not run it yet.
void RunSequenceAnalyses(OpenedReports& opened)
{
    CliNotifier notifier;
    CliProgress progress;
    const int reports = opened.Reports().SameReportInBothSlots() ? 1 : 2;
    for (int index = 0; index < reports; ++index) {
        CLumoReport& report = opened.Report(index);
        if (!report.IsSequenceAnalysed() && !report.RunSequenceAnalysis(&notifier, &progress))
            throw std::runtime_error("the sequence analysis of report #" + std::to_string(index + 1) + " failed");
    }
}

// The net times of the calls in each report's sequence table.
const IFunctionStatistics& SequenceStatistics(OpenedReports& opened, int side)
{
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
    {"exec", CFuncCompareList::kExecutionTimeMode, RunFunctionAnalyses, FunctionAnalysisStatistics, ExecutionTimes},
    {"period", kPeriodListMode, RunFunctionAnalyses, FunctionAnalysisStatistics, Periods},
    // Net times are times: the rows read as in the execution-time mode.
    {"sequence", CFuncCompareList::kExecutionTimeMode, RunSequenceAnalyses, SequenceStatistics, NetTimes},
};

const CompareMode* FindMode(const std::string& name)
{
    for (const CompareMode& mode : kModes)
        if (name == mode.name)
            return &mode;
    return nullptr;
}

Json StatisticsJson(const FunctionStatistics& statistics, const std::string& text)
{
    Json out{{"count", statistics.count}};
    for (size_t v = 0; v < statistics.values.size(); ++v)
        out["v" + std::to_string(v + 1)] = statistics.count != 0 ? Json(statistics.values[v]) : Json(nullptr);
    out["text"] = text;
    return out;
}

class CompareCommand : public Command {
public:
    std::string Name() const override { return "compare"; }
    std::string Description() const override { return "the function comparison list of two reports"; }

    void Configure(CLI::App& app) override
    {
        AddReportOptions(app, m_request, 2);
        m_request.matchSteps = true;
        std::vector<std::string> names;
        for (const CompareMode& mode : kModes)
            names.push_back(mode.name);
        app.add_option("--mode", m_mode, "comparison mode: exec (execution times), period or sequence (net times of calls)")
            ->required()
            ->check(CLI::IsMember(names));
        m_smallOption = app.add_option("--small", m_small, "mark differences up to N time-stamp units as small");
        m_largeOption = app.add_option("--large", m_large, "mark differences from N time-stamp units on as large");
        app.add_flag("--stats", m_stats,
                     "add each side's percentiles and a rank test of #1 against #2 with its verdict to every row");
        m_levelOption = app.add_option("--level", m_significance.level,
                                       "with --stats: the adjusted p-value at most which a change is significant")
                            ->check(CLI::Range(0.0, 1.0));
        m_effectOption = app.add_option("--min-effect", m_significance.minimumEffect,
                                        "with --stats: the smallest |Cliff's delta| that counts as a change")
                             ->check(CLI::Range(0.0, 1.0));
        AddFormatOption(app, m_format, false);
    }

    int Run() override
    {
        if (!m_stats && (m_levelOption->count() > 0 || m_effectOption->count() > 0))
            throw std::runtime_error("--level and --min-effect need --stats");
        if (m_levelOption->count() > 0 && !SignificanceSettings::ValidLevel(m_significance.level))
            throw std::runtime_error("--level must lie above 0 and at most 1");
        const CompareMode& mode = *FindMode(m_mode);
        OpenedReports opened(m_request);
        mode.prepare(opened);

        CLumoCompareSettings settings = opened.App().CompareSettings();
        if (m_smallOption->count() > 0) {
            settings.markSmall = true;
            settings.smallLimit = m_small;
        }
        if (m_largeOption->count() > 0) {
            settings.markLarge = true;
            settings.largeLimit = m_large;
        }
        CFuncCompareList list;
        if (!list.Fill(&opened.Report(0).Project(), &opened.Report(1).Project()))
            throw std::runtime_error("the function comparison list could not be filled");
        list.Evaluate(mode.listMode, mode.statistics(opened, 0), mode.statistics(opened, 1), settings,
                      kProgramTimeUnit);
        FuncCompareSignificance significance;
        if (m_stats)
            EvaluateSignificance(opened, mode, list, significance);

        if (m_format == OutputFormat::Json)
            PrintJson(list, m_stats ? &significance : nullptr);
        else if (m_stats)
            PrintStatisticsText(std::cout, list, significance, kProgramTimeUnit);
        else
            PrintText(list);
        return 0;
    }

private:
    // The stored significance settings (read at start-up, as the GUI reads
    // them), with what the options override.
    void EvaluateSignificance(OpenedReports& opened, const CompareMode& mode, const CFuncCompareList& list,
                              FuncCompareSignificance& significance) const
    {
        SignificanceSettings settings = opened.App().Significance();
        if (m_levelOption->count() > 0)
            settings.level = m_significance.level;
        if (m_effectOption->count() > 0)
            settings.minimumEffect = m_significance.minimumEffect;
        CliProgress progress;
        if (!significance.Evaluate(list, mode.listMode, mode.measurements(opened, 0), mode.measurements(opened, 1),
                                   settings, &progress))
            throw std::runtime_error("the measurements could not be tested");
    }

    static void PrintJson(const CFuncCompareList& list, const FuncCompareSignificance* significance)
    {
        Json rows = Json::array();
        for (size_t r = 0; r < list.Rows().size(); ++r) {
            const CFuncCompareListData& row = list.Rows()[r];
            if (!row.shown)
                continue;
            Json out{{"source", row.sourceText},
                     {"function", row.functionText},
                     {"differs", row.differs != 0},
                     {"grade", GradeJson(row.RowGrade())},
                     {"r1", StatisticsJson(row.statistics1, row.text1)},
                     {"r2", StatisticsJson(row.statistics2, row.text2)}};
            if (significance != nullptr) {
                const RowSignificance& result = significance->Rows().at(r);
                AddPercentilesJson(out["r1"], result.comparison.sides[0]);
                AddPercentilesJson(out["r2"], result.comparison.sides[1]);
                out["test"] = TestJson(result);
            }
            rows.push_back(std::move(out));
        }
        std::cout << Json{{"rows", rows}}.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    }

    static void PrintText(const CFuncCompareList& list)
    {
        std::cout << "source\tfunction\tdiffers\tgrade\t#1\t#2\n";
        for (const CFuncCompareListData& row : list.Rows())
            if (row.shown)
                std::cout << row.sourceText << '\t' << row.functionText << '\t' << (row.differs ? "yes" : "no")
                          << '\t' << GradeText(row.RowGrade()) << '\t' << row.text1 << '\t' << row.text2 << '\n';
    }

    ReportRequest m_request;
    std::string m_mode;
    int32_t m_small = 0;
    int32_t m_large = 0;
    CLI::Option* m_smallOption = nullptr;
    CLI::Option* m_largeOption = nullptr;
    bool m_stats = false;
    SignificanceSettings m_significance;
    CLI::Option* m_levelOption = nullptr;
    CLI::Option* m_effectOption = nullptr;
    OutputFormat m_format = OutputFormat::Text;
};

}  // namespace

LUMO_REGISTER_COMMAND(CompareCommand)

}  // namespace lumo::cli
