/*
 * Reads the stored records of dump, variable, write-variable and kernel-info steps, and converts
 * expected-value lists between text and ranges. Each derived reader first calls its base reader,
 * so fields follow in base-to-derived order. Fields added in later file versions are read only
 * when the record's version is high enough, and otherwise get fixed defaults, so each version test
 * decides where every later field sits in the stream. Each reader ends with SetModified(false), so
 * a freshly read step counts as unchanged.
 */
#include "project/CRAStepDumpProp.h"

#include "platform/ArchiveReader.h"
#include "platform/TextFormat.h"

#include <charconv>

namespace lumo {

void CRAStepDumpProp::ReadRecord(ArchiveReader& ar, int version)
{
    CRAStepSimple::ReadRecord(ar, version);
    m_dumpName = ar.ReadString();
    SetDumpSize(ar.ReadInt32());
    // Older records lack the option and comment fields; they get 0 and an empty text without
    // consuming any stream bytes.
    m_dumpOption = version > 114 ? ar.ReadInt32() : 0;
    m_dumpComment = version > 128 ? ar.ReadString() : std::string();
    if (version >= 164)
        m_passKind = 0;
    SetModified(false);
}

std::string CRAStepDumpProp::ShownDumpName() const
{
    // Needs more than two characters, so a bare pair of quotes stays as it is; "\"ab\"" shows as
    // ab.
    if (m_dumpName.size() > 2 && m_dumpName.front() == '"' && m_dumpName.back() == '"')
        return m_dumpName.substr(1, m_dumpName.size() - 2);
    return m_dumpName;
}

std::string FormatExpectedValues(const std::vector<ExpectedRange>& ranges, bool isSigned)
{
    std::string text;
    // Example: {{1,1},{4,6}} gives "1,4_6"; an empty list gives an empty text.
    for (const ExpectedRange& range : ranges) {
        if (!text.empty())
            text += ",";
        if (isSigned)
            text += range.lo == range.hi ? FormatText("%lld", {static_cast<long long>(range.lo)})
                                         : FormatText("%lld_%lld", {static_cast<long long>(range.lo),
                                                                    static_cast<long long>(range.hi)});
        else
            text += range.lo == range.hi
                        ? FormatText("%I64u", {static_cast<unsigned long long>(range.lo)})
                        : FormatText("%I64u_%I64u", {static_cast<unsigned long long>(range.lo),
                                                     static_cast<unsigned long long>(range.hi)});
    }
    return text;
}

namespace {

// Leading number of text (as the C library's scanners take it); 0 when none.
int64_t ParseNumber(std::string_view text, bool isSigned)
{
    // std::from_chars neither skips white space nor accepts a leading '+', so spaces and tabs are
    // stripped here first; a text it cannot read, or a number out of range, leaves value at 0.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (isSigned) {
        int64_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    // An unsigned parse stops at a leading '-', which yields 0.
    uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<int64_t>(value);
}

}  // namespace

std::vector<ExpectedRange> ParseExpectedValues(const std::string& text, bool isSigned)
{
    std::vector<ExpectedRange> ranges;
    size_t start = 0;
    // Empty text and empty pieces (",," or a trailing comma) add no range; "3,7_9" gives {3,3} and
    // {7,9}.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view piece(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        if (!piece.empty()) {
            // The separator of a range follows the first number, which may carry a sign.
            size_t underscore = piece.find('_', 1);
            ExpectedRange range;
            range.lo = ParseNumber(piece.substr(0, underscore), isSigned);
            range.hi = underscore == std::string_view::npos ? range.lo
                                                             : ParseNumber(piece.substr(underscore + 1), isSigned);
            ranges.push_back(range);
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return ranges;
}

void CRAStepVarProp::ReadRecord(ArchiveReader& ar, int version)
{
    CRAStepDumpProp::ReadRecord(ar, version);
    m_variableName = ar.ReadString();
    m_variableFlags = ar.ReadInt32();
    // Records up to 107 hold the flags as a yes/no value, narrowed to 0 or 1 here; records before
    // 115 always get the signed flag.
    if (version <= 107)
        m_variableFlags = m_variableFlags != 0 ? 1 : 0;
    if (version < 115)
        m_variableFlags |= kSignedFlag;
    m_expected.clear();
    if (version < 134) {
        // One expected range, from a value count and its two ends.
        int32_t count = ar.ReadInt32();
        int64_t lo = ar.ReadInt64();
        int64_t hi = ar.ReadInt64();
        if (count == 1)
            m_expected.push_back({lo, lo});
        else if (count > 1)
            m_expected.push_back({lo, hi});
    } else {
        // The signed flag must be final before this parse, since it picks signed or unsigned
        // reading.
        m_expected = ParseExpectedValues(ar.ReadString(), IsSigned());
    }
    m_limit1 = ar.ReadInt64();
    m_limit2 = ar.ReadInt64();
    m_history.clear();
    if (version < 134) {
        VarHistoryEntry entry;
        entry.flag = ar.ReadBool();
        entry.first = ar.ReadInt64();
        entry.second = ar.ReadInt64();
        m_history.push_back(entry);
    } else {
        // Newer records store the history as columns: all flags, then all first values, then all
        // second values, each count entries long.
        int32_t count = ar.ReadInt32();
        for (int32_t i = 0; i < count; ++i)
            m_history.push_back({ar.ReadBool(), 0, 0});
        for (int32_t i = 0; i < count; ++i)
            m_history[i].first = ar.ReadInt64();
        for (int32_t i = 0; i < count; ++i)
            m_history[i].second = ar.ReadInt64();
    }
    if (version >= 173) {
        m_displayFormat = ar.ReadInt32();
        m_displayOption1 = ar.ReadInt32();
        m_displayOption2 = ar.ReadInt32();
    } else {
        // Short-circuit: the bool is read only from version 159 on, so older records consume
        // nothing here.
        m_displayFormat = version >= 159 && ar.ReadBool() ? 4 : -1;
        m_displayOption1 = -1;
        m_displayOption2 = 3;
    }
    m_array1 = ar.ReadUInt64Array();
    m_array2 = ar.ReadUInt64Array();
    if (version <= 107) {
        if (m_expected.size() > 1)
            m_variableFlags |= 0x30;
        if (m_limit1 != -1)
            m_variableFlags |= 0x40;
        if (m_limit2 != -1)
            m_variableFlags |= 0x80;
    }
    SetModified(false);
}

void CRAStepWriteVarProp::ReadRecord(ArchiveReader& ar, int version)
{
    CRAStepDumpProp::ReadRecord(ar, version);
    m_linear = ar.ReadBool();
    m_offset = ar.ReadInt64();
    m_factor = ar.ReadInt64();
    m_table = ar.ReadBool();
    m_valueByte = ar.ReadByte();
    m_option = ar.ReadBool();
    m_values = ar.ReadUInt64Array();
    m_textTable = ar.ReadStringArray();
    m_writeMode = version >= 147 ? ar.ReadInt32() : 1;
    SetModified(false);
}

std::optional<CRAStepWriteVarProp::WrittenValue> CRAStepWriteVarProp::ValueOf(uint32_t index) const
{
    WrittenValue value;
    if (m_linear) {
        // Linear coding wins over both tables and never fails: with factor 2 and offset 10, index
        // 3 gives 16.
        value.number = int64_t(index) * m_factor + m_offset;
        return value;
    }
    if (m_table) {
        if (index >= m_values.size())
            return std::nullopt;
        value.number = static_cast<int64_t>(m_values[index]);
        return value;
    }
    if (index >= m_textTable.size())
        return std::nullopt;
    value.isText = true;
    value.text = m_textTable[index];
    return value;
}

void CRAStepKernelInfo::ReadRecord(ArchiveReader& ar, int version)
{
    CRAStepSimple::ReadRecord(ar, version);
    // Exactly three strings are read, one per item slot.
    for (std::string& item : m_items)
        item = ar.ReadString();
    SetModified(false);
}

}  // namespace lumo
