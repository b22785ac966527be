/*
 * Serializes the time index: a header of marker, records per item and item count, then each item's
 * record and time as low and high 32-bit halves. The reader checks the header, strict order, the
 * time width and the exact length, and throws through ArchiveReader on a mismatch.
 * TimeIndexFitsFiles checks whether items match the current data files.
 */
#include "report/TimeIndexFile.h"

#include "report/MXRecord.h"
#include "report/ReportFileSet.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "platform/FileIo.h"

#include <limits>

namespace lumo {

void WriteTimeIndexFile(const std::string& path, const std::vector<CMXReportTimeIndexItem>& items)
{
    // The count must fit in the signed 32-bit header field.
    if (items.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw ArchiveException(ArchiveException::Cause::WriteFailed, path + ": too many time index items");
    ArchiveWriter archive;
    archive.WriteInt32(kTimeIndexMarker);
    archive.WriteInt32(static_cast<int32_t>(kRecordsPerTimeItem));
    archive.WriteInt32(static_cast<int32_t>(items.size()));
    for (const CMXReportTimeIndexItem& item : items) {
        // Low half first. Example: 0x100000002 is written as 2, then 1.
        archive.WriteUInt32(static_cast<uint32_t>(item.record.Value()));
        archive.WriteUInt32(static_cast<uint32_t>(item.record.Value() >> 32));
        archive.WriteUInt32(static_cast<uint32_t>(item.time));
        archive.WriteUInt32(static_cast<uint32_t>(item.time >> 32));
    }

    // The whole file is built in memory first, so nothing is replaced when serializing throws.
    ReplaceFile(path, archive.Bytes());
}

std::vector<CMXReportTimeIndexItem> ReadTimeIndexFile(const std::string& path)
{
    ArchiveReader archive(path);
    if (archive.ReadInt32() != kTimeIndexMarker)
        archive.ThrowBadData("not a time index");
    if (archive.ReadInt32() != static_cast<int32_t>(kRecordsPerTimeItem))
        archive.ThrowBadData("a time index of another block size");
    int32_t count = archive.ReadInt32();
    if (count < 0)
        archive.ThrowBadData("a negative time index item count");
    std::vector<CMXReportTimeIndexItem> items;
    for (int32_t i = 0; i < count; ++i) {
        uint64_t record = archive.ReadUInt32();
        record |= uint64_t(archive.ReadUInt32()) << 32;
        uint64_t time = archive.ReadUInt32();
        time |= uint64_t(archive.ReadUInt32()) << 32;
        // Strictly ascending, so a duplicate record is rejected.
        if (!items.empty() && record <= items.back().record.Value())
            archive.ThrowBadData("time index items out of order");
        if (time > kTimeStampMask)
            archive.ThrowBadData("a time index time wider than 48 bits");
        items.push_back({RecordNumber(record), time});
    }
    // Trailing bytes are rejected as well as missing ones.
    if (!archive.AtEnd())
        archive.ThrowBadData("bytes after the last time index item");
    return items;
}

bool TimeIndexFitsFiles(const std::vector<CMXReportTimeIndexItem>& items, const ReportFileSet& files)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && items[i].record <= items[i - 1].record)
            return false;
        std::optional<size_t> file = files.FileOf(items[i].record);
        // The item's offset within its file must be a multiple of kRecordsPerTimeItem. Example: in
        // a file starting at 100, record 8292 fits.
        if (!file || (items[i].record - files.File(*file).first) % kRecordsPerTimeItem != 0)
            return false;
    }
    return true;
}

}  // namespace lumo
