#pragma once
// The header of a data file: the raw 512 bytes as read, the record field
// descriptor configured from them and the file length read with them.

#include "report/CMXReportField.h"
#include "report/DataFileHeaderLayout.h"

#include <cstdint>
#include <string>

namespace lumo {

class CMXReportHeaderBase {
public:
    static constexpr uint32_t kDefaultVersion = 0x410;
    static constexpr int kUnknownLayout = 6;

    CMXReportHeaderBase() { Reset(); }
    virtual ~CMXReportHeaderBase() = default;

    // The header of no file: signature, version 0x410, format type 0, the
    // format-valid flag, the rest 0.
    virtual void Reset();

    const DataFileHeaderLayout& Raw() const { return m_raw; }
    uint64_t DataSize() const { return m_raw.dataSize; }
    uint32_t Version() const { return m_raw.version; }
    uint32_t FormatTypeField() const { return m_raw.formatType; }
    uint32_t ExtendedTypeOption() const { return m_raw.extendedTypeOption; }
    uint32_t Flags() const { return m_raw.flags; }
    bool MultiCore() const { return (m_raw.flags & kFlagMultiCore) != 0; }
    bool FormatValid() const { return (m_raw.flags & kFlagFormatValid) != 0; }
    bool FlagBit1() const { return (m_raw.flags & kFlagBit1) != 0; }
    bool FlagBit4() const { return (m_raw.flags & kFlagBit4) != 0; }
    bool StartTimeValid() const { return (m_raw.flags & kFlagStartTimeValid) != 0; }
    int64_t StartTime() const { return m_raw.startTime; }
    // 1..100; a stored 0 means 100.
    uint32_t PerformanceScale() const { return m_raw.performanceScale == 0 ? 100 : m_raw.performanceScale; }
    uint32_t PerformancePeriodOverride() const { return m_raw.performancePeriod; }

    // Old files have no format type: below version 0x400 a format type of 0
    // means the unknown layout 6.
    int EffectiveFormatType() const;
    // The extended-type option counts for formats 1 and 3 only.
    bool ExtendedType() const;
    // "Ver.4.1.0" for 0x410: the hex digits with a point before the last two
    // and before the last one.
    std::string VersionText() const;

    void SetVersion(uint32_t version) { m_raw.version = version; }
    void SetDataSize(uint64_t size) { m_raw.dataSize = size; }
    void SetPerformanceScale(uint32_t scale) { m_raw.performanceScale = scale; }
    // Setting the start time marks it valid.
    void SetStartTime(int64_t seconds);

protected:
    DataFileHeaderLayout m_raw{};
};

class CMXReportHeader : public CMXReportHeaderBase {
public:
    void Reset() override;

    // Reads the header of a data file. Throws FileException when the file
    // cannot be opened and ArchiveException when it is shorter than a header
    // or is no data file.
    void Read(const std::string& path);

    // Stores the format type and lays the descriptor out for it.
    void SetFormatType(int formatType);

    const CMXReportField& Field() const { return m_field; }
    uint64_t FileLength() const { return m_fileLength; }

private:
    void ConfigureField();

    CMXReportField m_field;
    uint64_t m_fileLength = 0;
};

std::string VersionText(uint32_t version);

}  // namespace lumo
