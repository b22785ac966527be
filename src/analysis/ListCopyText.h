#pragma once
// The text that copying rows of a list puts on the clipboard: cells joined
// by a tab, rows joined by CR LF, optionally after a header line of the
// column titles. The measurement panes copy their rows this way; the GUI
// puts the text on the clipboard.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class CFuncPeriodIdx;

// The rows in list order. Nothing when no row is selected and no header is
// asked for; the last row ends without CR LF.
std::optional<std::string> ListCopyText(const std::vector<std::string>& titles, const std::vector<uint64_t>& rows,
                                        bool withHeader,
                                        const std::function<std::string(uint64_t row, size_t column)>& cellText);

// The two columns of a measurement pane over its per-function index.
class MeasurementListText {
public:
    enum class Pane { ExecTime, Period };

    MeasurementListText(CFuncPeriodIdx& index, Pane pane) : m_index(index), m_pane(pane) {}

    // The column titles; the value column carries the time unit's suffix.
    std::vector<std::string> Titles(int timeUnit) const;
    // Column 0: the measurement's start record number + 1; column 1: its
    // value as a time text in the unit. Empty for a row that cannot be read.
    std::string CellText(uint64_t row, size_t column, int timeUnit) const;
    // The copy of the rows (commands 10065 with header, 10185 without).
    std::optional<std::string> Copy(const std::vector<uint64_t>& rows, bool withHeader, int timeUnit) const;

private:
    CFuncPeriodIdx& m_index;
    Pane m_pane;
};

}  // namespace lumo
