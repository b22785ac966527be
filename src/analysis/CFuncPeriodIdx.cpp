/*
 * Lists the rows of one function as table positions in an index file, filled from the table's find
 * or enumerate walk; both walks move forward, so the positions are ascending. Build or
 * BuildForKeys must come first, since each closes the old lists and links the table. After that,
 * SetSortMode can copy every item with its value and start record into a sort file and sort it. A
 * shown row is mapped through the reverse flag and then through the sort file, or through the
 * position list when there is no sort mode. Reads of both files are serialised by m_lock.
 */
#include "analysis/CFuncPeriodIdx.h"

#include "analysis/CFuncPeriodData.h"
#include "analysis/FuncTableNames.h"
#include "platform/IProgress.h"

#include <algorithm>

namespace lumo {
namespace {

// The sort file build asks the progress every this many items.
constexpr uint64_t kSortBuildPoll = 100;

}  // namespace

void CFuncPeriodIdx::Close()
{
    m_sort.Close();
    m_positions.Close();
    m_table = nullptr;
    m_sortMode = kSortNone;
    m_reverse = false;
    m_built = false;
}

void CFuncPeriodIdx::SetTempFolder(const std::string& folder)
{
    m_positions.SetTempFolder(folder);
    m_sort.SetTempFolder(folder);
}

void CFuncPeriodIdx::SetNotifier(INotifier* notifier)
{
    m_positions.SetNotifier(notifier);
    m_sort.SetNotifier(notifier);
}

bool CFuncPeriodIdx::Start(CFuncPeriodData& table, const std::string& indexName, uint64_t blockSize)
{
    Close();
    m_table = &table;
    // Resetting to -1 makes the first AddPosition always report, since no real percent equals it.
    m_lastPercent = -1;
    return m_positions.Create(indexName, blockSize);
}

bool CFuncPeriodIdx::AddPosition(int64_t position, uint64_t found, IProgress* progress, uint64_t progressMaximum)
{
    // The lock is passed to Append.
    if (!m_positions.Append(static_cast<uint64_t>(position), &m_lock))
        return false;
    if (progress && progressMaximum > 0) {
        // Example: 250 found of 1000 expected gives 25. Counts beyond the maximum are clamped to
        // 100, and a maximum of 0 turns reporting off.
        int percent = static_cast<int>(std::min<uint64_t>(found, progressMaximum) * 100 / progressMaximum);
        // The result of Report is not checked here, so the progress cannot stop this build.
        if (percent != m_lastPercent)
            progress->Report(percent);
        m_lastPercent = percent;
    }
    return true;
}

bool CFuncPeriodIdx::Build(CFuncPeriodData& table, const std::string& indexName, uint32_t sourceKey,
                           uint16_t number, int64_t offset, int64_t advance, IProgress* progress,
                           uint64_t progressMaximum, uint64_t blockSize)
{
    if (!Start(table, indexName, blockSize))
        return false;
    stFuncPeriod record;
    uint64_t found = 0;
    // The walk stops at the first -1, which also covers a read failure inside the table's scan.
    for (int64_t position = table.FindFirst(sourceKey, number, record, offset, advance); position >= 0;
         position = table.FindNext(sourceKey, number, record, offset, advance)) {
        if (!AddPosition(position, ++found, progress, progressMaximum)) {
            // A failed append drops the partial index, leaving it unbuilt.
            Close();
            return false;
        }
    }
    // An index with no rows still counts as built.
    m_built = true;
    return true;
}

bool CFuncPeriodIdx::BuildForKeys(CFuncPeriodData& table, const std::string& indexName, uint32_t sourceKey,
                                  const std::vector<uint16_t>& numbers, IProgress* progress,
                                  uint64_t progressMaximum)
{
    // The block size is always the default here.
    if (!Start(table, indexName, kDefaultBlockSize))
        return false;
    // Clearing first keeps keys left from an earlier selection out of this list.
    table.ClearKeySelection();
    for (uint16_t number : numbers)
        table.SelectKey(sourceKey, number);
    stFuncPeriod record;
    uint64_t found = 0;
    for (int64_t position = table.EnumerateFirst(record); position >= 0; position = table.EnumerateNext(record)) {
        if (!AddPosition(position, ++found, progress, progressMaximum)) {
            // EnumerateNext clears the selection only when it reaches the end, so a build that
            // stops early must clear it here.
            table.ClearKeySelection();
            Close();
            return false;
        }
    }
    m_built = true;
    return true;
}

uint64_t CFuncPeriodIdx::Count() { return m_positions.Length(); }

int64_t CFuncPeriodIdx::RecordPositionOfItem(uint64_t p)
{
    const uint64_t count = Count();
    if (p >= count)
        return -1;
    // Reverse is applied before the sort lookup: with 5 rows, row 0 reads stored item 4.
    uint64_t stored = ShownToStored(p, count);
    if (m_sortMode != kSortNone) {
        stSortIndex item;
        return m_sort.Get(stored, item, &m_lock) >= 0 ? static_cast<int64_t>(item.position) : -1;
    }
    uint64_t position = 0;
    return m_positions.Get(stored, position, &m_lock) >= 0 ? static_cast<int64_t>(position) : -1;
}

int64_t CFuncPeriodIdx::ReadItem(uint64_t p, stFuncPeriod& record)
{
    int64_t position = RecordPositionOfItem(p);
    if (position < 0 || !m_table || !m_table->ReadRecord(static_cast<uint64_t>(position), record))
        return -1;
    return position;
}

int64_t CFuncPeriodIdx::ChronologicalPosition(uint64_t p)
{
    const uint64_t count = Count();
    if (p >= count)
        return -1;
    // The reverse flag applies with and without a sort mode: row p shows the
    // record of stored item count - 1 - p when reversed.
    uint64_t stored = ShownToStored(p, count);
    // Without a sort, the stored item index is already the row in table order.
    if (m_sortMode == kSortNone)
        return static_cast<int64_t>(stored);
    int64_t target = RecordPositionOfItem(p);
    if (target < 0)
        return -1;
    // Binary search over the ascending position list. Example: positions {3, 8, 15} with target 8
    // hits middle 1 and returns 1.
    uint64_t low = 0;
    uint64_t high = count;
    while (low < high) {
        uint64_t middle = low + (high - low) / 2;
        uint64_t position = 0;
        if (m_positions.Get(middle, position, &m_lock) < 0)
            return -1;
        if (position == static_cast<uint64_t>(target))
            return static_cast<int64_t>(middle);
        if (position < static_cast<uint64_t>(target))
            low = middle + 1;
        else
            high = middle;
    }
    return -1;
}

uint64_t CFuncPeriodIdx::ReadSortItems(uint64_t first, stSortIndex* out, uint64_t count)
{
    if (m_sortMode == kSortNone)
        return 0;
    // The whole batch runs under one hold of m_lock, which is why Get is called without the lock
    // argument.
    std::lock_guard guard(m_lock);
    uint64_t copied = 0;
    while (copied < count && m_sort.Get(first + copied, out[copied]) >= 0)
        ++copied;
    return copied;
}

bool CFuncPeriodIdx::SetSortMode(int mode, IProgress* progress)
{
    // Asking for the active mode keeps the current sort without rebuilding it.
    if (mode == m_sortMode)
        return true;
    if (mode != kSortNone && mode != kSortByStartRecord && mode != kSortByValue)
        return false;
    // The old sort file is dropped before a new one is built.
    m_sort.Close();
    m_sortMode = mode;
    // With no rows, the mode is recorded without a sort file; RecordPositionOfItem then returns -1
    // for every row.
    if (mode == kSortNone || Count() == 0)
        return true;
    bool done = BuildSortFile(progress) &&
                m_sort.Sort(mode == kSortByValue ? SortIndexFile::Order::ByValue : SortIndexFile::Order::ByStartRecord,
                            progress);
    // A failed or cancelled build or sort falls back to the unsorted order.
    if (!done) {
        m_sort.Close();
        m_sortMode = kSortNone;
    }
    return done;
}

bool CFuncPeriodIdx::BuildSortFile(IProgress* progress)
{
    const uint64_t count = Count();
    // The sort file always uses the fixed name kFuncSortIndexName.
    if (!m_table || !m_sort.Create(kFuncSortIndexName, SortIndexFile::kPageSize))
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        // A false from Report cancels the build. Count is never 0 here, because SetSortMode
        // returns early for an empty index. Example: item 300 of 1200 reports 25.
        if (progress && i % kSortBuildPoll == 0 && !progress->Report(static_cast<int>(i * 100 / count)))
            return false;
        uint64_t position = 0;
        stFuncPeriod record;
        if (m_positions.Get(i, position, &m_lock) < 0 || !m_table->ReadRecord(position, record))
            return false;
        stSortIndex item;
        // Copying the value and start record into each item lets the sort run without reading the
        // table.
        item.position = position;
        item.value = record.value;
        item.startRecordNumber = record.startRecordNumber;
        if (!m_sort.Append(item, &m_lock))
            return false;
    }
    return true;
}

}  // namespace lumo
