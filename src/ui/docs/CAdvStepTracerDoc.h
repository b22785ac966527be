#pragma once
// The single-report step tracer's document: the records of one measurement
// (a function execution) of one report, from the record of its start hit to
// the record that ended it, with one current row. Through a view filter the
// range's ends are mapped to the report's rows first (an end the filter
// left out falls back to the row before it). Times are the records' time
// stamps; the tracer's start time is the first timed record's.

#include "report/RecordNumber.h"
#include "ui/docs/RecordStep.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumo {
class CLumoReport;
class CMXReportDataEx;
}  // namespace lumo

namespace lumo::ui {

class CAdvStepTracerDoc {
public:
    static constexpr int kTextNumber = 29014;

    // side: 0 for report #1, 1 for #2; name and number: the measurement
    // pane row's function name and its number.
    CAdvStepTracerDoc(CLumoReport& report, int side, std::string name, uint64_t number, RecordNumber start,
                      RecordNumber end);

    // "#%d %s %s%d" of side + 1, the name, text 29014 and the number.
    std::string Title() const;
    CLumoReport& Report() const { return m_report; }
    int Side() const { return m_side; }

    // The list's rows: report rows first..last; none when the range is empty.
    int64_t RowCount() const { return m_rowCount; }
    int64_t FirstReportRow() const { return m_firstRow; }
    std::optional<RecordNumber> RecordOfRow(int64_t row) const;

    uint64_t StartTime() const { return m_startTime; }
    uint64_t EndTime() const { return m_endTime; }

    int64_t Current() const { return m_current; }
    void SetCurrent(int64_t row);
    // F10 / Shift+F10 within the range: true when the row moved (the last
    // and first rows stay).
    bool Step(bool forward);

    // The time of a row: its record's stamp, or the next timed row's within
    // a few rows (dump and performance records carry none).
    std::optional<uint64_t> TimeOfRow(int64_t row) const;
    // The row whose time is nearest to the time (the earlier row on a tie).
    int64_t RowNearestTime(uint64_t time) const;

    std::optional<StepLocation> CurrentStep() const;

private:
    CMXReportDataEx* Data() const;
    // The report row of a record, or the row before it when the filter left it out.
    std::optional<int64_t> RowAtOrBefore(RecordNumber record) const;

    CLumoReport& m_report;
    int m_side;
    std::string m_name;
    uint64_t m_number;
    int64_t m_firstRow = 0;
    int64_t m_rowCount = 0;
    uint64_t m_startTime = 0;
    uint64_t m_endTime = 0;
    int64_t m_current = -1;
};

}  // namespace lumo::ui
