#pragma once
// The record texts of an opened report: rows, records and marks of its
// report data manager.

#include "report/RecordText.h"

namespace lumo {

class CMXReportDataMgr;

class ReportDataTextSource : public IRecordTextSource {
public:
    explicit ReportDataTextSource(CMXReportDataMgr& data) : m_data(data) {}

    bool ReadRecord(RecordNumber record, MXRecord& out) override;
    bool ReadRow(RowNumber row, MXRecord& out) override;
    std::optional<std::string> MarkText(RecordNumber record) override;
    std::optional<int32_t> MarkOptions(RecordNumber record) override;

private:
    CMXReportDataMgr& m_data;
};

}  // namespace lumo
