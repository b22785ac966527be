// mxlumo compare: the function comparison list of two reports in a
// comparison mode, as the main window shows it after the mode command: both
// reports analysed, their functions paired by name, each row with the
// statistics texts of both reports, whether they differ and how much.
// Rows that neither report measured are left out, as in the list.
//
// With --fail-on it is a regression gate: exit status 1 when a row meets one
// of the conditions, each reason on stderr; --format junit writes the rows
// as a JUnit XML file for CI systems.

#include "cli/CliFeedback.h"
#include "cli/ColumnText.h"
#include "cli/Command.h"
#include "cli/CompareRun.h"
#include "cli/CompareStatistics.h"
#include "cli/RegressionGate.h"
#include "cli/ReportSelection.h"
#include "compare/CoverageDifference.h"
#include "platform/TextFormat.h"
#include "report/TimeText.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

namespace lumo::cli {

namespace {

using Json = nlohmann::ordered_json;

// Unmarked grades, for which GradeName gives null, become JSON null instead of a string.
Json GradeJson(CFuncCompareListData::Grade grade)
{
    const char* name = GradeName(grade);
    return name ? Json(name) : Json(nullptr);
}

// Unmarked grades show as "-" in the text table.
const char* GradeText(CFuncCompareListData::Grade grade)
{
    const char* name = GradeName(grade);
    return name ? name : "-";
}

Json StatisticsJson(const FunctionStatistics& statistics, const std::string& text)
{
    Json out{{"count", statistics.count}};
    // Adds keys v1, v2, … in the order of statistics.values. Each is null when the side has no
    // measurements, so zeroed figures are not mistaken for times.
    for (size_t v = 0; v < statistics.values.size(); ++v)
        out["v" + std::to_string(v + 1)] = statistics.count != 0 ? Json(statistics.values[v]) : Json(nullptr);
    out["text"] = text;
    return out;
}

// A side's text: the list's own, or the mode's when it has one.
std::string SideText(const CompareMode& mode, const FunctionStatistics& statistics, const std::string& listText)
{
    // Exec and period modes have an empty rowText and keep the list's own text.
    if (*mode.rowText == '\0')
        return listText;
    // The first three values fill the mode's first three %s and the count the fourth. For sequence
    // mode this gives "Net time: avg 1,200ns, min 800ns, max 2,000ns (15 calls)".
    return FormatText(mode.rowText, {TimeText(statistics.values[0], kProgramTimeUnit, true),
                                     TimeText(statistics.values[1], kProgramTimeUnit, true),
                                     TimeText(statistics.values[2], kProgramTimeUnit, true),
                                     std::to_string(statistics.count)});
}

// Reads the options, checks their combinations, runs the comparison, judges the gate, prints in
// the chosen format, and returns the gate's exit status.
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
        // Set on the request for every compare run rather than read from an option.
        m_request.matchSteps = true;
        app.add_option("--mode", m_mode, "comparison mode: exec (execution times), period or sequence (net times of calls)")
            ->required()
            ->type_name("exec|period|sequence")
            ->check(OneOf("comparison mode", CompareModeNames()));
        // The option pointer is kept because 0 is both the default and a valid value. Only count()
        // tells whether --small was given.
        m_smallOption = app.add_option("--small", m_small, "mark differences up to N time-stamp units as small")
                            ->type_name("N")
                            ->check(WholeNumber(0, INT32_MAX));
        m_largeOption = app.add_option("--large", m_large, "mark differences from N time-stamp units on as large")
                            ->type_name("N")
                            ->check(WholeNumber(0, INT32_MAX));
        app.add_flag("--stats", m_stats,
                     "add each side's percentiles and a rank test of #1 against #2 with its verdict to every row");
        // Binds straight into m_significance. The value is used only when count() shows the option
        // was given; otherwise the stored settings apply.
        m_levelOption = app.add_option("--level", m_significance.level,
                                       "with --stats: the adjusted p-value at most which a change is significant")
                            ->type_name("P")
                            ->check(NumberBetween(0.0, 1.0));
        m_effectOption = app.add_option("--min-effect", m_significance.minimumEffect,
                                        "with --stats: the smallest |Cliff's delta| that counts as a change")
                             ->type_name("D")
                             ->check(NumberBetween(0.0, 1.0));
        // The comma delimiter lets "--fail-on large,significant" give two entries, each checked on
        // its own by OneOf.
        app.add_option("--fail-on", m_failOn,
                       "exit 1 when a row meets the condition (several allowed): large (difference graded large), "
                       "significant (rank test: slower in #2), lost-coverage (a step ran in #1 only)")
            ->delimiter(',')
            ->check(OneOf("condition", ConditionNames()));
        app.add_option("--format", m_format,
                       "output format: text, csv, json or junit (JUnit XML, one test case per function)")
            ->type_name("text|csv|json|junit")
            ->check(OneOf("format", {"text", "csv", "json", "junit"}))
            ->default_str("text");
    }

    int Run() override
    {
        // The significant gate runs the rank test just as --stats does, so it also makes --level
        // and --min-effect meaningful.
        const bool significantGate = std::find(m_failOn.begin(), m_failOn.end(), "significant") != m_failOn.end();
        if (!m_stats && !significantGate && (m_levelOption->count() > 0 || m_effectOption->count() > 0))
            throw std::runtime_error("--level and --min-effect need --stats");
        // NumberBetween lets 0 through. This second check, through ValidLevel, refuses a level
        // outside what the message states.
        if (m_levelOption->count() > 0 && !SignificanceSettings::ValidLevel(m_significance.level))
            throw std::runtime_error("--level must lie above 0 and at most 1");
        // Checked only when both are given. A limit left at its stored setting is not compared.
        if (m_smallOption->count() > 0 && m_largeOption->count() > 0 && m_small > m_large)
            throw std::runtime_error("--small " + std::to_string(m_small) + " lies above --large " +
                                     std::to_string(m_large) + ": a small difference cannot be larger than a large one");
        // The CSV columns carry no percentile or test fields.
        if (m_stats && m_format == "csv")
            throw std::runtime_error("--stats has no CSV form; use --format json or text");
        std::vector<GateCondition> conditions;
        for (const std::string& name : m_failOn)
            conditions.push_back(GateConditionNames().at(name));
        const RegressionGate gate(conditions);

        // --mode is required and checked against CompareModeNames, so the lookup does not come
        // back null here.
        const CompareMode& mode = *FindCompareMode(m_mode);
        OpenedReports opened(m_request);
        ComparisonResult comparison;
        RunComparison(opened, mode, Options(gate), comparison);
        std::optional<CoverageDifference> coverage;
        // Coverage is built only for the lost-coverage condition, since it needs the function
        // analyses of both reports.
        if (gate.Needs(GateCondition::kLostCoverage)) {
            opened.RunFunctionAnalyses();
            coverage.emplace();
            coverage->Build(opened.Report(0).Project(), opened.Report(1).Project());
            // A difference that matched no step would silently pass the gate, so the explanation
            // is shown as a warning.
            if (coverage->NothingMatched())
                PrintWarning(coverage->Explanation());
        }
        // Passes null when no coverage was built.
        const std::vector<GateCase> cases = gate.Judge(comparison, coverage ? &*coverage : nullptr);

        // Null when the rows were not tested, so PrintJson leaves out the percentile and test
        // fields.
        const FuncCompareSignificance* significance = comparison.tested ? &comparison.significance : nullptr;
        // JUnit output replaces the list output. The gate cases are still printed to stderr
        // afterwards.
        if (m_format == "junit")
            WriteJUnit(std::cout, "compare " + m_mode, cases);
        else if (m_format == "json")
            PrintJson(mode, comparison.list, significance);
        else if (m_format == "csv")
            PrintCsv(comparison.list);
        else if (m_stats)
            PrintStatisticsText(std::cout, comparison.list, comparison.significance, kProgramTimeUnit);
        else
            PrintText(mode, comparison.list);
        // Flushes stdout before the gate failures go to stderr, so the list comes before the
        // reasons when both streams share a terminal.
        std::cout.flush();
        // Exits with 1 when PrintGateFailures reports a failing case, and 0 otherwise.
        return PrintGateFailures(std::cerr, cases) ? 1 : 0;
    }

private:
    // Copies only the options that were given. Absent ones stay empty, and RunComparison then
    // keeps the stored settings for them.
    CompareOptions Options(const RegressionGate& gate) const
    {
        CompareOptions options;
        if (m_smallOption->count() > 0)
            options.small = m_small;
        if (m_largeOption->count() > 0)
            options.large = m_large;
        // The rank test runs for --stats and for the significant gate, which judges its verdicts.
        options.test = m_stats || gate.Needs(GateCondition::kSignificant);
        if (m_levelOption->count() > 0)
            options.level = m_significance.level;
        if (m_effectOption->count() > 0)
            options.minimumEffect = m_significance.minimumEffect;
        return options;
    }

    // Every condition's name, for the check of --fail-on.
    static std::vector<std::string> ConditionNames()
    {
        std::vector<std::string> names;
        for (const auto& entry : GateConditionNames())
            names.push_back(entry.first);
        return names;
    }

    static void PrintJson(const CompareMode& mode, const CFuncCompareList& list,
                          const FuncCompareSignificance* significance)
    {
        Json rows = Json::array();
        // Counts rows by index, not by range, because the significance rows share the list's
        // numbering even when hidden rows are skipped.
        for (size_t r = 0; r < list.Rows().size(); ++r) {
            const CFuncCompareListData& row = list.Rows()[r];
            if (!row.shown)
                continue;
            Json out{{"source", row.sourceText},
                     {"function", row.functionText},
                     {"differs", row.differs != 0},
                     {"grade", GradeJson(row.RowGrade())},
                     {"r1", StatisticsJson(row.statistics1, SideText(mode, row.statistics1, row.text1))},
                     {"r2", StatisticsJson(row.statistics2, SideText(mode, row.statistics2, row.text2))}};
            if (significance != nullptr) {
                // Looks up the test result by the list row number r.
                const RowSignificance& result = significance->Rows().at(r);
                AddPercentilesJson(out["r1"], result.comparison.sides[0]);
                AddPercentilesJson(out["r2"], result.comparison.sides[1]);
                out["test"] = TestJson(result);
            }
            rows.push_back(std::move(out));
        }
        // dump(-1) writes the JSON on one line. error_handler_t::replace puts U+FFFD in place of
        // invalid UTF-8 in names instead of throwing.
        std::cout << Json{{"rows", rows}}.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    }

    // Times are time-stamp units (10 ns), as in JSON; a side without
    // measurements has empty figures.
    static void PrintCsv(const CFuncCompareList& list)
    {
        // CSV writes the raw values, while text output converts them with TimeText.
        std::vector<std::string> titles{"source", "function", "differs", "grade"};
        for (const char* side : {"r1", "r2"}) {
            titles.push_back(std::string(side) + " count");
            for (const char* figure : {"avg", "min", "max"})
                titles.push_back(std::string(side) + " " + figure + " [10 ns]");
        }
        std::cout << CsvLine(titles);
        for (const CFuncCompareListData& row : list.Rows()) {
            if (!row.shown)
                continue;
            const char* grade = GradeName(row.RowGrade());
            // An unmarked grade is an empty field here, null in JSON and "-" in text.
            std::vector<std::string> fields{row.sourceText, row.functionText, row.differs ? "true" : "false",
                                            grade ? grade : ""};
            for (const FunctionStatistics* side : {&row.statistics1, &row.statistics2}) {
                fields.push_back(std::to_string(side->count));
                for (int64_t value : side->values)
                    fields.push_back(side->count != 0 ? std::to_string(value) : "");
            }
            std::cout << CsvLine(fields);
        }
    }

    // Aligned columns like the record list's, times in ns.
    static void PrintText(const CompareMode& mode, const CFuncCompareList& list)
    {
        using Align = ColumnText::Align;
        // Columns without an alignment default to Align::Left. The figure columns added below are
        // set to the right.
        std::vector<ColumnText::Column> columns{{"source"}, {"function"}, {"differs"}, {"grade"}};
        for (const char* side : {"#1", "#2"}) {
            columns.push_back({std::string(side) + " count", Align::Right});
            for (const char* figure : {"avg", "min", "max"})
                columns.push_back({std::string(side) + " " + figure + " [ns]", Align::Right});
        }
        ColumnText table(std::move(columns));
        for (const CFuncCompareListData& row : list.Rows()) {
            if (!row.shown)
                continue;
            std::vector<std::string> cells{row.sourceText, row.functionText, row.differs ? "yes" : "no",
                                           GradeText(row.RowGrade())};
            for (const FunctionStatistics* side : {&row.statistics1, &row.statistics2}) {
                cells.push_back(std::to_string(side->count));
                for (int64_t value : side->values)
                    cells.push_back(side->count != 0 ? TimeText(value, kProgramTimeUnit) : "-");
            }
            table.Add(std::move(cells));
        }
        // The caption names the compared quantity, for example "Execution times of #1 and #2".
        std::cout << mode.quantity << " of #1 and #2\n";
        table.Print(std::cout);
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
    // Starts as "text" so that, without --format, Run takes the plain text path.
    std::string m_format = "text";
};

}  // namespace

// Defines a static registrar whose constructor adds a factory for this command to CommandFactories
// during static initialisation.
LUMO_REGISTER_COMMAND(CompareCommand)

}  // namespace lumo::cli
