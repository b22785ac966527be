/*
 * Builds one comparison page by writing HTML straight to a stream. WriteHtmlReport writes the head
 * with the inline style, then the sections in a fixed order: report headers, the comparison list
 * and distributions when a comparison exists (otherwise a note giving the problem), coverage when
 * present, and the record difference blocks. The section writers share only the stream and the
 * read-only content and keep no state of their own. Texts taken from the reports go through E, so
 * odd record texts cannot break the markup.
 */
#include "cli/HtmlReport.h"

#include "cli/ColumnText.h"
#include "cli/CoverageText.h"
#include "cli/MarkupText.h"
#include "compare/CoverageDifference.h"
#include "report/TimeText.h"

namespace lumo::cli {
namespace {

// The row classes large, slower and lost get a warm background, while gained and faster get a blue
// one; r1/r2 and pre.del/pre.add colour the two reports' records. These class names must match the
// ones the section writers emit.
const char* const kStyle = R"(
body { font: 14px/1.4 system-ui, sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.5em; } h2 { font-size: 1.2em; margin-top: 1.6em; border-bottom: 1px solid #ccc; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #ccc; padding: 2px 8px; text-align: left; vertical-align: top; }
th { background: #f0f0f0; } td.n { text-align: right; font-variant-numeric: tabular-nums; }
tr.large td, tr.slower td, tr.lost td { background: #fde8d8; }
tr.gained td, tr.faster td { background: #dcebf7; }
.mark { font-weight: bold; }
.note { color: #555; font-style: italic; }
.r1 { color: #0072B2; font-weight: bold; } .r2 { color: #B36B00; font-weight: bold; }
pre { font: 12px/1.3 monospace; margin: 0; white-space: pre-wrap; }
pre.del { background: #eef4fa; border-left: 4px solid #0072B2; padding-left: 4px; }
pre.add { background: #fdf3e4; border-left: 4px solid #E69F00; padding-left: 4px; }
figure { margin: 0.5em 0 1.2em 0; } figcaption { font-weight: bold; }
)";

std::string E(const std::string& text)
{
    return MarkupEscape(text);
}

// Numeric cells get class "n", which right-aligns them with tabular digits so that columns of
// numbers line up.
std::string Cell(const std::string& text, bool numeric = false)
{
    return std::string(numeric ? "<td class=\"n\">" : "<td>") + E(text) + "</td>";
}

// Titles are escaped as well; an empty title gives the empty corner cell of the header table.
std::string HeaderRow(std::initializer_list<const char*> titles)
{
    std::string row = "<tr>";
    for (const char* title : titles)
        row += "<th>" + E(title) + "</th>";
    return row + "</tr>\n";
}

// Any verdict value other than these three prints "-".
const char* VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::kSlower: return "slower";
    case Verdict::kFaster: return "faster";
    case Verdict::kNoChange: return "no change";
    default: return "-";
    }
}

void WriteHeaders(std::ostream& out, const HtmlReportContent& content)
{
    out << "<h2>Reports</h2>\n<table>\n" << HeaderRow({"", "#1", "#2"});
    // Applies the accessor to both reports so that each header line shows #1 beside #2; the
    // accessor's result goes into Cell and is escaped there.
    const auto row = [&](const char* title, auto value) {
        out << "<tr><th>" << title << "</th>" << Cell(value(content.reports[0])) << Cell(value(content.reports[1]))
            << "</tr>\n";
    };
    row("environment", [](const ReportHeaderInfo& r) { return r.environment; });
    row("report", [](const ReportHeaderInfo& r) { return r.report; });
    row("folder", [](const ReportHeaderInfo& r) { return r.folder; });
    row("date", [](const ReportHeaderInfo& r) { return r.date; });
    row("comment", [](const ReportHeaderInfo& r) { return r.comment; });
    row("records", [](const ReportHeaderInfo& r) { return std::to_string(r.records); });
    // For example, formatType 3 with version "2.1" gives "3 (2.1)".
    row("format", [](const ReportHeaderInfo& r) { return std::to_string(r.formatType) + " (" + r.version + ")"; });
    row("recording started", [](const ReportHeaderInfo& r) { return r.startTime.empty() ? "-" : r.startTime; });
    out << "</table>\n";
}

void WriteComparison(std::ostream& out, const HtmlReportContent& content)
{
    out << "<h2>Comparison list (" << E(content.mode) << ")</h2>\n";
    // Requires a non-null comparison; WriteHtmlReport calls this only in that case.
    const ComparisonResult& comparison = *content.comparison;
    out << "<table>\n"
        << HeaderRow({"source", "function", "#1", "#2", "grade", "median shift", "p adj.", "Cliff's delta", "verdict"});
    const auto& rows = comparison.list.Rows();
    // The raw index r, not a count of shown rows, is passed to Significance, so hidden rows do not
    // shift which test belongs to which row.
    for (size_t r = 0; r < rows.size(); ++r) {
        const CFuncCompareListData& row = rows[r];
        if (!row.shown)
            continue;
        const RowSignificance* test = comparison.Significance(r);
        // A row can have a significance entry that was not tested; it still shows its verdict
        // text, but its numeric columns get dashes.
        const bool tested = test != nullptr && test->Tested();
        const char* grade = GradeName(row.RowGrade());
        const std::string verdict = test != nullptr ? VerdictText(test->verdict) : "-";
        // Colour priority is a tested slower or faster verdict first, then a "large" grade,
        // otherwise no class; a large-grade row tested as faster is coloured "faster".
        const char* rowClass = tested && test->verdict == Verdict::kSlower   ? "slower"
                               : tested && test->verdict == Verdict::kFaster ? "faster"
                               : grade != nullptr && std::string(grade) == "large" ? "large"
                                                                                    : "";
        out << "<tr class=\"" << rowClass << "\">" << Cell(row.sourceText) << Cell(row.functionText)
            << Cell(row.text1) << Cell(row.text2) << Cell(grade != nullptr ? grade : "-");
        if (tested) {
            const int64_t shift = test->comparison.medianShift;
            // Only a positive shift gets an added "+". The adjusted p is shown with three
            // significant digits, and Cliff's delta is shown signed with three decimals.
            out << Cell((shift > 0 ? "+" : "") + TimeText(shift, kProgramTimeUnit, true), true)
                << Cell(FormattedNumber("%.3g", test->adjustedP), true)
                << Cell(FormattedNumber("%+.3f", test->comparison.test.cliffsDelta), true);
        } else {
            out << Cell("-", true) << Cell("-", true) << Cell("-", true);
        }
        out << "<td class=\"mark\">" << E(verdict) << "</td></tr>\n";
    }
    out << "</table>\n";
}

void WriteDistributions(std::ostream& out, const HtmlReportContent& content)
{
    out << "<h2>Distributions of the most changed functions</h2>\n";
    // With no distributions the loop below writes nothing, so the note is the section's only
    // content.
    if (content.distributions.empty())
        out << "<p class=\"note\">No function was measured in both reports.</p>\n";
    for (const FunctionDistribution& d : content.distributions) {
        out << "<figure><figcaption>" << E(d.sourceText + " " + d.functionText);
        // The verdict and the median move from #1 to #2 are added to the caption only for a tested
        // function.
        if (d.test != nullptr && d.test->Tested())
            out << " (" << E(VerdictText(d.test->verdict)) << ", median " << E(TimeText(d.test->comparison.sides[0].p50, kProgramTimeUnit, true))
                << " \u2192 " << E(TimeText(d.test->comparison.sides[1].p50, kProgramTimeUnit, true)) << ")";
        out << "</figcaption>\n" << SvgHistogram(d.picture) << "</figure>\n";
    }
}

// Writes the rows of one change kind, going through functions in coverage order and their step
// indices into Steps(). WriteCoverage calls it once per kind, so the table groups lost, then
// gained, then unmatched steps.
void WriteStepList(std::ostream& out, const CoverageDifference& coverage, CoverageChange change)
{
    for (const FunctionCoverage& function : coverage.Functions())
        for (size_t index : function.steps) {
            const StepCoverage& step = coverage.Steps()[index];
            if (step.change != change)
                continue;
            // An unmatched step exists on one side only, so the column names that side (a step
            // present in #1 means "#1 only"); matched steps show their pass counts instead.
            const std::string side = change == CoverageChange::kUnmatched ? (step.Step(0) ? "#1 only" : "#2 only")
                                                                           : PassesText(step);
            out << "<tr class=\"" << CoverageChangeName(change) << "\"><td class=\"mark\">"
                << CoverageChangeName(change) << "</td>" << Cell(function.sourceText) << Cell(function.functionText)
                << Cell(StepDescription(step)) << Cell(side) << "</tr>\n";
        }
}

void WriteCoverage(std::ostream& out, const CoverageDifference& coverage)
{
    const CoverageCounts& totals = coverage.Totals();
    out << "<h2>Coverage difference</h2>\n";
    // The explanation is only added; the totals and the per-function table still follow it.
    if (coverage.NothingMatched())
        out << "<p class=\"note\">" << E(coverage.Explanation()) << "</p>\n";
    out << "<p>" << totals.matched << " matched steps: " << totals.executed[0] << " executed in #1, "
        << totals.executed[1] << " in #2; <b>" << totals.lost << " lost</b>, <b>" << totals.gained
        << " gained</b>; " << totals.unmatched[0] << " steps only in #1, " << totals.unmatched[1]
        << " only in #2.</p>\n";
    out << "<table>\n"
        << HeaderRow({"source", "function", "steps", "executed #1", "executed #2", "lost", "gained", "unmatched #1",
                      "unmatched #2"});
    for (const FunctionCoverage& f : coverage.Functions()) {
        const CoverageCounts& c = f.counts;
        // A function with both lost and gained steps is coloured as lost.
        out << "<tr class=\"" << (c.lost ? "lost" : c.gained ? "gained" : "") << "\">" << Cell(f.sourceText)
            << Cell(f.functionText);
        // The order of these values must match the order of the header titles above.
        for (int64_t value : {c.matched, c.executed[0], c.executed[1], c.lost, c.gained, c.unmatched[0], c.unmatched[1]})
            out << Cell(std::to_string(value), true);
        out << "</tr>\n";
    }
    out << "</table>\n";
    // With no lost, gained or unmatched steps, every step row would be filtered out, so the step
    // table is left out entirely.
    if (totals.lost + totals.gained + totals.unmatched[0] + totals.unmatched[1] == 0)
        return;
    out << "<table>\n" << HeaderRow({"change", "source", "function", "step", "passes"});
    for (CoverageChange change : {CoverageChange::kLost, CoverageChange::kGained, CoverageChange::kUnmatched})
        WriteStepList(out, coverage, change);
    out << "</table>\n";
}

// The lines may hold fewer texts than count records. For example, count 12 with 5 lines writes
// those 5 and then "… 7 more records". A count of 0 writes no pre element at all.
void WriteLines(std::ostream& out, const char* cssClass, char sign, const std::vector<std::string>& lines,
                int64_t count)
{
    if (count == 0)
        return;
    out << "<pre class=\"" << cssClass << "\">";
    for (const std::string& line : lines)
        out << sign << E(line) << '\n';
    if (int64_t(lines.size()) < count)
        out << "\u2026 " << count - int64_t(lines.size()) << " more records\n";
    out << "</pre>\n";
}

void WriteBlocks(std::ostream& out, const HtmlReportContent& content)
{
    out << "<h2>Record difference</h2>\n<p>" << content.totalBlocks << " difference blocks";
    // totalBlocks can exceed the blocks kept; with 40 in total and 10 kept, this reads "40
    // difference blocks; the first 10 follow."
    if (content.totalBlocks > content.blocks.size())
        out << "; the first " << content.blocks.size() << " follow";
    out << ". Positions are 0-based record numbers; <span class=\"r1\">-</span> records of #1, "
        << "<span class=\"r2\">+</span> records of #2.</p>\n";
    for (const DiffBlockText& b : content.blocks) {
        // The heading uses the unified-diff hunk form, giving each side's 0-based start record and
        // record count.
        out << "<h3>@@ -" << b.block.position1 << "," << b.block.count1 << " +" << b.block.position2 << ","
            << b.block.count2 << " @@</h3>\n";
        WriteLines(out, "del", '-', b.lines1, b.block.count1);
        WriteLines(out, "add", '+', b.lines2, b.block.count2);
    }
}

}  // namespace

void WriteHtmlReport(std::ostream& out, const HtmlReportContent& content)
{
    const std::string title = content.reports[0].environment + "/" + content.reports[0].report + " against " +
                              content.reports[1].environment + "/" + content.reports[1].report;
    // The XHTML namespace and the self-closed meta element keep the page well-formed XML.
    out << "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
        << "<meta charset=\"utf-8\" />\n<title>MX-Lumo: " << E(title) << "</title>\n<style>" << kStyle
        << "</style>\n</head>\n<body>\n<h1>MX-Lumo comparison: " << E(title) << "</h1>\n";
    WriteHeaders(out, content);
    // Distributions rely on the comparison's tests, so they are written only when a comparison
    // exists; otherwise the problem text explains its absence.
    if (content.comparison != nullptr) {
        WriteComparison(out, content);
        WriteDistributions(out, content);
    } else {
        out << "<h2>Comparison list (" << E(content.mode) << ")</h2>\n<p class=\"note\">No comparison: "
            << E(content.problem) << "</p>\n";
    }
    if (content.coverage != nullptr)
        WriteCoverage(out, *content.coverage);
    WriteBlocks(out, content);
    out << "</body>\n</html>\n";
}

}  // namespace lumo::cli
