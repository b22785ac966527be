#pragma once
// One measurement pane without its window: the measurements of the function
// last double-clicked in the comparison list, one row per measurement,
// through a per-function index over a report's function-data table. The
// execution-time pane lists the times over the function's FuncOut steps (in
// the call-sequence mode the net times), the period pane the periods of its
// FuncIn step. Rows are 64-bit; nothing is held per row in memory.

#include "analysis/CFuncPeriodIdx.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class CFuncPeriodData;
class CRAFuncProp;
class IProgress;

class MeasurementPane {
public:
    enum class Kind { ExecTime, Period };
    static constexpr int kNumberColumn = 0;
    static constexpr int kValueColumn = 1;
    static constexpr int kColumnCount = 2;

    // One row as the pane shows it.
    struct Row {
        uint64_t number = 0;       // the measurement's place in record order, from 1
        int64_t value = 0;         // time-stamp units
        uint32_t startRecord = 0;  // record of the start hit
        uint32_t endRecord = 0;    // record that ended the measurement
    };

    MeasurementPane(int side, Kind kind) : m_side(side), m_kind(kind) {}

    int Side() const { return m_side; }
    Kind GetKind() const { return m_kind; }
    const CRAFuncProp* Function() const { return m_function; }
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption) { m_caption = caption; }

    // Lists the function's measurements of the table (periods of its FuncIn
    // step, or the times over its FuncOut steps). progressMaximum is the
    // expected count (0: no progress). False when the index could not be
    // made or the build was cancelled: the pane is then empty.
    bool Show(CFuncPeriodData& table, const CRAFuncProp& function, IProgress* progress, uint64_t progressMaximum);
    // Forgets the function and its rows; the caption stays.
    void Clear();

    uint64_t Count();
    bool ReadRow(uint64_t row, Row& out);

    // A header click: column 0 sorts by start record, column 1 by value;
    // the column of the active sort again only reverses. False when the
    // sort was cancelled (the list is then in record order again).
    bool SortByColumn(int column, IProgress* progress);
    // The column of the active sort, -1 for record order.
    int SortColumn() const;
    bool IsReverse() const { return m_index.IsReverse(); }

    // The first row in list order with the smallest or largest value; -1
    // when the list is empty, a row cannot be read or the progress cancels.
    int64_t ExtremeRow(bool largest, IProgress* progress = nullptr);

    // Column titles; the value column carries the unit's suffix.
    std::vector<std::string> Titles(int timeUnit) const;
    // The cell as the list shows it: the measurement's number, or its value
    // as a time text without suffix. Empty for a row that cannot be read.
    std::string CellText(uint64_t row, int column, int timeUnit);
    // The rows in list order as the clipboard takes them (tab between
    // cells, CR LF between rows); nothing without rows and header.
    std::optional<std::string> CopyText(const std::vector<uint64_t>& rows, bool withHeader, int timeUnit);

    // Where the index files go (default: "LocalTemp").
    void SetTempFolder(const std::string& folder) { m_index.SetTempFolder(folder); }

private:
    int64_t FirstRowWithValue(int64_t value, bool ascending);

    int m_side;
    Kind m_kind;
    const CRAFuncProp* m_function = nullptr;
    std::string m_caption;
    CFuncPeriodIdx m_index;
};

}  // namespace lumo
