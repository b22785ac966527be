#pragma once
// Which rows of the function comparison list changed for real: for each row,
// the distributions of the function's individual measurements in both
// reports (percentiles), the Mann-Whitney U test of #1 against #2, the
// p-values adjusted across the list (Benjamini-Hochberg over the tested
// rows) and a verdict from the significance settings.
//
// Each report's function-data table is read once for the whole list (see
// SortedMeasurementGroups), so the cost does not grow with the rows. Results
// are raw values, in the order of the list's rows, for a list model or the
// command line to present.

#include "analysis/SampleComparison.h"
#include "analysis/SignificanceSettings.h"

#include <string>
#include <vector>

namespace lumo {

class CFuncCompareList;
class CFuncPeriodData;
class IProgress;

struct RowSignificance {
    SampleComparison comparison;
    double adjustedP = 1;  // when tested
    Verdict verdict = Verdict::kNotTested;

    bool Tested() const { return verdict != Verdict::kNotTested; }
};

class FuncCompareSignificance {
public:
    void SetTempFolder(const std::string& folder) { m_tempFolder = folder; }

    // The measurements come from each report's table of the mode's
    // measurements (execution times or net times: mode 1, keyed by the
    // function's FuncOut steps; periods: otherwise, its FuncIn step). Rows
    // the list does not show, and rows whose function one report never
    // measured, are not tested. False when the progress cancels or a
    // temporary file fails; the rows are then empty.
    bool Evaluate(const CFuncCompareList& list, int mode, CFuncPeriodData& table1, CFuncPeriodData& table2,
                  const SignificanceSettings& settings, IProgress* progress = nullptr);
    // New verdicts from the same tests, for changed settings.
    void Judge(const SignificanceSettings& settings);
    void Clear() { m_rows.clear(); }

    // One per row of the list, in its order.
    const std::vector<RowSignificance>& Rows() const { return m_rows; }

private:
    std::string m_tempFolder;
    std::vector<RowSignificance> m_rows;
};

}  // namespace lumo
