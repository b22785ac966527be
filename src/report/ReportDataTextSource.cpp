/*
 * Forwards record and row reads of the record texts to the report data manager's data, and mark
 * queries to its marks.
 */
#include "report/ReportDataTextSource.h"

#include "report/CMXReportDataMgr.h"
#include "report/CMarkData.h"

namespace lumo {

bool ReportDataTextSource::ReadRecord(RecordNumber record, MXRecord& out)
{
    return m_data.Data().ReadRecord(record, out);
}

bool ReportDataTextSource::ReadRow(RowNumber row, MXRecord& out)
{
    return m_data.Data().ReadRow(row, out);
}

std::optional<std::string> ReportDataTextSource::MarkText(RecordNumber record)
{
    return m_data.Marks().MarkText(record);
}

// A mark with text but no options word gives 0. Only a record with neither text nor options gives
// none.
std::optional<int32_t> ReportDataTextSource::MarkOptions(RecordNumber record)
{
    if (!m_data.Marks().MarkText(record) && !m_data.Marks().MarkOption(record))
        return std::nullopt;
    return m_data.Marks().MarkOption(record).value_or(0);
}

}  // namespace lumo
