#pragma once
// The record texts of one report as the command line shows them: the record
// list's visible columns, the non-empty cells of a record joined by two
// blanks.

#include "report/RecordText.h"
#include "report/ReportDataTextSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
class CLumoReport;
class CMXReportDataEx;
class CRAEnvDataEx;
}  // namespace lumo

namespace lumo::cli {

class RecordLines {
public:
    RecordLines(CLumoReport& report, const CRAEnvDataEx& settings);

    // The text of a record (0-based global number) as the unfiltered list
    // shows it; "N  (unreadable)" when it cannot be read.
    std::string Line(uint64_t record);
    // The text of a row of the report's list (through its view filter when
    // one is in force), which names the row and its record.
    std::string RowLine(RowNumber row);

private:
    std::string Text(RowNumber row, RecordNumber record);

    CMXReportDataEx& m_data;
    ReportDataTextSource m_source;
    CRecordText m_text;
    std::vector<int> m_kinds;
};

}  // namespace lumo::cli
