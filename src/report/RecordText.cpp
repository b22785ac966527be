/*
 * Turns records into the texts of the record list's columns. Bind decodes a row once through
 * RecordDecoder, chooses a row painter from the record's flags and copies the step binding into a
 * BoundRow. Text then dispatches each column kind to a method that reads the BoundRow, the options
 * and, for marks, current events and time differences, the IRecordTextSource. TimeDifferenceText
 * keeps a one-row cache, m_diffCache, so that painting rows in order does not scan back from every
 * row.
 */
#include "report/RecordText.h"

#include "report/CRepoColItem.h"
#include "platform/Exceptions.h"
#include "platform/TextFormat.h"
#include "project/CRAEventDefine.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepDumpProp.h"
#include "project/CRAStepProp.h"
#include "project/CRATestEnv.h"
#include "report/TimeText.h"

namespace lumo {

namespace {

std::string FileNamePart(const std::string& path)
{
    // Either separator counts: "C:\a/b.c" gives "b.c", and a path with no separator is returned
    // whole.
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Drive and directory of a path, as the platform splits it: everything up
// to and including the last separator.
std::string DriveAndDirectory(const std::string& path)
{
    // "C:\a\b.c" gives "C:\a\", "C:b.c" gives "C:", and "b.c" gives an empty string.
    size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos)
        return path.substr(0, slash + 1);
    if (path.size() >= 2 && path[1] == ':')
        return path.substr(0, 2);
    return std::string();
}

bool IsAbsoluteStoredPath(const std::string& path)
{
    // Any colon, or a leading separator, makes the path absolute; "src\x.c" is relative.
    return path.find(':') != std::string::npos || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

void AppendJoined(std::string& text, const std::string& item)
{
    // Items are joined by semicolons, so "a" then "b" gives "a;b". An empty first item adds
    // nothing, so no separator follows it.
    if (!text.empty())
        text += ';';
    text += item;
}

// A module gives its name, a function its qualified name (plain when empty).
std::string ObjectName(const CRAObject* object)
{
    // Null and other object types give an empty name.
    if (const auto* module = dynamic_cast<const CRAModuleProp*>(object))
        return module->Name();
    if (const auto* function = dynamic_cast<const CRAFuncProp*>(object))
        return function->ShownName();
    return std::string();
}

}  // namespace

// The project, header and source are held by reference and must outlive this object; the decoder
// is bound to the same project and header.
CRecordText::CRecordText(CRAProject& project, const CMXReportHeader& header, IRecordTextSource& source)
    : m_project(project), m_decoder(&project, &header), m_header(header), m_source(source)
{
}

RowPainter CRecordText::PainterOf(const MXRecord& record) const
{
    const CMXReportField& field = Field();
    // The order matters. The performance flag wins first, then the variable and write-variable
    // flags make a row Other even if its kind is TestPoint. Events paint as test points except in
    // format 1.
    if (field.Flag(record, kFlagEntryPerformance))
        return RowPainter::Performance;
    if (field.Flag(record, kFlagEntryVariable) || field.Flag(record, kFlagEntryWriteVariable))
        return RowPainter::Other;
    RecordKind kind = field.Kind(record);
    if (kind == RecordKind::TestPoint || (kind == RecordKind::Event && field.FormatType() != 1))
        return RowPainter::TestPoint;
    return RowPainter::Other;
}

BoundRow CRecordText::Bind(const RecordRow& row)
{
    BoundRow bound;
    bound.row = row;
    m_decoder.Decode(row.record, row.bytes, bound.decoded);
    bound.kind = bound.decoded.kind;
    bound.painter = PainterOf(row.bytes);
    bound.numbered = bound.decoded.numbered;
    const StepBinding& binding = bound.decoded.binding;
    bound.sourceKey = binding.sourceKey.Value();
    bound.source = binding.source;
    // Analog notify records keep their source but no step or function, so the step-based columns
    // stay empty for them.
    if (bound.kind != RecordKind::AnalogNotify) {
        bound.step = binding.step;
        bound.function = binding.function;
    }
    return bound;
}

std::vector<std::string> CRecordText::Texts(const std::vector<int>& kinds, const RecordRow& row)
{
    // The row is decoded once, and that result is shared by every column asked for.
    BoundRow bound = Bind(row);
    std::vector<std::string> texts;
    texts.reserve(kinds.size());
    for (int kind : kinds)
        texts.push_back(Text(kind, bound));
    return texts;
}

std::string CRecordText::Text(int kind, const BoundRow& row)
{
    const bool performance = row.painter == RowPainter::Performance;
    switch (kind) {
    case kColRowNumber: return RowNumberText(row);
    case kColSourceFile: return SourceFileText(row);
    case kColFunction: return FunctionText(row);
    case kColStep: return StepText(row);
    case kColData: return DataText(row);
    case kColDataText: return DataTextText(row);
    case kColTime: return TimeText(row);
    case kColTimeDifference: return TimeDifferenceText(row);
    case kColModule:
    case kColModulePath: {
        // The module is reached only through the bound function, and performance rows show none.
        const CRAModuleProp* module = row.function != nullptr && !performance ? row.function->Module() : nullptr;
        if (module == nullptr)
            return std::string();
        return kind == kColModule ? module->Name() : module->Path();
    }
    case kColMark: return m_source.MarkText(row.row.record).value_or(std::string());
    case kColInput1:
    case kColInput2:
    case kColInput3:
    case kColInput4: return InputText(kind, row);
    case kColAnalog1:
    case kColAnalog2: return AnalogText(kind, row);
    case kColFunctionLists:
    case kColFunctionRelations: return FunctionListText(kind, row);
    case kColStepText1:
    case kColStepText2:
        if (row.step == nullptr || performance)
            return std::string();
        // Step text 1 reads the step's text 0, and step text 2 reads its text 1.
        return row.step->Text(kind == kColStepText1 ? 0 : 1);
    case kColCurrentEvent: return CurrentEventText(row);
    case kColEventName: return EventNameText(row);
    case kColMarkType: return MarkTypeText(row);
    case kColFunctionOwner:
    case kColEntryRole:
    case kColExitRole:
    case kColThirdRole:
    case kColFourthRole: return StepTracerStepText(kind, row);
    case kColCore: return CoreText(row);
    case kColSourceFolder: return SourceFolderText(row);
    default: return std::string();
    }
}

std::string CRecordText::RowNumberText(const BoundRow& row) const
{
    // Numbers are shown from 1: row index 4 holding record 120 shows "5 (121)", or "121" in record
    // number mode.
    const uint64_t record = row.row.record.Value() + 1;
    if (m_options.recordNumberMode)
        return FormatText("%lld", {record});
    return FormatText("%d (%lld)", {row.row.row.Value() + 1, record});
}

std::string CRecordText::SourceFileText(const BoundRow& row) const
{
    if (row.painter == RowPainter::Performance)
        return " ***** CPU Performance *****";
    if (row.kind == RecordKind::Dump || Field().Flag(row.row.bytes, kFlagEntryAnalogNotify))
        return std::string();
    if (row.source != nullptr)
        return FileNamePart(row.source->RecordedPath());
    // An unbound source shows its key as 8 hex digits, such as 0x0000002a.
    return FormatText("0x%08lx", {row.sourceKey});
}

std::string CRecordText::FunctionText(const BoundRow& row) const
{
    if (row.painter == RowPainter::Performance)
        return std::string();
    if (row.step != nullptr)
        return row.function != nullptr ? row.function->ShownName() : std::string();
    switch (row.kind) {
    case RecordKind::AnalogNotify: return " ***** AnalogBoxData(Notify) *****";
    case RecordKind::Dump: return " ***** Dump memory *****";
    case RecordKind::Event: return " ***** Event Trigger *****";
    default: return std::string();
    }
}

std::string CRecordText::StepText(const BoundRow& row) const
{
    const CMXReportField& field = Field();
    const MXRecord& record = row.row.bytes;
    if (row.painter == RowPainter::Performance)
        return LoadText(record);
    if (row.kind == RecordKind::Dump || row.kind == RecordKind::AnalogNotify)
        return std::string();
    // A numbered event in format 1 that is not a write-variable record shows "[Fast]" instead of a
    // step.
    if (field.FormatType() == 1 && row.kind == RecordKind::Event && row.numbered &&
        !field.Flag(record, kFlagEntryWriteVariable))
        return "[Fast]";
    // An unbound step shows the raw step field as 4 hex digits.
    if (row.step == nullptr)
        return FormatText("0x%04x", {unsigned(field.StepNumber(record))});
    std::string text = m_options.stepTextMode ? row.step->DisplayText()
                                              : FormatText("%d", {row.step->DisplayNumber()});
    if (const auto* write = dynamic_cast<const CRAStepWriteVarProp*>(row.step))
        text += " [" + write->ShownDumpName() + "]";
    return text;
}

std::string CRecordText::DataText(const BoundRow& row) const
{
    if (row.painter != RowPainter::Other)
        return std::string();
    if (row.kind == RecordKind::Dump)
        return DumpHexText(row.row.bytes);
    // Only the low 16 bits of the event number are shown.
    if (row.kind == RecordKind::Event && !Field().Flag(row.row.bytes, kFlagEntryWriteVariable))
        return FormatText("%d", {int(row.decoded.eventNumber & 0xFFFF)});
    return std::string();
}

std::string CRecordText::DataTextText(const BoundRow& row)
{
    if (row.painter != RowPainter::Other)
        return std::string();
    const CMXReportField& field = Field();
    const MXRecord& record = row.row.bytes;
    if (row.kind == RecordKind::Dump)
        return DumpCharText(record);
    // The format 1 write-variable case is checked before the kernel and variable cases, so it
    // takes precedence over them.
    if (field.Flag(record, kFlagEntryWriteVariable) && field.FormatType() == 1)
        return WrittenValueText(row);
    if (row.kind == RecordKind::Kernel)
        return KernelText(row);
    if (field.Flag(record, kFlagEntryVariable))
        return VariableText(row);
    if (row.kind == RecordKind::Event)
        return EventName(uint32_t(row.decoded.eventNumber & 0xFFFF));
    return std::string();
}

std::string CRecordText::EventName(uint32_t eventNumber) const
{
    // Event definitions are keyed by their number (the event word).
    for (const auto& event : m_project.Events().events)
        if (event && uint32_t(event->word) == eventNumber)
            return event->name;
    return std::string();
}

std::string CRecordText::EventNameText(const BoundRow& row)
{
    // In a step tracer that has current events, the source's current event replaces the record's
    // own event.
    if (m_stepTracer && m_source.HasCurrentEvents()) {
        std::optional<uint32_t> event = m_source.CurrentEvent(row.row.record);
        return event ? EventName(*event) : std::string();
    }
    if (row.kind != RecordKind::Event || Field().Flag(row.row.bytes, kFlagEntryWriteVariable))
        return std::string();
    return EventName(uint32_t(row.decoded.eventNumber & 0xFFFF));
}

std::string CRecordText::CurrentEventText(const BoundRow& row)
{
    if (!m_stepTracer)
        return std::string();
    if (!m_source.HasCurrentEvents() && Field().FormatType() == 1)
        return std::string();
    std::optional<uint32_t> event = m_source.CurrentEvent(row.row.record);
    // A missing event shows "-", and in format 1 so does 0xFFFF.
    if (!event || (Field().FormatType() == 1 && *event == 0xFFFF))
        return "-";
    return FormatText("%u", {*event});
}

std::string CRecordText::MarkTypeText(const BoundRow& row)
{
    if (!m_stepTracer)
        return std::string();
    std::optional<int32_t> options = m_source.MarkOptions(row.row.record);
    if (!options)
        return std::string();
    // The options are counted from 0 but shown from 1: 2 gives "Type 3".
    return FormatText("Type %d", {*options + 1});
}

std::string CRecordText::StepTracerStepText(int kind, const BoundRow& row) const
{
    if (!m_stepTracer || row.painter == RowPainter::Performance || row.step == nullptr)
        return std::string();
    // The owner is the parent function, or else the name of the function's module.
    if (kind == kColFunctionOwner) {
        if (row.function == nullptr)
            return std::string();
        if (const CRAFuncProp* parent = row.function->ParentFunction())
            return parent->ShownName();
        return row.function->Module() != nullptr ? row.function->Module()->Name() : std::string();
    }
    // Role columns apply only to full step properties; other step types show nothing.
    const auto* full = dynamic_cast<const CRAStepProp*>(row.step);
    if (full == nullptr)
        return std::string();
    switch (kind) {
    case kColEntryRole: return ObjectName(full->EntryRoleObject());
    case kColExitRole: return ObjectName(full->ExitRoleObject());
    case kColThirdRole:
        return full->ThirdRoleFunction() != nullptr ? full->ThirdRoleFunction()->ShownName() : full->ExtraText1();
    case kColFourthRole:
        return full->FourthRoleFunction() != nullptr ? full->FourthRoleFunction()->ShownName() : full->ExtraText2();
    default: return std::string();
    }
}

// Kind 43: the function's name list and the names of its call list.
// Kind 64 (step tracers): its name list, the names of the modules that list
// it and the names of its callees.
std::string CRecordText::FunctionListText(int kind, const BoundRow& row) const
{
    if (row.function == nullptr || row.painter == RowPainter::Performance)
        return std::string();
    if (kind == kColFunctionRelations && !m_stepTracer)
        return std::string();
    const CRAFuncProp& function = *row.function;
    std::string text;
    for (const std::string& name : function.TextList())
        AppendJoined(text, name);
    if (kind == kColFunctionLists) {
        for (const CRAFuncProp* callee : function.CallList())
            if (callee != nullptr)
                AppendJoined(text, callee->Name());
        return text;
    }
    for (const CRAModuleProp* module : function.ListingModules())
        if (module != nullptr)
            AppendJoined(text, module->Name());
    for (const CRAFuncProp* callee : function.Callees())
        if (callee != nullptr)
            AppendJoined(text, callee->Name());
    return text;
}

std::string CRecordText::InputText(int kind, const BoundRow& row) const
{
    if (!m_options.showInputs || row.painter == RowPainter::Performance)
        return std::string();
    // The input columns map to flag entries in reverse: kColInput1 (27) reads entry 11, and
    // kColInput4 (30) reads entry 8.
    const int entry = 11 - (kind - kColInput1);
    return Field().Flag(row.row.bytes, entry) ? "1" : "0";
}

std::string CRecordText::CoreText(const BoundRow& row) const
{
    const CMXReportField& field = Field();
    if (!field.MultiCore())
        return std::string();
    const MXRecord& record = row.row.bytes;
    int core = 0;
    // Format 1 keeps the core in two bits whose byte depends on the kind; the other formats keep
    // it in all of byte 15.
    if (field.FormatType() == 1) {
        if (row.kind == RecordKind::Performance)
            core = record.Byte(11) & 0x03;
        else if (row.kind == RecordKind::Dump)
            core = record.Byte(12) & 0x03;
        else
            core = (record.Byte(2) >> 4) & 0x03;
    } else {
        core = record.Byte(15);
    }
    return FormatText("%d", {core});
}

std::string CRecordText::SourceFolderText(const BoundRow& row) const
{
    if (row.source == nullptr)
        return std::string();
    const std::string& stored = row.source->StoredPath();
    // A stored path is used only when it is relative and not empty; otherwise the recorded path is
    // split.
    const std::string& path = IsAbsoluteStoredPath(stored) || stored.empty() ? row.source->RecordedPath() : stored;
    return DriveAndDirectory(path);
}

std::string CRecordText::TimeText(const BoundRow& row) const
{
    const MXRecord& record = row.row.bytes;
    if (row.painter == RowPainter::Performance)
        return FormatText("%d", {int32_t(record.Word32(8))});
    if (row.painter == RowPainter::Other && row.kind != RecordKind::Variable && row.kind != RecordKind::Event)
        return std::string();
    const uint64_t stamp = record.TimeStamp();
    std::string relative = lumo::TimeText(int64_t(stamp), m_options.timeUnit);
    // Absolute time applies only when asked for and the header has a start time other than 0.
    if (m_options.showAbsoluteTime && m_header.StartTime() != 0)
        return AbsoluteTimeText(stamp, relative);
    return relative;
}

bool CRecordText::IsDifferenceReference(const MXRecord& record) const
{
    const CMXReportField& field = Field();
    // The dump and performance flags are checked first, so such records are never references
    // whatever their kind is.
    if (field.Flag(record, kFlagEntryDump) || field.Flag(record, kFlagEntryPerformance))
        return false;
    RecordKind kind = field.Kind(record);
    return kind == RecordKind::TestPoint || kind == RecordKind::Variable || kind == RecordKind::Event;
}

std::optional<uint64_t> CRecordText::ReferenceTimeBefore(RowNumber row)
{
    // A hit needs the previous call to be for row − 1. If that row was a reference, its own time
    // is the answer; otherwise the answer is the reference it found.
    if (m_diffCache.valid && row.Value() > 0 && m_diffCache.row + 1 == row) {
        // Lists paint row after row: the previous row already knows its answer.
        if (m_diffCache.isReference)
            return m_diffCache.time;
        return m_diffCache.hasBefore ? std::optional<uint64_t>(m_diffCache.before) : std::nullopt;
    }
    MXRecord previous;
    // The scan runs from row − 1 down to 0 and stops when a row can't be read. Row 0 scans
    // nothing, and a miss costs one read per row passed.
    for (uint64_t r = row.Value(); r-- > 0;) {
        if (!m_source.ReadRow(RowNumber(r), previous))
            break;
        if (IsDifferenceReference(previous))
            return previous.TimeStamp();
    }
    return std::nullopt;
}

std::string CRecordText::TimeDifferenceText(const BoundRow& row)
{
    const MXRecord& record = row.row.bytes;
    const RowNumber current = row.row.row;
    std::optional<uint64_t> before = ReferenceTimeBefore(current);
    // The cache is updated before any early return, so even a row that shows no difference serves
    // the next row.
    m_diffCache = {true, current, before.has_value(), before.value_or(0), IsDifferenceReference(record),
                   record.TimeStamp()};

    if (row.painter == RowPainter::Performance)
        return lumo::TimeText(int64_t(record.Word32(0)), m_options.timeUnit);
    if (row.painter == RowPainter::Other && row.kind != RecordKind::Variable && row.kind != RecordKind::Event)
        return std::string();
    if (!before)
        return "0";
    // With a reference at 1000 and this record at 1250, the difference is 250 units of 10 ns,
    // formatted in the chosen unit.
    return lumo::TimeText(int64_t(record.TimeStamp() - *before), m_options.timeUnit);
}

std::optional<CellColors> MatchCellColors(const CRepoWndColorCol& column, const std::string& cellText)
{
    // Only an exact match with a non-empty match text colors the cell.
    if (column.matchText.empty() || column.matchText != cellText)
        return std::nullopt;
    return CellColors{column.textColor, column.backColor};
}

std::string RecordColumnTitle(int kind, const std::string& title, int timeUnit)
{
    // Only the two time columns get the unit suffix, such as "Time [<suffix>]".
    if (kind == kColTime || kind == kColTimeDifference)
        return title + " [" + TimeUnitSuffix(timeUnit) + "]";
    return title;
}

}  // namespace lumo
