// mxlumo compare: the function comparison list of two reports in a
// comparison mode, as the main window shows it after the mode command: both
// reports analysed, their functions paired by name, each row with the
// statistics texts of both reports, whether they differ and how much.
// Rows that neither report measured are left out, as in the list.
//
// With --fail-on it is a regression gate: exit status 1 when a row meets one
// of the conditions, each reason on stderr; --format junit writes the rows
// as a JUnit XML file for CI systems.

#include "cli/Command.h"
#include "cli/CompareRun.h"
#include "cli/CompareStatistics.h"
#include "cli/RegressionGate.h"
#include "cli/ReportSelection.h"
#include "compare/CoverageDifference.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

namespace lumo::cli {

namespace {

using Json = nlohmann::ordered_json;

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
    std::string Description() const override
    {
        return "the function comparison list of two reports (exit 1 when --fail-on conditions are met)";
    }

    void Configure(CLI::App& app) override
    {
        AddReportOptions(app, m_request, 2);
        m_request.matchSteps = true;
        app.add_option("--mode", m_mode, "comparison mode: exec (execution times), period or sequence (net times of calls)")
            ->required()
            ->check(CLI::IsMember(CompareModeNames()));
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
        app.add_option("--fail-on", m_failOn,
                       "exit 1 when a row meets the condition (several allowed): large (difference graded large), "
                       "significant (rank test: slower in #2), lost-coverage (a step ran in #1 only)")
            ->delimiter(',')
            ->check(CLI::IsMember(GateConditionNames()));
        app.add_option("--format", m_format, "output format: text, json or junit (JUnit XML, one test case per function)")
            ->transform(CLI::IsMember({"text", "json", "junit"}, CLI::ignore_case))
            ->default_str("text");
    }

    int Run() override
    {
        const bool significantGate = std::find(m_failOn.begin(), m_failOn.end(), "significant") != m_failOn.end();
        if (!m_stats && !significantGate && (m_levelOption->count() > 0 || m_effectOption->count() > 0))
            throw std::runtime_error("--level and --min-effect need --stats");
        if (m_levelOption->count() > 0 && !SignificanceSettings::ValidLevel(m_significance.level))
            throw std::runtime_error("--level must lie above 0 and at most 1");
        std::vector<GateCondition> conditions;
        for (const std::string& name : m_failOn)
            conditions.push_back(GateConditionNames().at(name));
        const RegressionGate gate(conditions);

        OpenedReports opened(m_request);
        ComparisonResult comparison;
        RunComparison(opened, *FindCompareMode(m_mode), Options(gate), comparison);
        std::optional<CoverageDifference> coverage;
        if (gate.Needs(GateCondition::kLostCoverage)) {
            opened.RunFunctionAnalyses();
            coverage.emplace();
            coverage->Build(opened.Report(0).Project(), opened.Report(1).Project());
            if (coverage->NothingMatched())
                std::cerr << "mxlumo: " << coverage->Explanation() << '\n';
        }
        const std::vector<GateCase> cases = gate.Judge(comparison, coverage ? &*coverage : nullptr);

        const FuncCompareSignificance* significance = comparison.tested ? &comparison.significance : nullptr;
        if (m_format == "junit")
            WriteJUnit(std::cout, "compare " + m_mode, cases);
        else if (m_format == "json")
            PrintJson(comparison.list, significance);
        else if (m_stats)
            PrintStatisticsText(std::cout, comparison.list, comparison.significance, kProgramTimeUnit);
        else
            PrintText(comparison.list);
        std::cout.flush();
        return PrintGateFailures(std::cerr, cases) ? 1 : 0;
    }

private:
    CompareOptions Options(const RegressionGate& gate) const
    {
        CompareOptions options;
        if (m_smallOption->count() > 0)
            options.small = m_small;
        if (m_largeOption->count() > 0)
            options.large = m_large;
        options.test = m_stats || gate.Needs(GateCondition::kSignificant);
        if (m_levelOption->count() > 0)
            options.level = m_significance.level;
        if (m_effectOption->count() > 0)
            options.minimumEffect = m_significance.minimumEffect;
        return options;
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
    std::vector<std::string> m_failOn;
    std::string m_format = "text";
};

}  // namespace

LUMO_REGISTER_COMMAND(CompareCommand)

}  // namespace lumo::cli
