/*
 * Renders report records as single lines. The constructor binds the report's data, a text source
 * and a CRecordText formatter, and collects the kinds of the visible colour columns in settings
 * order. Line and RowLine both end in Text, which reads the record's bytes and joins its non-empty
 * cells with two blanks.
 */
#include "cli/RecordLines.h"

#include "app/CLumoReport.h"
#include "app/CRAEnvDataEx.h"
#include "report/CMXReportDataMgr.h"

namespace lumo::cli {

// Members are initialised in declaration order, and m_text uses m_data and m_source, so these two
// must stay declared before it.
RecordLines::RecordLines(CLumoReport& report, const CRAEnvDataEx& settings)
    : m_data(report.ReportData()->Data()),
      m_source(*report.ReportData()),
      m_text(report.Project(), m_data.Header(), m_source)
{
    m_text.SetOptions(RecordDisplayOptions{});
    for (const CRepoWndColorCol& column : settings.ColorColumns())
        if (column.visible)
            m_kinds.push_back(column.kind);
}

std::string RecordLines::Line(uint64_t record)
{
    return Text(RowNumber(record), RecordNumber(record));  // the unfiltered list: a row is its record
}

std::string RecordLines::RowLine(RowNumber row)
{
    // A row that maps to no record reports its row number as unreadable; a record that cannot be
    // read reports its record number instead.
    const std::optional<RecordNumber> record = m_data.RowToRecord(row);
    if (!record)
        return std::to_string(row.Value()) + "  (unreadable)";
    return Text(row, *record);
}

std::string RecordLines::Text(RowNumber rowNumber, RecordNumber record)
{
    RecordRow row;
    row.row = rowNumber;
    row.record = record;
    if (!m_data.ReadRecord(row.record, row.bytes))
        return std::to_string(record.Value()) + "  (unreadable)";
    std::string line;
    for (const std::string& cell : m_text.Texts(m_kinds, row))
        if (!cell.empty())
            line += (line.empty() ? "" : "  ") + cell;
    return line;
}

}  // namespace lumo::cli
