#pragma once
// The record field descriptor: where each field of a record lies for the
// report's format type. Every reader of records goes through it instead of
// fixed positions, so that one code path serves all formats.

#include "report/MXRecord.h"
#include "report/RecordKind.h"

#include <array>
#include <cstdint>

namespace lumo {

// Flag entries by their meaning (the positions differ per format).
enum FlagEntry : int {
    kFlagEntryUnused = 0,  // not interpreted
    kFlagEntryPerformance = 1,
    kFlagEntryDump = 2,
    kFlagEntryAnalogNotify = 3,
    kFlagEntryEvent = 4,
    kFlagEntryVariable = 5,
    kFlagEntryWriteVariable = 6,
    kFlagEntryNumbered = 7,
    // 8..11 are the four input bits
};

// (project base AND NOT mask) OR (source number AND mask), unsigned 32-bit.
inline uint32_t ComposeSourceKey(uint32_t sourceNumber, uint32_t base, uint32_t mask)
{
    return (base & ~mask) | (sourceNumber & mask);
}

class CMXReportField {
public:
    static constexpr int kFlagEntryCount = 12;
    static constexpr int kDumpDataBytes = 8;
    static constexpr int kDefaultFormatType = 4;

    // Configured for format 4 with the multi-core flag set.
    CMXReportField();

    // Lays the fields out for format type 1..5; other values only set the
    // format type and keep the previous layout.
    void SetFormatType(int formatType);
    void SetMultiCore(bool multiCore) { m_multiCore = multiCore ? 1 : 0; }
    int FormatType() const { return m_formatType; }
    bool MultiCore() const { return m_multiCore != 0; }

    bool Flag(const MXRecord& record, int entry) const
    {
        return (record.Byte(m_flagByte[entry]) & m_flagMask[entry]) != 0;
    }
    RecordKind Kind(const MXRecord& record) const;
    bool IsKernel(const MXRecord& record) const;
    bool IsNumbered(const MXRecord& record) const { return Flag(record, kFlagEntryNumbered); }
    // Records that are no position in time when stepping by time: flag entries
    // 1, 2, 3 and 6, and in format 1 also kernel and event records.
    bool IsNoTimePosition(const MXRecord& record) const;

    // Format 1 keeps the source number in place (bits 4..17); the other formats
    // store it from bit 0 and it is shifted up by 4 here.
    uint32_t SourceNumber(const MXRecord& record) const;
    uint16_t StepNumber(const MXRecord& record) const;
    uint32_t DataWord(const MXRecord& record) const;
    uint8_t SecondAnalogInput(const MXRecord& record) const { return record.Byte(m_secondAnalogByte); }
    // 0 unless the multi-core flag is set.
    int CoreNumber(const MXRecord& record) const;

    // The key of the record's test point, the same for every format.
    uint64_t StepKey(const MXRecord& record) const;
    // The key of a step from its function's source key and its step number.
    uint64_t StepKey(uint32_t sourceKey, uint16_t stepNumber) const;

    // Dump records: the data byte positions and the control bytes.
    const std::array<int, kDumpDataBytes>& DataBytePositions() const { return m_dataBytes; }
    const std::array<int, 3>& ControlBytePositions() const { return m_controlBytes; }
    uint8_t DumpCountByte(const MXRecord& record) const { return record.Byte(m_controlBytes[0]); }
    uint8_t DumpChunkSize(const MXRecord& record) const { return record.Byte(m_controlBytes[1]); }
    uint8_t DumpChunkIndex(const MXRecord& record) const { return record.Byte(m_controlBytes[2]); }

    uint32_t SourceNumberMask() const { return m_sourceMask; }
    uint32_t StepNumberMask() const { return m_stepMask; }

private:
    std::array<int, kFlagEntryCount> m_flagByte{};
    std::array<int, kFlagEntryCount> m_flagMask{};
    uint32_t m_dataWordMask = 0;
    int m_stepIndex = 0;
    uint32_t m_stepMask = 0;
    uint32_t m_sourceMask = 0;
    int m_secondAnalogByte = 0;
    uint32_t m_keyMaskLow = 0;
    uint32_t m_keyMaskHigh = 0;
    int m_keyStepShift = 0;
    std::array<int, kDumpDataBytes> m_dataBytes{};
    std::array<int, 3> m_controlBytes{};  // count, chunk size, chunk index
    int m_multiCore = 1;
    int m_formatType = kDefaultFormatType;
};

}  // namespace lumo
