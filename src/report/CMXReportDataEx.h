#pragma once
// Report data with its time index: records found by time through one sampled
// record per 0x20000-byte block, written to "<folder name>.ttd".

#include "report/CMXReportData.h"
#include "report/ReportTimeIndex.h"

#include <optional>

namespace lumo {

class IProgress;

class CMXReportDataEx : public CMXReportData {
public:
    void Close() override;

    // Rebuilds the index and writes the ".ttd" file into the report folder;
    // false when the file could not be written (the user is told and
    // searching by time finds nothing).
    bool BuildTimeIndex(IProgress* progress);
    // The record at the time (see ReportTimeIndex); with skipNoTimePosition
    // the result moves off records that are no position in time.
    std::optional<RecordNumber> FindRecordByTime(uint64_t time, bool skipNoTimePosition);
    const ReportTimeIndex& TimeIndex() const { return m_timeIndex; }

private:
    ReportTimeIndex m_timeIndex;
};

}  // namespace lumo
