/*
 * Maps each report format type to where a record keeps its flags, source and step numbers, data
 * word, core number and dump bytes. SetFormatType copies one constant layout table into the
 * descriptor's fields. Every accessor then reads a record through those fields, with a few
 * branches on the stored format type where format 1 stores a value at a different bit position.
 * Format types 4 and 5 share one table, and an unknown type keeps the layout already in place.
 */
#include "report/CMXReportField.h"

namespace lumo {
namespace {

// One format's positions: the byte and mask for each of the 12 flag entries, the masks and shifts
// for the numbers and keys, and the byte positions of dump data and dump control bytes.
struct FormatLayout {
    std::array<int, 12> flagByte;
    std::array<int, 12> flagMask;
    uint32_t dataWordMask;
    int stepIndex;
    uint32_t stepMask;
    uint32_t sourceMask;
    int secondAnalogByte;
    uint32_t keyMaskLow;
    uint32_t keyMaskHigh;
    int keyStepShift;
    std::array<int, 8> dataBytes;
    std::array<int, 3> controlBytes;
};

// Formats 2 to 5 keep flag entries 0..7 in byte 14 (bit 7 first) and the four
// input bits in the high half of byte 5.
constexpr std::array<int, 12> kCurrentFlagBytes{14, 14, 14, 14, 14, 14, 14, 14, 5, 5, 5, 5};
constexpr std::array<int, 12> kCurrentFlagMasks{0x80, 0x40, 0x20, 0x10, 0x08, 0x04,
                                                0x02, 0x01, 0x80, 0x40, 0x20, 0x10};
constexpr std::array<int, 8> kCurrentDataBytes{0, 1, 2, 3, 4, 5, 6, 7};

// Format 1 spreads its flags over bytes 0, 2, 3 and 7 and splits its dump data over bytes 0..3 and
// 8..11. Formats 2 to 4 use bytes 0..7.
constexpr FormatLayout kFormat1{
    {3, 7, 7, 3, 0, 0, 3, 2, 3, 3, 3, 3},
    {0x02, 0x02, 0x01, 0x08, 0x08, 0x02, 0x04, 0x80, 0x80, 0x40, 0x20, 0x10},
    0xFFF, 2, 0xFFFF, 0x3FFF0, 14, 0x3FFF0, 0xFFFF, 32,
    {0, 1, 2, 3, 8, 9, 10, 11}, {4, 5, 12}};
constexpr FormatLayout kFormat2{kCurrentFlagBytes, kCurrentFlagMasks, 0xFFFFFFFF, 1, 0x1FFF, 0x1FFF0, 7,
                                0x1FFF1FFF, 0, 16, kCurrentDataBytes, {8, 9, 10}};
constexpr FormatLayout kFormat3{kCurrentFlagBytes, kCurrentFlagMasks, 0xFFF, 1, 0x3FFF, 0x3FFF0, 7,
                                0x3FFF3FFF, 0, 16, kCurrentDataBytes, {8, 9, 10}};
constexpr FormatLayout kFormat4{kCurrentFlagBytes, kCurrentFlagMasks, 0xFFFFFFFF, 1, 0x3FFF, 0x3FFF0, 7,
                                0x3FFF3FFF, 0, 16, kCurrentDataBytes, {8, 9, 10}};

// Returns a pointer to a static table, so the layout outlives any descriptor that copies from it.
const FormatLayout* LayoutOf(int formatType)
{
    switch (formatType) {
    case 1: return &kFormat1;
    case 2: return &kFormat2;
    case 3: return &kFormat3;
    case 4:
    case 5: return &kFormat4;
    default: return nullptr;
    }
}

}  // namespace

CMXReportField::CMXReportField()
{
    SetFormatType(kDefaultFormatType);
}

void CMXReportField::SetFormatType(int formatType)
{
    // The type is stored even when it has no table, because IsKernel, Kind and the number
    // accessors branch on m_formatType itself.
    m_formatType = formatType;
    const FormatLayout* layout = LayoutOf(formatType);
    if (!layout)
        return;  // an unknown layout keeps the previous one
    m_flagByte = layout->flagByte;
    m_flagMask = layout->flagMask;
    m_dataWordMask = layout->dataWordMask;
    m_stepIndex = layout->stepIndex;
    m_stepMask = layout->stepMask;
    m_sourceMask = layout->sourceMask;
    m_secondAnalogByte = layout->secondAnalogByte;
    m_keyMaskLow = layout->keyMaskLow;
    m_keyMaskHigh = layout->keyMaskHigh;
    m_keyStepShift = layout->keyStepShift;
    m_dataBytes = layout->dataBytes;
    m_controlBytes = layout->controlBytes;
}

// Only formats 1 and 2 can mark a record as kernel. Format 2 requires bits 0x08 and 0x04 of byte
// 14 set and bit 0x20 clear.
bool CMXReportField::IsKernel(const MXRecord& record) const
{
    if (m_formatType == 1)
        return (record.Byte(2) & 0x40) != 0;
    if (m_formatType == 2)
        return (record.Byte(14) & 0x2C) == 0x0C;
    return false;
}

// The tests run in a fixed priority, so a record with several flags set gets the first matching
// kind. For example, a record with both the dump and performance flags is a Dump.
RecordKind CMXReportField::Kind(const MXRecord& record) const
{
    if (Flag(record, kFlagEntryDump))
        return RecordKind::Dump;
    if (Flag(record, kFlagEntryPerformance))
        return RecordKind::Performance;
    if (IsKernel(record))
        return RecordKind::Kernel;
    if (Flag(record, kFlagEntryAnalogNotify))
        return RecordKind::AnalogNotify;
    if (Flag(record, kFlagEntryEvent))
        return RecordKind::Event;
    if (Flag(record, kFlagEntryVariable))
        return RecordKind::Variable;
    if (Flag(record, kFlagEntryWriteVariable))
        return RecordKind::WriteVariable;
    // Format 1 keeps two more flag bits in byte 0 that no test point carries.
    if (m_formatType == 1 && (record.Byte(0) & 0x0F) != 0)
        return RecordKind::Other;
    return RecordKind::TestPoint;
}

bool CMXReportField::IsNoTimePosition(const MXRecord& record) const
{
    if (Flag(record, kFlagEntryPerformance) || Flag(record, kFlagEntryDump) ||
        Flag(record, kFlagEntryAnalogNotify) || Flag(record, kFlagEntryWriteVariable))
        return true;
    // Kernel and event records count as no time position only in format 1. In the other formats
    // they stay positions in time.
    return m_formatType == 1 && (IsKernel(record) || Flag(record, kFlagEntryEvent));
}

uint32_t CMXReportField::SourceNumber(const MXRecord& record) const
{
    uint32_t word = record.Word32(0);
    // Format 4 example: word 0x00001234 becomes 0x00012340 after the shift, and masking with
    // 0x3FFF0 keeps 0x12340. Format 1 masks the word in place instead.
    return m_formatType == 1 ? word & m_sourceMask : (word << 4) & m_sourceMask;
}

uint16_t CMXReportField::StepNumber(const MXRecord& record) const
{
    return static_cast<uint16_t>(record.Word16(m_stepIndex) & m_stepMask);
}

uint32_t CMXReportField::DataWord(const MXRecord& record) const
{
    uint32_t word = record.Word32(4);
    // Format 1 drops the low 4 bits and keeps 12. Format 3 keeps the low 12 bits, and formats 2, 4
    // and 5 return the whole word.
    return m_formatType == 1 ? (word >> 4) & m_dataWordMask : word & m_dataWordMask;
}

int CMXReportField::CoreNumber(const MXRecord& record) const
{
    if (!m_multiCore)
        return 0;
    // Format 1 takes bits 4..5 of byte 2, which gives cores 0..3. The other formats use all of
    // byte 15.
    return m_formatType == 1 ? (record.Byte(2) >> 4) & 0x03 : record.Byte(15);
}

uint64_t CMXReportField::StepKey(const MXRecord& record) const
{
    // The low word supplies the source bits and the high word supplies the step bits. In format 1
    // the high mask is 0xFFFF; in the other formats it is 0, so only the low word counts there.
    return uint64_t(record.Word32(4) & m_keyMaskHigh) << 32 | (record.Word32(0) & m_keyMaskLow);
}

uint64_t CMXReportField::StepKey(uint32_t sourceKey, uint16_t stepNumber) const
{
    bool inPlace = m_formatType == 1;
    // The source is shifted back down by 4 in formats other than 1, so it lines up with the key
    // built from a record. Format 4 example: sourceKey 0x12340 and step 5 give 0x1234 | 5 << 16 =
    // 0x51234.
    uint64_t source = (inPlace ? sourceKey : sourceKey >> 4) & (inPlace ? m_sourceMask : m_sourceMask >> 4);
    return source | uint64_t(stepNumber & m_stepMask) << m_keyStepShift;
}

}  // namespace lumo
