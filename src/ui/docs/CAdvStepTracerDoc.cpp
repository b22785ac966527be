/*
 * Maps a record range of one report to a run of consecutive report rows and answers row, record
 * and time questions in local row numbers (0 is the first row of the range). The constructor
 * resolves both ends with RowAtOrBefore, puts the current row on 0 and takes the start and end
 * times. TimeOfRow borrows a later row's stamp for rows without one. RowNearestTime
 * binary-searches those times, then weighs the nearest row before it that has its own stamp.
 * SetCurrent and Step clamp the current row to the range.
 */
#include "ui/docs/CAdvStepTracerDoc.h"

#include "app/CLumoReport.h"
#include "platform/ResourceTexts.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace lumo::ui {

namespace {

// How far the time of a row without one is looked for in the rows after it.
constexpr int64_t kTimeLookAhead = 64;

// Subtracts the smaller from the larger so unsigned values never wrap; for example Distance(3, 10)
// and Distance(10, 3) are both 7.
uint64_t Distance(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }

}  // namespace

CAdvStepTracerDoc::CAdvStepTracerDoc(CLumoReport& report, int side, std::string name, uint64_t number,
                                     RecordNumber start, RecordNumber end)
    : m_report(report), m_side(side), m_name(std::move(name)), m_number(number)
{
    // Returning here keeps m_rowCount 0 and m_current -1, so Step, SetCurrent, RecordOfRow and
    // CurrentStep do nothing or return nothing.
    if (Data() == nullptr || end < start)
        return;
    const std::optional<int64_t> last = RowAtOrBefore(end);
    // A start before every shown row starts the range at report row 0. An end before every row
    // gives no last row, and the range stays empty.
    m_firstRow = RowAtOrBefore(start).value_or(0);
    if (!last || *last < m_firstRow)
        return;
    // For example, first row 10 and last row 14 give 5 rows, numbered 0 to 4 locally.
    m_rowCount = *last - m_firstRow + 1;
    m_current = 0;
    // Stays 0 when none of the first 64 rows has a stamp.
    m_startTime = TimeOfRow(0).value_or(0);
    // The end time: the last timed row's.
    for (int64_t row = m_rowCount - 1; row >= std::max<int64_t>(0, m_rowCount - kTimeLookAhead); --row) {
        // Reads each record's own stamp, scanning back at most 64 rows. m_endTime stays 0 when
        // none of them is timed.
        if (const std::optional<RecordNumber> record = RecordOfRow(row)) {
            if (const std::optional<uint64_t> time = RecordTime(*Data(), *record)) {
                m_endTime = *time;
                break;
            }
        }
    }
}

std::string CAdvStepTracerDoc::Title() const
{
    // m_side is 0-based, so the title shows it plus one. For example, side 1 shows "#2".
    return FormatText("#%d %s %s%d", {m_side + 1, m_name, ResText(kTextNumber), static_cast<int64_t>(m_number)});
}

CMXReportDataEx* CAdvStepTracerDoc::Data() const
{
    CMXReportDataMgr* manager = m_report.ReportData();
    // Null when the report has no data manager or its data is not open. RowAtOrBefore dereferences
    // this without a check; the constructor calls it only after its own null check.
    return manager != nullptr && manager->IsOpen() ? &manager->Data() : nullptr;
}

std::optional<int64_t> CAdvStepTracerDoc::RowAtOrBefore(RecordNumber record) const
{
    CMXReportDataEx& data = *Data();
    // The view filter kept the record, so its own row is the answer.
    if (const std::optional<RowNumber> row = data.RecordToRow(record))
        return static_cast<int64_t>(row->Value());
    // The last row whose record lies before it.
    int64_t low = 0;
    int64_t high = static_cast<int64_t>(data.RowCount());
    // Keeps the rule that every row below low maps to a record at or before the wanted one; a row
    // without a record counts as later. For example, with rows holding records 2, 5 and 9, record
    // 7 gives low 2 and returns row 1.
    while (low < high) {
        const int64_t middle = low + (high - low) / 2;
        const std::optional<RecordNumber> probe = data.RowToRecord(RowNumber(static_cast<uint64_t>(middle)));
        if (probe && *probe <= record)
            low = middle + 1;
        else
            high = middle;
    }
    // The record lies before every row.
    if (low == 0)
        return std::nullopt;
    return low - 1;
}

std::optional<RecordNumber> CAdvStepTracerDoc::RecordOfRow(int64_t row) const
{
    CMXReportDataEx* data = Data();
    if (data == nullptr || row < 0 || row >= m_rowCount)
        return std::nullopt;
    // Local rows are offset by m_firstRow to get report rows.
    return data->RowToRecord(RowNumber(static_cast<uint64_t>(m_firstRow + row)));
}

void CAdvStepTracerDoc::SetCurrent(int64_t row)
{
    // Does nothing on an empty range. For example, row 99 in a 5-row range becomes 4.
    if (m_rowCount > 0)
        m_current = std::clamp<int64_t>(row, 0, m_rowCount - 1);
}

bool CAdvStepTracerDoc::Step(bool forward)
{
    if (m_rowCount == 0)
        return false;
    // At either end the clamp gives back the same row, and the method returns false.
    const int64_t row = std::clamp<int64_t>(m_current + (forward ? 1 : -1), 0, m_rowCount - 1);
    if (row == m_current)
        return false;
    m_current = row;
    return true;
}

std::optional<uint64_t> CAdvStepTracerDoc::TimeOfRow(int64_t row) const
{
    CMXReportDataEx* data = Data();
    // The window is cut at the range's end, so rows near the end can only borrow from fewer rows.
    for (int64_t at = row; data != nullptr && at < std::min(m_rowCount, row + kTimeLookAhead); ++at)
        if (const std::optional<RecordNumber> record = RecordOfRow(at))
            if (const std::optional<uint64_t> time = RecordTime(*data, *record))
                return time;
    return std::nullopt;
}

int64_t CAdvStepTracerDoc::RowNearestTime(uint64_t time) const
{
    if (m_rowCount == 0)
        return -1;
    // The first row whose time is not before the time (rows without a time
    // further on count as later).
    int64_t low = 0;
    int64_t high = m_rowCount;
    // Finds the first row whose time is at or after the wanted time. An untimed probe sets high,
    // the same as a later time.
    while (low < high) {
        const int64_t middle = low + (high - low) / 2;
        const std::optional<uint64_t> probe = TimeOfRow(middle);
        if (probe && *probe < time)
            low = middle + 1;
        else
            high = middle;
    }
    // It, or the timed row before it, whichever is nearer.
    int64_t best = std::min(low, m_rowCount - 1);
    const std::optional<uint64_t> after = TimeOfRow(best);
    // Only a row with its own stamp counts here, and the first one found decides. Using <= gives
    // ties to the earlier row. For example, time 100 with 95 before and 105 after is a tie of 5
    // each, so the earlier row wins.
    for (int64_t row = low - 1; row >= std::max<int64_t>(0, low - kTimeLookAhead); --row) {
        const std::optional<RecordNumber> record = RecordOfRow(row);
        const std::optional<uint64_t> before = record ? RecordTime(*Data(), *record) : std::nullopt;
        if (!before)
            continue;
        if (!after || Distance(*before, time) <= Distance(*after, time))
            best = row;
        break;
    }
    return best;
}

std::optional<StepLocation> CAdvStepTracerDoc::CurrentStep() const
{
    // m_current is -1 on an empty range, so this returns nothing.
    const std::optional<RecordNumber> record = RecordOfRow(m_current);
    if (!record)
        return std::nullopt;
    return LocateStep(*Data(), *record);
}

}  // namespace lumo::ui
