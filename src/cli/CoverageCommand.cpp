// mxlumo coverage: which steps one build executed and the other did not.
// Both reports are analysed and their steps matched as for a comparison;
// the per-function table counts each function's matched steps, the steps
// executed on each side, the lost (executed in #1 only) and gained ones and
// the steps without a partner in the other build. Exit status 1 when steps
// were lost.
//
// Text shows the table and the lists of lost, gained and unmatched steps;
// JSON holds the same; CSV holds the table.

#include "cli/ColumnText.h"
#include "cli/CliFeedback.h"
#include "cli/Command.h"
#include "cli/CoverageText.h"
#include "cli/ReportSelection.h"
#include "compare/CoverageDifference.h"
#include "project/CRAStepSimple.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>

namespace lumo::cli {

namespace {

using Json = nlohmann::ordered_json;

// Column titles of the text table, in the order CountCells emits its values, so "steps" heads the
// matched count; all seven are right-aligned after the source and function columns.
const char* const kCountTitles[] = {"steps", "executed #1", "executed #2", "lost", "gained", "unmatched #1",
                                    "unmatched #2"};

// Turns a function's counts, or the totals, into seven decimal texts in the order of kCountTitles
// and of the CSV header. PrintText and PrintCsv both use it, so the table and the CSV columns line
// up.
std::vector<std::string> CountCells(const CoverageCounts& counts)
{
    std::vector<std::string> cells;
    for (int64_t value : {counts.matched, counts.executed[0], counts.executed[1], counts.lost, counts.gained,
                          counts.unmatched[0], counts.unmatched[1]})
        cells.push_back(std::to_string(value));
    return cells;
}

// The JSON keys put 1 and 2 where the text titles say "#1" and "#2"; "steps" carries the matched
// count, as in the table.
Json CountsJson(const CoverageCounts& counts)
{
    return {{"steps", counts.matched},       {"executed1", counts.executed[0]},   {"executed2", counts.executed[1]},
            {"lost", counts.lost},           {"gained", counts.gained},           {"unmatched1", counts.unmatched[0]},
            {"unmatched2", counts.unmatched[1]}};
}

// One side of a step pair for the JSON step list. side 0 is report #1 and side 1 is report #2; it
// indexes the executed and passes arrays. The result is null when that build has no step here,
// which is the case for the absent side of an unmatched step.
Json SideJson(const StepCoverage& step, int side)
{
    const CRAStepSimple* s = step.Step(side);
    if (s == nullptr)
        return nullptr;
    return {{"line", s->Line()}, {"step", s->Number().Value()}, {"executed", step.executed[size_t(side)]},
            {"passes", step.passes[size_t(side)]}};
}

class CoverageCommand : public Command {
public:
    std::string Name() const override { return "coverage"; }
    std::string Description() const override
    {
        return "steps executed in one report and not in the other (exit 1 when steps were lost)";
    }

    // Two reports are required. matchSteps is set here so that opening the reports pairs their
    // steps, which is what the coverage table counts.
    void Configure(CLI::App& app) override
    {
        AddReportOptions(app, m_request, 2);
        m_request.matchSteps = true;
        AddFormatOption(app, m_format, true);
    }

    // The steps run in order: open both reports, run their function analyses, then build the
    // difference from the two projects. When nothing matched, a warning is printed but output
    // still follows. Only a nonzero lost total gives exit status 1, so gained or unmatched steps
    // alone return 0.
    int Run() override
    {
        OpenedReports opened(m_request);
        opened.RunFunctionAnalyses();
        CoverageDifference coverage;
        coverage.Build(opened.Report(0).Project(), opened.Report(1).Project());
        if (coverage.NothingMatched())
            PrintWarning(coverage.Explanation());
        if (m_format == OutputFormat::Json)
            PrintJson(coverage);
        else if (m_format == OutputFormat::Csv)
            PrintCsv(coverage);
        else
            PrintText(coverage);
        // The output is flushed before the status is returned, so everything printed reaches the
        // stream before the command ends.
        std::cout.flush();
        return coverage.Totals().lost != 0 ? 1 : 0;
    }

private:
    // Prints one row per function, then a "total" row with an empty function cell, then the lost,
    // gained and unmatched lists. Each list appears only when it has at least one step.
    static void PrintText(const CoverageDifference& coverage)
    {
        std::vector<ColumnText::Column> columns = {{"source"}, {"function"}};
        for (const char* title : kCountTitles)
            columns.push_back({title, ColumnText::Align::Right});
        ColumnText table(std::move(columns));
        for (const FunctionCoverage& function : coverage.Functions()) {
            std::vector<std::string> cells = {function.sourceText, function.functionText};
            for (std::string& cell : CountCells(function.counts))
                cells.push_back(std::move(cell));
            table.Add(std::move(cells));
        }
        std::vector<std::string> total = {"total", ""};
        for (std::string& cell : CountCells(coverage.Totals()))
            total.push_back(std::move(cell));
        table.Add(std::move(total));
        table.Print(std::cout);
        PrintStepList(coverage, CoverageChange::kLost, "lost (executed in #1, not in #2)");
        PrintStepList(coverage, CoverageChange::kGained, "gained (executed in #2, not in #1)");
        PrintStepList(coverage, CoverageChange::kUnmatched, "unmatched (no partner in the other build)");
    }

    // Steps are visited function by function, through each function's step indices into
    // coverage.Steps(), so they are listed in function order. The title, preceded by a blank line,
    // is printed only before the first step that matches; when none matches, nothing at all is
    // printed. Unmatched steps get a "#1 " or "#2 " prefix, chosen by the side that has the step,
    // and no passes text, because only one side exists.
    static void PrintStepList(const CoverageDifference& coverage, CoverageChange change, const char* title)
    {
        bool any = false;
        for (const FunctionCoverage& function : coverage.Functions())
            for (size_t index : function.steps) {
                const StepCoverage& step = coverage.Steps()[index];
                if (step.change != change)
                    continue;
                if (!any)
                    std::cout << '\n' << title << ":\n";
                any = true;
                std::cout << "  " << (change == CoverageChange::kUnmatched ? (step.Step(0) ? "#1 " : "#2 ") : "")
                          << function.sourceText << ' ' << function.functionText << ": " << StepDescription(step)
                          << (change == CoverageChange::kUnmatched ? "" : ", passes " + PassesText(step)) << '\n';
            }
    }

    // The CSV holds only the per-function rows and has no total row, unlike the text table. The
    // source and function texts go through CsvField; the counts are plain numbers.
    static void PrintCsv(const CoverageDifference& coverage)
    {
        std::cout << "source,function,steps,executed1,executed2,lost,gained,unmatched1,unmatched2\n";
        for (const FunctionCoverage& function : coverage.Functions()) {
            std::cout << CsvField(function.sourceText) << ',' << CsvField(function.functionText);
            for (const std::string& cell : CountCells(function.counts))
                std::cout << ',' << cell;
            std::cout << '\n';
        }
    }

    // A single pass over the functions builds both arrays. Steps whose change is kUnchanged are
    // left out of "steps". The result is dumped on one line (indent -1), and
    // error_handler_t::replace substitutes invalid UTF-8 in the texts instead of throwing.
    static void PrintJson(const CoverageDifference& coverage)
    {
        Json functions = Json::array();
        Json steps = Json::array();
        for (const FunctionCoverage& function : coverage.Functions()) {
            Json row{{"source", function.sourceText}, {"function", function.functionText}};
            row.update(CountsJson(function.counts));
            functions.push_back(std::move(row));
            for (size_t index : function.steps) {
                const StepCoverage& step = coverage.Steps()[index];
                if (step.change != CoverageChange::kUnchanged)
                    steps.push_back({{"change", CoverageChangeName(step.change)},
                                     {"source", function.sourceText},
                                     {"function", function.functionText},
                                     {"r1", SideJson(step, 0)},
                                     {"r2", SideJson(step, 1)}});
            }
        }
        // "matched" is false, and "explanation" is present, only when nothing matched.
        Json out{{"matched", !coverage.NothingMatched()}};
        if (coverage.NothingMatched())
            out["explanation"] = coverage.Explanation();
        out["totals"] = CountsJson(coverage.Totals());
        out["functions"] = std::move(functions);
        out["steps"] = std::move(steps);
        std::cout << out.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    }

    ReportRequest m_request;
    OutputFormat m_format = OutputFormat::Text;
};

}  // namespace

LUMO_REGISTER_COMMAND(CoverageCommand)

}  // namespace lumo::cli
