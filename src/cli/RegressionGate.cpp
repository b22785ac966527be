/*
 * Judges each shown row of a comparison against the enabled gate conditions and renders the
 * outcome for people and for CI. Judge builds one GateCase per shown row, with RowDetails as its
 * details and one failure reason per condition met, and records which coverage functions those
 * rows matched. When coverage is given and lost coverage is a condition, a second pass adds cases
 * for functions with lost steps that no shown row matched. PrintGateFailures and WriteJUnit only
 * read the finished cases, so both can render the same result.
 */
#include "cli/RegressionGate.h"

#include "cli/ColumnText.h"
#include "cli/CoverageText.h"
#include "cli/MarkupText.h"
#include "compare/CoverageDifference.h"
#include "report/TimeText.h"

#include <algorithm>

namespace lumo::cli {
namespace {

// The details start with both rows' texts. The difference grade is added only when GradeName gives
// a name for it, and the median shift, adjusted p and Cliff's delta only for a tested row.
std::string RowDetails(const CFuncCompareListData& row, const RowSignificance* significance)
{
    std::string text = "#1: " + row.text1 + "; #2: " + row.text2;
    if (const char* grade = GradeName(row.RowGrade()))
        text += "; difference " + std::string(grade);
    if (significance != nullptr && significance->Tested()) {
        const int64_t shift = significance->comparison.medianShift;
        // A plus sign is added here only for a positive shift.
        text += "; median " + std::string(shift > 0 ? "+" : "") + TimeText(shift, kProgramTimeUnit, true) +
                ", p adj. " + FormattedNumber("%.3g", significance->adjustedP) + ", Cliff's delta " +
                FormattedNumber("%+.3f", significance->comparison.test.cliffsDelta);
    }
    return text;
}

void AddLostSteps(const CoverageDifference& coverage, const FunctionCoverage& function,
                  std::vector<std::string>& failures)
{
    // function.steps are indices into coverage.Steps(); each step whose change is kLost adds its
    // own reason.
    for (size_t index : function.steps) {
        const StepCoverage& step = coverage.Steps()[index];
        if (step.change == CoverageChange::kLost)
            failures.push_back("lost coverage: " + StepDescription(step) + " ran " + PassesText(step));
    }
}

}  // namespace

const std::map<std::string, GateCondition>& GateConditionNames()
{
    // Built once, on the first call, and shared by every caller.
    static const std::map<std::string, GateCondition> names{{"large", GateCondition::kLarge},
                                                            {"significant", GateCondition::kSignificant},
                                                            {"lost-coverage", GateCondition::kLostCoverage}};
    return names;
}

bool RegressionGate::Needs(GateCondition condition) const
{
    // A linear search over the given conditions; a condition listed twice changes nothing.
    return std::find(m_conditions.begin(), m_conditions.end(), condition) != m_conditions.end();
}

std::vector<GateCase> RegressionGate::Judge(const ComparisonResult& comparison,
                                            const CoverageDifference* coverage) const
{
    std::vector<GateCase> cases;
    std::vector<const FunctionCoverage*> judged;
    const auto& rows = comparison.list.Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const CFuncCompareListData& row = rows[r];
        // Rows hidden in the list get no case at all, passing or failing.
        if (!row.shown)
            continue;
        const RowSignificance* significance = comparison.Significance(r);
        GateCase out{row.sourceText, row.functionText, RowDetails(row, significance), {}};
        if (Needs(GateCondition::kLarge) && row.RowGrade() == CFuncCompareListData::Grade::kLarge)
            out.failures.push_back("large difference (#1: " + row.text1 + "; #2: " + row.text2 + ")");
        if (Needs(GateCondition::kSignificant) && significance != nullptr &&
            significance->verdict == Verdict::kSlower)
            out.failures.push_back("significantly slower in #2 (" +
                                   out.details.substr(out.details.find("median")) + ")");
        const FunctionCoverage* function =
            coverage != nullptr ? coverage->FindFunction(row.sourceText, row.functionText) : nullptr;
        if (function != nullptr) {
            // Recorded for the second pass, so a function is not reported twice.
            judged.push_back(function);
            if (Needs(GateCondition::kLostCoverage))
                AddLostSteps(*coverage, *function, out.failures);
        }
        cases.push_back(std::move(out));
    }
    if (coverage == nullptr || !Needs(GateCondition::kLostCoverage))
        return cases;
    for (const FunctionCoverage& function : coverage->Functions()) {
        // Functions without lost steps, or already matched through a shown row, are skipped; the
        // match is by address, against the pointers FindFunction returned.
        if (function.counts.lost == 0 || std::find(judged.begin(), judged.end(), &function) != judged.end())
            continue;
        GateCase out{function.sourceText, function.functionText, "not measured in either report", {}};
        AddLostSteps(*coverage, function, out.failures);
        cases.push_back(std::move(out));
    }
    return cases;
}

bool PrintGateFailures(std::ostream& out, const std::vector<GateCase>& cases)
{
    bool failed = false;
    for (const GateCase& c : cases)
        for (const std::string& reason : c.failures) {
            out << "mxlumo: the gate fails: " << c.sourceText << ' ' << c.functionText << ": " << reason << '\n';
            failed = true;
        }
    return failed;
}

void WriteJUnit(std::ostream& out, const std::string& suiteName, const std::vector<GateCase>& cases)
{
    // Counted once and written on both testsuites and testsuite, which hold the same cases.
    const auto failures = std::count_if(cases.begin(), cases.end(), [](const GateCase& c) { return c.Failed(); });
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<testsuites name=\"mxlumo\" tests=\"" << cases.size() << "\" failures=\"" << failures << "\">\n"
        << "  <testsuite name=\"" << MarkupEscape(suiteName) << "\" tests=\"" << cases.size() << "\" failures=\""
        << failures << "\" errors=\"0\" skipped=\"0\">\n";
    for (const GateCase& c : cases) {
        out << "    <testcase classname=\"" << MarkupEscape(c.sourceText) << "\" name=\""
            << MarkupEscape(c.functionText) << "\">\n";
        if (c.Failed()) {
            std::string all;
            for (const std::string& reason : c.failures)
                all += (all.empty() ? "" : "\n") + reason;
            // The message attribute holds only the first reason, while the element body lists all
            // reasons one per line; every text goes through MarkupEscape.
            out << "      <failure message=\"" << MarkupEscape(c.failures.front()) << "\" type=\"regression\">"
                << MarkupEscape(all) << "</failure>\n";
        }
        out << "      <system-out>" << MarkupEscape(c.details) << "</system-out>\n"
            << "    </testcase>\n";
    }
    out << "  </testsuite>\n</testsuites>\n";
}

}  // namespace lumo::cli
