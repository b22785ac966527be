#pragma once
// The texts of the record lists: for every row of a report and every column
// kind, the text a list cell shows. A row is painted as a performance row, a
// test-point row or an other row; the record is bound to its step first
// (except dump, performance and analog notify records). Everything a cell
// needs besides the record itself (neighbouring records, marks, the current
// event) comes through IRecordTextSource, so the same texts serve the plain
// record list, the step tracers and the command-line tool.

#include "report/CMXReportHeader.h"
#include "report/DecodedRecord.h"
#include "report/MXRecord.h"
#include "report/RecordColumnKind.h"
#include "report/RecordKind.h"
#include "report/RecordNumber.h"
#include "report/RowNumber.h"
#include "report/RecordDecoder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class CRAFuncProp;
class CRepoWndColorCol;
class CRAProject;
class CRASourceProp;
class CRAStepSimple;

// Program-wide display settings; the defaults are those of the plain list.
struct RecordDisplayOptions {
    bool recordNumberMode = false;  // row number column: the record number only
    bool stepTextMode = false;      // step column: display text instead of number
    int radix = 0;                  // 1: identifiers in hexadecimal
    int timeUnit = 0;               // 0 ns, 1 us, 2 ms, 3 s
    std::array<bool, 2> analogVolts{};  // per channel: volts instead of millivolts
    bool showAbsoluteTime = false;
    int absoluteTimeMode = 0;  // 0 date-time only, 1 relative [time], 2 relative [date-time]
    bool showInputs = false;
};

// What the texts read besides the row's own record.
class IRecordTextSource {
public:
    virtual ~IRecordTextSource() = default;
    // Record by global number; false beyond the report or when unreadable.
    virtual bool ReadRecord(RecordNumber record, MXRecord& out) = 0;
    // The record shown in a row of the list; false when there is none.
    virtual bool ReadRow(RowNumber row, MXRecord& out) = 0;
    // The mark text of a record, if a mark lies on it.
    virtual std::optional<std::string> MarkText(RecordNumber) { return std::nullopt; }
    // The options word of the mark on a record (0 when the mark has none);
    // nullopt when no mark lies on it.
    virtual std::optional<int32_t> MarkOptions(RecordNumber) { return std::nullopt; }
    // Step tracers only: the current event at a record (the tracer knows the
    // report's event triggers); nullopt when there is none.
    virtual std::optional<uint32_t> CurrentEvent(RecordNumber) { return std::nullopt; }
    // Whether the current event column has anything to show for this report.
    virtual bool HasCurrentEvents() const { return false; }
};

enum class RowPainter { TestPoint, Performance, Other };

// One row of a list: its position, its record's global number and bytes.
struct RecordRow {
    RowNumber row;
    RecordNumber record;
    MXRecord bytes;
};

// A row with its decoded record and what the record was bound to. Dump,
// performance and analog notify records have no step.
struct BoundRow {
    RecordRow row;
    DecodedRecord decoded;
    RecordKind kind = RecordKind::Other;
    RowPainter painter = RowPainter::Other;
    bool numbered = false;
    CRAStepSimple* step = nullptr;
    CRAFuncProp* function = nullptr;
    // The source key the record names (numbered records: the key of their
    // step's function), and the source of that key when the environment has it.
    uint32_t sourceKey = 0;
    CRASourceProp* source = nullptr;
};

class CRecordText {
public:
    CRecordText(CRAProject& project, const CMXReportHeader& header, IRecordTextSource& source);

    void SetOptions(const RecordDisplayOptions& options) { m_options = options; }
    const RecordDisplayOptions& Options() const { return m_options; }
    // Step tracer lists show the tracer-only columns (51, 62..68).
    void SetStepTracerList(bool on) { m_stepTracer = on; }
    // Byte order of values in dump chunks (the project's declaration).
    void SetLittleEndian(bool littleEndian) { m_littleEndian = littleEndian; }

    BoundRow Bind(const RecordRow& row);
    std::string Text(int kind, const BoundRow& row);
    std::vector<std::string> Texts(const std::vector<int>& kinds, const RecordRow& row);

    RowPainter PainterOf(const MXRecord& record) const;

private:
    const CMXReportField& Field() const { return m_header.Field(); }
    std::string RowNumberText(const BoundRow& row) const;
    std::string SourceFileText(const BoundRow& row) const;
    std::string FunctionText(const BoundRow& row) const;
    std::string StepText(const BoundRow& row) const;
    std::string DataText(const BoundRow& row) const;
    std::string DataTextText(const BoundRow& row);
    std::string TimeText(const BoundRow& row) const;
    std::string TimeDifferenceText(const BoundRow& row);
    std::string InputText(int kind, const BoundRow& row) const;
    std::string AnalogText(int kind, const BoundRow& row) const;
    std::string EventNameText(const BoundRow& row);
    std::string CurrentEventText(const BoundRow& row);
    std::string MarkTypeText(const BoundRow& row);
    std::string CoreText(const BoundRow& row) const;
    std::string SourceFolderText(const BoundRow& row) const;
    std::string StepTracerStepText(int kind, const BoundRow& row) const;
    std::string FunctionListText(int kind, const BoundRow& row) const;

    std::string LoadText(const MXRecord& record) const;
    std::string DumpHexText(const MXRecord& record) const;
    std::string DumpCharText(const MXRecord& record) const;
    std::string WrittenValueText(const BoundRow& row) const;
    std::string KernelText(const BoundRow& row);
    std::string VariableText(const BoundRow& row);
    std::string EventName(uint32_t eventNumber) const;
    std::string AbsoluteTimeText(uint64_t stamp, const std::string& relative) const;
    // The next record after `after` that is no performance or analog notify
    // record; false at the end of the report or after too many skipped.
    bool NextChunkRecord(RecordNumber& at, MXRecord& out);
    bool IsDifferenceReference(const MXRecord& record) const;
    // The time stamp of the nearest reference row (test-point, variable or
    // event record) before the row; none when there is no such row.
    std::optional<uint64_t> ReferenceTimeBefore(RowNumber row);

    CRAProject& m_project;
    RecordDecoder m_decoder;
    const CMXReportHeader& m_header;
    IRecordTextSource& m_source;
    RecordDisplayOptions m_options;
    bool m_stepTracer = false;
    bool m_littleEndian = true;

    // The last row whose time difference was asked: the time of the nearest
    // reference row before it, and whether it is a reference row itself.
    struct DifferenceCache {
        bool valid = false;
        RowNumber row;
        bool hasBefore = false;
        uint64_t before = 0;
        bool isReference = false;
        uint64_t time = 0;
    } m_diffCache;
};

// The title of a column: the resource title; kinds 6 and 7 name the unit.
std::string RecordColumnTitle(int kind, const std::string& title, int timeUnit);

// The colours of a cell when colour columns are enabled: the column
// description's text and background colours when its match text (not
// empty) equals the cell's text, compared with case.
struct CellColors {
    int32_t text = 0;
    int32_t back = 0;
};
std::optional<CellColors> MatchCellColors(const CRepoWndColorCol& column, const std::string& cellText);

// The millivolts of a raw analog byte on a range code (0..5); 0 for others.
double AnalogMillivolts(int rangeCode, uint8_t raw);

}  // namespace lumo
