#pragma once
// Maps time to records: built by sampling one record per 0x20000-byte block
// of every data file, searched by reading exactly one block, which stays in a
// cache of one block for the next search.

#include "report/MXRecord.h"
#include "report/TimeIndexFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class INotifier;
class IProgress;
class ReportFileSet;

class ReportTimeIndex {
public:
    ReportTimeIndex();
    ~ReportTimeIndex();

    // Builds the items: per block the first record that is neither a
    // performance nor a dump record (looking past the block when the block
    // starts with them). A block that cannot be read gives no item.
    void Build(ReportFileSet& files, IProgress* progress);
    // Builds and writes "<folder name>.ttd" into the local report folder. When
    // the file cannot be written the user is told and the index is emptied
    // (searching by time then finds nothing); returns false then.
    bool BuildAndStore(ReportFileSet& files, const std::string& localFolder, IProgress* progress,
                       INotifier* notifier);

    // The record at the time: the last record of the item's block whose time
    // stamp is not after it (the block's first timed record when all are
    // later). With skipNoTimePosition the result moves back (else forward) to
    // the nearest record that is a position in time. None without items, for
    // a block of untimed records only, or when no such record is left.
    std::optional<RecordNumber> FindRecordByTime(ReportFileSet& files, uint64_t time,
                                                 bool skipNoTimePosition);

    const std::vector<CMXReportTimeIndexItem>& Items() const { return m_items; }
    void SetItems(std::vector<CMXReportTimeIndexItem> items);
    void Clear();

private:
    size_t ChooseItem(uint64_t time) const;
    // The records of the item's block, read into the block cache.
    bool LoadBlock(ReportFileSet& files, RecordNumber blockStart);
    std::optional<RecordNumber> StepToTimePosition(ReportFileSet& files, RecordNumber found);

    std::vector<CMXReportTimeIndexItem> m_items;
    std::vector<MXRecord> m_block;  // allocated on first search
    size_t m_blockRecords = 0;
    size_t m_blockFile = SIZE_MAX;
    uint64_t m_blockNumber = 0;
};

}  // namespace lumo
