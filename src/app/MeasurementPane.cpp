/*
 * Fills and reads one measurement pane through its CFuncPeriodIdx. Show builds the index for the
 * function's FuncIn step or FuncOut steps, and ReadRow, CellText and CopyText then read rows from
 * it in the current sort order. SortByColumn changes that order on the index itself. ExtremeRow
 * either bisects a value-sorted list or scans it row by row. An unbuilt index reads as zero rows.
 */
#include "app/MeasurementPane.h"

#include "analysis/CFuncPeriodData.h"
#include "analysis/FuncTableNames.h"
#include "analysis/FunctionSummary.h"
#include "analysis/stFuncPeriod.h"
#include "analysis/ListCopyText.h"
#include "platform/IProgress.h"
#include "project/CRAFuncProp.h"
#include "project/CRAStepProp.h"
#include "report/TimeText.h"

namespace lumo {
namespace {

// The scan for the smallest or largest value asks the progress this often.
constexpr uint64_t kScanPoll = 4096;

}  // namespace

bool MeasurementPane::Show(CFuncPeriodData& table, const CRAFuncProp& function, IProgress* progress,
                           uint64_t progressMaximum)
{
    Clear();
    // The function is kept even when no index is built below, so the pane names a function with
    // zero rows.
    m_function = &function;
    const CRAStepProp* entry = EntryStepOf(function);
    if (entry == nullptr)
        return true;  // a function without a FuncIn step has no measurements
    const uint32_t key = function.Key().Value();
    // Periods are indexed by the FuncIn step's number alone; execution times by the numbers of all
    // FuncOut steps.
    if (m_kind == Kind::Period)
        return m_index.Build(table, PeriodPaneIndexName(m_side), key, entry->Number().Value(), progress,
                             progressMaximum);
    std::vector<uint16_t> numbers;
    for (const CRAStepProp* exit : ExitStepsOf(function))
        numbers.push_back(exit->Number().Value());
    if (numbers.empty())
        return true;
    return m_index.BuildForKeys(table, ExecTimePaneIndexName(m_side), key, numbers, progress, progressMaximum);
}

void MeasurementPane::Clear()
{
    m_function = nullptr;
    m_index.Close();
}

uint64_t MeasurementPane::Count() { return m_index.IsBuilt() ? m_index.Count() : 0; }

bool MeasurementPane::ReadRow(uint64_t row, Row& out)
{
    stFuncPeriod record;
    if (!m_index.IsBuilt() || m_index.ReadItem(row, record) < 0)
        return false;
    // The number is the place in record order whatever the sort: a row shown first when sorted by
    // value but third in record order reads number 3.
    const int64_t chronological = m_index.ChronologicalPosition(row);
    if (chronological < 0)
        return false;
    out.number = static_cast<uint64_t>(chronological) + 1;
    out.value = record.value;
    out.startRecord = record.startRecordNumber;
    out.endRecord = record.recordNumber;
    return true;
}

bool MeasurementPane::SortByColumn(int column, IProgress* progress)
{
    // Every column other than 0 sorts by value.
    const int mode = column == kNumberColumn ? CFuncPeriodIdx::kSortByStartRecord : CFuncPeriodIdx::kSortByValue;
    // The active sort again only flips the direction, with no rebuild; a new sort always starts
    // ascending.
    if (m_index.GetSortMode() == mode) {
        m_index.SetReverse(!m_index.IsReverse());
        return true;
    }
    m_index.SetReverse(false);
    return m_index.SetSortMode(mode, progress);
}

int MeasurementPane::SortColumn() const
{
    switch (m_index.GetSortMode()) {
    case CFuncPeriodIdx::kSortByStartRecord: return kNumberColumn;
    case CFuncPeriodIdx::kSortByValue: return kValueColumn;
    default: return -1;
    }
}

int64_t MeasurementPane::FirstRowWithValue(int64_t value, bool ascending)
{
    // Values run monotonically in list order: the first row that reached
    // the value is found by bisection.
    uint64_t low = 0;
    // Example with ascending values 3, 5, 5, 5, 9 and value 5: middles 2 and 1 reach it, middle 0
    // does not, so row 1 is returned. Count() comes back when no row reaches the value.
    uint64_t high = Count();
    while (low < high) {
        const uint64_t middle = low + (high - low) / 2;
        Row row;
        if (!ReadRow(middle, row))
            return -1;
        const bool reached = ascending ? row.value >= value : row.value <= value;
        if (reached)
            high = middle;
        else
            low = middle + 1;
    }
    return static_cast<int64_t>(low);
}

int64_t MeasurementPane::ExtremeRow(bool largest, IProgress* progress)
{
    const uint64_t count = Count();
    if (count == 0)
        return -1;
    if (m_index.GetSortMode() == CFuncPeriodIdx::kSortByValue) {
        const bool ascending = !m_index.IsReverse();
        Row end;
        // The largest value when ascending, or the smallest when reversed, sits in the last row,
        // otherwise in row 0; bisection then finds the first row with that value among ties.
        if (!ReadRow(largest == ascending ? count - 1 : 0, end))
            return -1;
        return FirstRowWithValue(end.value, ascending);
    }
    int64_t best = -1;
    int64_t bestValue = 0;
    stFuncPeriod record;
    for (uint64_t row = 0; row < count; ++row) {
        // Polls every 4096 rows, reporting the share of rows done as a percentage.
        if (progress && row % kScanPoll == 0 && !progress->Report(static_cast<int>(row * 100 / count)))
            return -1;
        if (m_index.ReadItem(row, record) < 0)
            return -1;
        // The strict comparison keeps the earliest of equal values.
        if (best < 0 || (largest ? record.value > bestValue : record.value < bestValue)) {
            best = static_cast<int64_t>(row);
            bestValue = record.value;
        }
    }
    return best;
}

std::vector<std::string> MeasurementPane::Titles(int timeUnit) const
{
    const auto pane = m_kind == Kind::ExecTime ? MeasurementListText::Pane::ExecTime : MeasurementListText::Pane::Period;
    return MeasurementListText(const_cast<CFuncPeriodIdx&>(m_index), pane).Titles(timeUnit);
}

std::string MeasurementPane::CellText(uint64_t row, int column, int timeUnit)
{
    Row values;
    if (!ReadRow(row, values))
        return std::string();
    // Column 0 shows the number; every other column shows the value as time text.
    return column == kNumberColumn ? std::to_string(values.number) : TimeText(values.value, timeUnit);
}

std::optional<std::string> MeasurementPane::CopyText(const std::vector<uint64_t>& rows, bool withHeader, int timeUnit)
{
    // Cells of unreadable rows come out empty rather than stopping the copy.
    return ListCopyText(Titles(timeUnit), rows, withHeader, [&](uint64_t row, size_t column) {
        return CellText(row, static_cast<int>(column), timeUnit);
    });
}

}  // namespace lumo
