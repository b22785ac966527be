/*
 * Holds a data file's raw 512-byte header and derives everything else from it: the effective
 * format type, the version text and the record field descriptor. Read checks the length and
 * signature before anything is replaced. It then configures the descriptor from the format type
 * and multi-core flag, and fills in the data size from the file length when the header leaves it
 * 0.
 */
#include "report/CMXReportHeader.h"

#include "report/DataFile.h"
#include "platform/Exceptions.h"

#include <cstdio>
#include <cstring>

namespace lumo {

void CMXReportHeaderBase::Reset()
{
    m_raw = DataFileHeaderLayout{};
    std::memcpy(m_raw.signature, kDataFileSignature, sizeof(m_raw.signature));
    m_raw.writtenOne = 1;
    m_raw.version = kDefaultVersion;
    m_raw.flags = kFlagFormatValid;
}

int CMXReportHeaderBase::EffectiveFormatType() const
{
    // A format type of 0 in a file from version 0x400 or later is returned as 0. The descriptor
    // has no table for 0 and keeps its previous layout.
    if (m_raw.version < 0x400 && m_raw.formatType == 0)
        return kUnknownLayout;
    return static_cast<int>(m_raw.formatType);
}

bool CMXReportHeaderBase::ExtendedType() const
{
    int type = EffectiveFormatType();
    return m_raw.extendedTypeOption != 0 && (type == 1 || type == 3);
}

std::string VersionText(uint32_t version)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03x", version);
    std::string hex = digits;
    // %03x gives at least three digits, so both inserts stay in range. For example, 0x410 gives
    // "410", then "41.0", then "4.1.0", and 0x5 gives "0.0.5".
    hex.insert(hex.size() - 1, ".");
    hex.insert(hex.size() - 3, ".");
    return "Ver." + hex;
}

std::string CMXReportHeaderBase::VersionText() const
{
    return lumo::VersionText(m_raw.version);
}

void CMXReportHeaderBase::SetStartTime(int64_t seconds)
{
    m_raw.startTime = seconds;
    m_raw.flags |= kFlagStartTimeValid;
}

void CMXReportHeader::Reset()
{
    CMXReportHeaderBase::Reset();
    m_field = CMXReportField();
    m_fileLength = 0;
}

void CMXReportHeader::Read(const std::string& path)
{
    DataFile file(path);
    uint64_t length = file.Length();
    DataFileHeaderLayout raw;
    size_t got = file.ReadAt(0, &raw, sizeof raw);
    // The length and signature are checked on a local copy, so a file that fails either check
    // leaves the previous header, length and layout unchanged.
    if (got < sizeof raw)
        throw ArchiveException(ArchiveException::Cause::EndOfFile,
                               path + ": the data file header is shorter than 512 bytes");
    if (std::memcmp(raw.signature, kDataFileSignature, sizeof raw.signature) != 0)
        throw ArchiveException(ArchiveException::Cause::BadData, path + ": not a test report data file");
    // The descriptor is not reset first: a file whose format type has no table keeps the layout of
    // the previously read file, or format 4 after construction or Reset.
    m_raw = raw;
    m_fileLength = length;
    ConfigureField();
    // A stored data size of 0 is replaced by everything after the header, taken from the length
    // read at open.
    if (m_raw.dataSize == 0)
        m_raw.dataSize = length - kDataFileHeaderSize;
}

void CMXReportHeader::ConfigureField()
{
    m_field.SetFormatType(EffectiveFormatType());
    m_field.SetMultiCore(MultiCore());
}

void CMXReportHeader::SetFormatType(int formatType)
{
    m_raw.formatType = static_cast<uint32_t>(formatType);
    ConfigureField();
}

}  // namespace lumo
