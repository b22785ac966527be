/*
 * Renders the rank-test results of a comparison: JSON fragments for a side's percentiles and for a
 * row's test, and a text table. The table joins the list's shown rows with their significance rows
 * by index. A side without measurements gets null in JSON and "-" in text. An untested row gets a
 * null test in JSON and five "-" cells in text.
 */
#include "cli/CompareStatistics.h"

#include "cli/ColumnText.h"
#include "compare/CFuncCompareList.h"
#include "report/TimeText.h"

namespace lumo::cli {
namespace {

using Json = nlohmann::ordered_json;

// Gives null for any other verdict, which VerdictJson turns into JSON null.
const char* VerdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::kSlower: return "slower";
    case Verdict::kFaster: return "faster";
    case Verdict::kNoChange: return "none";
    default: return nullptr;
    }
}

// A signed time: "+1,230ns" or "-40ns".
std::string ShiftText(int64_t shift, int timeUnit)
{
    // TimeText supplies the minus for negative shifts. Only positive shifts get "+", and zero
    // stays unsigned.
    return (shift > 0 ? "+" : "") + TimeText(shift, timeUnit, true);
}

void AddSideCells(std::vector<std::string>& cells, const PercentileSummary& side, int timeUnit)
{
    cells.push_back(std::to_string(side.count));
    // Each side fills one count cell and four percentile cells, matching the four titles added per
    // side in PrintStatisticsText.
    for (int64_t value : {side.p50, side.p90, side.p99, side.p999})
        cells.push_back(side.count != 0 ? TimeText(value, timeUnit, true) : "-");
}

}  // namespace

Json VerdictJson(Verdict verdict)
{
    const char* name = VerdictName(verdict);
    return name ? Json(name) : Json(nullptr);
}

void AddPercentilesJson(Json& side, const PercentileSummary& summary)
{
    const bool any = summary.count != 0;
    side["p50"] = any ? Json(summary.p50) : Json(nullptr);
    side["p90"] = any ? Json(summary.p90) : Json(nullptr);
    side["p99"] = any ? Json(summary.p99) : Json(nullptr);
    side["p999"] = any ? Json(summary.p999) : Json(nullptr);
}

Json TestJson(const RowSignificance& row)
{
    // An untested row gives JSON null instead of an object of zeros.
    if (!row.Tested())
        return nullptr;
    const SampleComparison& comparison = row.comparison;
    return {{"u", comparison.test.u},
            {"p", comparison.test.p},
            {"pAdjusted", row.adjustedP},
            {"cliffsDelta", comparison.test.cliffsDelta},
            {"medianShift", comparison.medianShift},
            {"verdict", VerdictJson(row.verdict)}};
}

void PrintStatisticsText(std::ostream& out, const CFuncCompareList& list, const FuncCompareSignificance& significance,
                         int timeUnit)
{
    using Align = ColumnText::Align;
    std::vector<ColumnText::Column> columns = {{"source"}, {"function"}};
    for (const char* side : {"#1", "#2"}) {
        columns.push_back({std::string(side) + " count", Align::Right});
        for (const char* percentile : {"p50", "p90", "p99", "p99.9"})
            columns.push_back({std::string(side) + " " + percentile, Align::Right});
    }
    for (const char* title : {"shift", "delta", "p", "p adj."})
        columns.push_back({title, Align::Right});
    columns.push_back({"verdict"});
    ColumnText table(std::move(columns));
    for (size_t r = 0; r < list.Rows().size(); ++r) {
        const CFuncCompareListData& row = list.Rows()[r];
        if (!row.shown)
            continue;
        // Relies on the significance rows sharing the list's row numbering, so the significance
        // must have been evaluated for this same list.
        const RowSignificance& result = significance.Rows().at(r);
        std::vector<std::string> cells = {row.sourceText, row.functionText};
        AddSideCells(cells, result.comparison.sides[0], timeUnit);
        AddSideCells(cells, result.comparison.sides[1], timeUnit);
        if (result.Tested()) {
            cells.push_back(ShiftText(result.comparison.medianShift, timeUnit));
            // "%+.3f" always shows a sign, so 0.25 prints as "+0.250". "%.3g" keeps three
            // significant digits, so 0.0001234 prints as "0.000123".
            cells.push_back(FormattedNumber("%+.3f", result.comparison.test.cliffsDelta));
            cells.push_back(FormattedNumber("%.3g", result.comparison.test.p));
            cells.push_back(FormattedNumber("%.3g", result.adjustedP));
            // kNoChange reads "no change" here, while JSON writes "none".
            cells.push_back(result.verdict == Verdict::kNoChange ? "no change" : VerdictName(result.verdict));
        } else {
            // Fills the shift, delta, p, p adj. and verdict columns so that every row keeps the
            // full column count.
            cells.insert(cells.end(), {"-", "-", "-", "-", "-"});
        }
        table.Add(std::move(cells));
    }
    table.Print(out);
}

}  // namespace lumo::cli
