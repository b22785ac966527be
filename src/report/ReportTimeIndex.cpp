/*
 * Builds and searches the time index of a report. Build walks each data file in blocks of
 * kRecordsPerTimeItem records and stores, per block, the block's global first record number with
 * the time stamp of the first timed record found from the block start on. It reuses one look-ahead
 * result across blocks. FindRecordByTime picks the last item not later than the asked time and
 * loads that block into a one-block cache (m_block, keyed by file and block number). It then
 * searches the cache for the last timed record not after the time, and with skipNoTimePosition
 * moves to the nearest time-position record, scanning backwards first, then forwards.
 */
#include "report/ReportTimeIndex.h"

#include "report/ReportFileSet.h"
#include "report/ReportFolder.h"
#include "platform/Exceptions.h"
#include "platform/INotifier.h"
#include "platform/IProgress.h"

#include <algorithm>
#include <array>

namespace lumo {
namespace {

// A block is sampled by reading to the end of the memory page its first
// record starts in (512 + a multiple of 0x20000 is 512 bytes into a page).
constexpr size_t kSampleRecords = (4096 - 512) / kRecordSize;
// Beyond this many timed records a block is searched by halving.
constexpr size_t kLinearSearchLimit = 10;
// Below this many items ChooseItem scans linearly instead of using upper_bound; both give the same
// index.
constexpr size_t kFewItems = 11;
// Records read per call while StepToTimePosition walks backwards or forwards; it also sizes that
// method's stack array.
constexpr size_t kScanChunk = 512;

// Reports percentages, only when they change.
class PercentReporter {
public:
    PercentReporter(IProgress* progress, uint64_t total) : m_progress(progress), m_total(total) {}
    void At(uint64_t position)
    {
        if (!m_progress)
            return;
        // The position is clamped to the total, so overshooting reports 100, and an empty total
        // reports 100 at once. Example: total 200 and position 50 give 25.
        int percent = m_total == 0 ? 100 : static_cast<int>(std::min<uint64_t>(position, m_total) * 100 / m_total);
        if (percent != m_last) {
            m_last = percent;
            m_progress->Report(percent);
        }
    }

private:
    IProgress* m_progress;
    uint64_t m_total;
    // Starts at -1 so the first call always reports, even 0.
    int m_last = -1;
};

struct TimedRecord {
    uint64_t index;  // within the file
    uint64_t time;
};

// The first timed record of a file from the index on, or none when the rest
// of the file holds only untimed records or cannot be read.
std::optional<TimedRecord> FirstTimedFrom(ReportFileSet& files, size_t file, uint64_t index)
{
    const CMXReportField& field = files.Field();
    std::array<MXRecord, kSampleRecords> sample;
    for (;;) {
        // A short read means the file ended or a read failed; the records that did arrive are
        // still checked before giving up.
        size_t got = files.ReadRecords(file, index, sample.size(), sample.data());
        for (size_t i = 0; i < got; ++i)
            if (!IsUntimed(field.Kind(sample[i])))
                return TimedRecord{index + i, sample[i].TimeStamp()};
        if (got < sample.size())
            return std::nullopt;
        // A full chunk of untimed records continues the search right after it.
        index += got;
    }
}

}  // namespace

ReportTimeIndex::ReportTimeIndex() = default;
ReportTimeIndex::~ReportTimeIndex() = default;

// Resetting m_blockFile and m_blockRecords invalidates the block cache, so the next LoadBlock
// reads again; shrink_to_fit frees the buffer.
void ReportTimeIndex::Clear()
{
    m_items.clear();
    m_block.clear();
    m_block.shrink_to_fit();
    m_blockRecords = 0;
    m_blockFile = SIZE_MAX;
}

void ReportTimeIndex::SetItems(std::vector<CMXReportTimeIndexItem> items)
{
    // Clearing first drops a cached block that may belong to another index.
    Clear();
    m_items = std::move(items);
}

void ReportTimeIndex::Build(ReportFileSet& files, IProgress* progress)
{
    Clear();
    PercentReporter reporter(progress, files.TotalRecords());
    for (size_t file = 0; file < files.FileCount(); ++file) {
        const DataFileEntry& entry = files.File(file);
        // A run of untimed records can reach past the next block start; what a
        // look-ahead found serves the following blocks too.
        std::optional<TimedRecord> ahead;
        bool noneLeft = false;
        // Blocks start every kRecordsPerTimeItem records from 0 in each file. Example: 20000
        // records give blocks at 0, 8192 and 16384. Once no timed record is left, the rest of the
        // file gets no items.
        for (uint64_t index = 0; index < entry.recordCount && !noneLeft; index += kRecordsPerTimeItem) {
            // A look-ahead result at or past this block's start is still the first timed record
            // from here; only one before it is reread.
            if (!ahead || ahead->index < index) {
                ahead = FirstTimedFrom(files, file, index);
                noneLeft = !ahead;
            }
            // The item pairs the block start with the look-ahead time, even when that timed record
            // lies in a later block.
            if (ahead)
                m_items.push_back({entry.first + index, ahead->time});
            reporter.At(entry.first.Value() + index);
        }
    }
    // The final call makes sure 100 is reported even if the last block's position fell short.
    reporter.At(files.TotalRecords());
}

bool ReportTimeIndex::BuildAndStore(ReportFileSet& files, const std::string& localFolder, IProgress* progress,
                                    INotifier* notifier)
{
    Build(files, progress);
    try {
        WriteTimeIndexFile(TimeIndexFilePath(localFolder), m_items);
        return true;
    } catch (const PlatformException& error) {
        if (notifier)
            notifier->Message(error.what());
        // An emptied index makes FindRecordByTime answer none rather than use items that were not
        // stored.
        Clear();
        return false;
    }
}

// Gives the last item whose time is not after time, or 0 when all are later or there are no items.
// Example: item times 10, 20, 30 give 1 for time 25 and 0 for time 5.
size_t ReportTimeIndex::ChooseItem(uint64_t time) const
{
    if (m_items.size() < kFewItems) {
        size_t i = 0;
        while (i < m_items.size() && m_items[i].time <= time)
            ++i;
        return i == 0 ? 0 : i - 1;
    }
    // upper_bound finds the first item strictly later, so among equal times the last one is
    // chosen.
    auto after = std::upper_bound(m_items.begin(), m_items.end(), time,
                                  [](uint64_t t, const CMXReportTimeIndexItem& item) { return t < item.time; });
    return after == m_items.begin() ? 0 : static_cast<size_t>(after - m_items.begin()) - 1;
}

bool ReportTimeIndex::LoadBlock(ReportFileSet& files, RecordNumber blockStart)
{
    std::optional<size_t> file = files.FileOf(blockStart);
    if (!file)
        return false;
    // Integer division maps any record to the block containing it within its file.
    uint64_t blockNumber = (blockStart - files.File(*file).first) / kRecordsPerTimeItem;
    // A cached read that returned nothing is no hit, so such a block is read again next time.
    if (*file == m_blockFile && blockNumber == m_blockNumber && m_blockRecords > 0)
        return true;
    // This allocates the buffer on first use or after Clear shrank it.
    m_block.resize(kRecordsPerTimeItem);
    // Fewer records than a full block come back at a file's end.
    m_blockRecords = files.ReadRecords(*file, blockNumber * kRecordsPerTimeItem, m_block.size(), m_block.data());
    m_blockFile = *file;
    m_blockNumber = blockNumber;
    return m_blockRecords > 0;
}

std::optional<RecordNumber> ReportTimeIndex::FindRecordByTime(ReportFileSet& files, uint64_t time,
                                                              bool skipNoTimePosition)
{
    if (m_items.empty())
        return std::nullopt;
    const CMXReportTimeIndexItem& item = m_items[ChooseItem(time)];
    if (!LoadBlock(files, item.record))
        return std::nullopt;
    const CMXReportField& field = files.Field();
    auto timed = [&](size_t i) { return !IsUntimed(field.Kind(m_block[i])); };

    size_t first = 0;
    while (first < m_blockRecords && !timed(first))
        ++first;
    if (first == m_blockRecords)
        return std::nullopt;  // only performance and dump records
    // The backward scan stops because first is timed.
    size_t last = m_blockRecords - 1;
    while (!timed(last))
        --last;

    // Found stays at first when even the block's first timed record is after the time.
    size_t found = first;
    if (m_block[first].TimeStamp() <= time) {
        // The count spans timed and untimed records from first to last.
        if (last - first + 1 > kLinearSearchLimit) {
            // Invariant: found is timed and not later than the time; the
            // answer lies in [found, high].
            size_t high = last;
            while (found < high) {
                // Middle rounds up, so it always exceeds found and the loop advances. Example:
                // found 0 and high 1 give middle 1.
                size_t middle = found + (high - found + 1) / 2;
                size_t probe = middle;
                while (!timed(probe))
                    ++probe;  // high is timed, so this stops
                if (m_block[probe].TimeStamp() <= time) {
                    found = probe;
                } else {
                    high = middle - 1;
                    while (!timed(high))
                        --high;  // found is timed, so this stops
                }
            }
        } else {
            // Stops at the first timed record later than the time, so found is the last one not
            // after it.
            for (size_t i = first + 1; i <= last; ++i) {
                if (!timed(i))
                    continue;
                if (m_block[i].TimeStamp() > time)
                    break;
                found = i;
            }
        }
    }
    // The block offset added to the block's first record gives the global record number.
    RecordNumber result = item.record + found;
    if (!skipNoTimePosition || !field.IsNoTimePosition(m_block[found]))
        return result;
    return StepToTimePosition(files, result);
}

// Scans backwards from the record before found, one file and up to kScanChunk records at a time,
// returning the nearest time position. If there is none, it scans forwards from found + 1 until no
// file holds the next record.
std::optional<RecordNumber> ReportTimeIndex::StepToTimePosition(ReportFileSet& files, RecordNumber found)
{
    const CMXReportField& field = files.Field();
    std::array<MXRecord, kScanChunk> chunk;
    // Backwards first.
    uint64_t end = found.Value();  // records before this one
    while (end > 0) {
        std::optional<size_t> file = files.FileOf(RecordNumber(end - 1));
        if (!file)
            break;
        uint64_t fileFirst = files.File(*file).first.Value();
        // The start is clamped to the file's first record, so a chunk never spans two files.
        // Example: end 1000 in a file starting at 800 reads records 800 to 999.
        uint64_t start = std::max(fileFirst, end >= kScanChunk ? end - kScanChunk : 0);
        size_t got = files.ReadRecords(*file, start - fileFirst, static_cast<size_t>(end - start), chunk.data());
        // Walking down from the chunk's end makes the nearest earlier record win.
        for (size_t i = got; i-- > 0;)
            if (!field.IsNoTimePosition(chunk[i]))
                return RecordNumber(start + i);
        end = start;
    }
    // Then forwards; reaching the end of the report fails.
    uint64_t next = found.Value() + 1;
    while (std::optional<size_t> file = files.FileOf(RecordNumber(next))) {
        uint64_t fileFirst = files.File(*file).first.Value();
        size_t got = files.ReadRecords(*file, next - fileFirst, chunk.size(), chunk.data());
        // A read that returns nothing ends the forward scan.
        if (got == 0)
            break;
        for (size_t i = 0; i < got; ++i)
            if (!field.IsNoTimePosition(chunk[i]))
                return RecordNumber(next + i);
        next += got;
    }
    return std::nullopt;
}

}  // namespace lumo
