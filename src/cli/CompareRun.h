#pragma once
// One run of the function comparison of two reports in a comparison mode, as
// the main window builds it after the mode command: the reports' analyses
// for the mode, the list filled and evaluated with the compare settings (and
// the command line's limits), and, when asked, each row's rank test. Shared
// by the commands that show a comparison (compare, report).

#include "analysis/SignificanceSettings.h"
#include "compare/CFuncCompareList.h"
#include "compare/FuncCompareSignificance.h"
#include "report/TimeText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumo {
class CFuncPeriodData;
class IFunctionStatistics;
}  // namespace lumo

namespace lumo::cli {

class OpenedReports;

// A comparison mode: its name, the list's mode number, what the reports
// must have run for it, where its statistics come from and which
// function-data table holds its individual measurements. A new mode is one
// more entry in the table.
struct CompareMode {
    const char* name;
    int listMode;
    const char* quantity;  // what the rows compare, for the text output's caption
    const char* rowText;   // a side's text when the list's own does not fit the mode; empty: the list's
    void (*prepare)(OpenedReports& opened);
    const IFunctionStatistics& (*statistics)(OpenedReports& opened, int side);
    CFuncPeriodData& (*measurements)(OpenedReports& opened, int side);
};

std::vector<std::string> CompareModeNames();
// Null for an unknown name.
const CompareMode* FindCompareMode(const std::string& name);

// "large", "small"; null for an unmarked row.
const char* GradeName(CFuncCompareListData::Grade grade);

struct CompareOptions {
    std::optional<int32_t> small;  // mark differences up to this as small
    std::optional<int32_t> large;  // mark differences from this on as large
    bool test = false;             // run the rank test of every row
    std::optional<double> level;   // override the stored significance settings
    std::optional<double> minimumEffect;
};

struct ComparisonResult {
    CFuncCompareList list;
    FuncCompareSignificance significance;  // rows only when tested
    bool tested = false;

    // The row's test result; null when the rows were not tested.
    const RowSignificance* Significance(size_t row) const
    {
        return tested && row < significance.Rows().size() ? &significance.Rows()[row] : nullptr;
    }
};

// The time unit of the list texts: nanoseconds, the lists' default.
inline constexpr int kProgramTimeUnit = kTimeUnitNs;

// Runs the mode on the opened reports; throws on failure.
void RunComparison(OpenedReports& opened, const CompareMode& mode, const CompareOptions& options,
                   ComparisonResult& result);

}  // namespace lumo::cli
