#pragma once
// The time index of a report: one item per 8192 records (0x20000 bytes) of
// every data file, with the global number of the block's first record and the
// time stamp of its first timed record. Kept on disk as "<folder name>.ttd".

#include "report/RecordNumber.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class ReportFileSet;

inline constexpr uint64_t kRecordsPerTimeItem = 8192;
inline constexpr uint64_t kTimeBlockBytes = 0x20000;
inline constexpr int32_t kTimeIndexMarker = -1;

struct CMXReportTimeIndexItem {
    RecordNumber record;  // first record of the block
    uint64_t time = 0;    // time stamp of the block's first timed record
    bool operator==(const CMXReportTimeIndexItem&) const = default;
};

// The stored form: three 32-bit integers, then per item the record number
// and the time, each as two 32-bit halves (low first).
struct TimeIndexFileHeaderLayout {
    int32_t marker;          // -1
    int32_t recordsPerItem;  // 8192
    int32_t itemCount;
};
static_assert(sizeof(TimeIndexFileHeaderLayout) == 12);

struct TimeIndexItemLayout {
    uint32_t recordLow;
    uint32_t recordHigh;
    uint32_t timeLow;
    uint32_t timeHigh;
};
static_assert(sizeof(TimeIndexItemLayout) == 16);

// Writes the file, replacing an old one. The bytes go to a new file beside it
// that is then renamed over the old name, so that a link planted under that
// name is replaced, never followed. Throws FileException or ArchiveException.
void WriteTimeIndexFile(const std::string& path, const std::vector<CMXReportTimeIndexItem>& items);

// Reads a ".ttd" file. Throws FileException when it cannot be opened and
// ArchiveException when it is not a well-formed time index: another marker or
// block size, a negative count, items out of order, a time wider than 48 bits,
// fewer or more bytes than the count says.
std::vector<CMXReportTimeIndexItem> ReadTimeIndexFile(const std::string& path);

// True when every item names the first record of a block of one of the data
// files and the items ascend; a stored index that fails this belongs to
// other data.
bool TimeIndexFitsFiles(const std::vector<CMXReportTimeIndexItem>& items, const ReportFileSet& files);

}  // namespace lumo
