/*
 * Connects the report data to its time index. Close clears the index before the base data closes.
 * Building the index resolves the report folder to a local path and passes it the data files and
 * the notifier. Lookups by time go through the same files.
 */
#include "report/CMXReportDataEx.h"

#include "platform/HostPath.h"

namespace lumo {

void CMXReportDataEx::Close()
{
    m_timeIndex.Clear();
    CMXReportData::Close();
}

bool CMXReportDataEx::BuildTimeIndex(IProgress* progress)
{
    std::string local = LocalPath(Folder());
    return m_timeIndex.BuildAndStore(Files(), local, progress, Notifier());
}

std::optional<RecordNumber> CMXReportDataEx::FindRecordByTime(uint64_t time, bool skipNoTimePosition)
{
    return m_timeIndex.FindRecordByTime(Files(), time, skipNoTimePosition);
}

}  // namespace lumo
