/*
 * Keeps one function-data table as an appendable index file whose reads all go through one named
 * recursive mutex that is shared between tables. Records are appended in measurement order and
 * found by linear scans that hold the mutex for batches of records. Find first and Find next share
 * a per-key cache holding where the next scan starts, so a caller walks one key with FindFirst and
 * then repeated FindNext calls until -1. Enumeration uses a separate key set and cursor: select
 * the keys, then call EnumerateFirst and EnumerateNext.
 */
#include "analysis/CFuncPeriodData.h"

#include "platform/NamedMutex.h"

#include <algorithm>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace lumo {
namespace {

// Records read per hold of the shared read mutex during a scan.
constexpr uint64_t kScanBatch = 4096;

}  // namespace

bool CFuncPeriodData::Open(const std::string& name)
{
    // Closing first clears the previous table's find cache, selection and cursor, so a reopened
    // table starts empty.
    Close();
    try {
        // A throw while getting the named mutex makes Open fail with the table left closed.
        m_readMutex = &NamedMutex(kReadMutexName);
    } catch (const std::exception&) {
        return false;
    }
    // Pages replaced by least use: a sorted pane reads the table out of order.
    m_open = m_records.Create(name, kBlockSize, 1);
    return m_open;
}

void CFuncPeriodData::Close()
{
    m_readMutex = nullptr;
    m_cursor = 0;
    m_findCache.clear();
    m_selection.clear();
    m_records.Close();
    m_open = false;
}

bool CFuncPeriodData::AddRecord(uint32_t recordNumber, int64_t value, uint32_t sourceKey, uint16_t number,
                                uint32_t startRecordNumber, bool interval)
{
    // The record is made as two 16-byte halves: filled field by field, the
    // copy into the block would wait for the narrow stores to land in memory
    // (a store-forwarding stall per half, most of the cost of an append).
    stFuncPeriod record;
#if defined(__SSE2__)
    // _mm_set_epi64x takes the high lane first: recordNumber fills bytes 0 to 7, with its upper
    // half zero, and value fills bytes 8 to 15.
    const __m128i low = _mm_set_epi64x(value, int64_t(recordNumber));
    // The upper lane packs startRecordNumber into its low 32 bits and the interval flag as 1 or 0
    // just above; for example, start 500 with interval set gives 4294967796. The step key goes in
    // the lower lane.
    const __m128i high = _mm_set_epi64x(int64_t(uint64_t(startRecordNumber) | uint64_t(interval ? 1 : 0) << 32),
                                        int64_t(Key(sourceKey, number)));
    static_assert(sizeof(record) == 2 * sizeof(__m128i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&record), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&record) + 1, high);
#else
    record.recordNumber = recordNumber;
    record.value = value;
    record.key = Key(sourceKey, number);
    record.startRecordNumber = startRecordNumber;
    record.intervalFlag = interval ? 1 : 0;
#endif
    // The record is built even for a closed table, but it is appended only when the table is open.
    return m_open && m_records.Append(record);
}

bool CFuncPeriodData::ReadRecord(uint64_t position, stFuncPeriod& record)
{
    if (!m_open)
        return false;
    // The shared mutex is recursive, so a caller that already holds it can still read.
    std::lock_guard guard(*m_readMutex);
    return m_records.Get(position, record) >= 0;
}

uint64_t CFuncPeriodData::ReadRecords(uint64_t first, stFuncPeriod* out, uint64_t count)
{
    if (!m_open)
        return 0;
    std::lock_guard guard(*m_readMutex);
    uint64_t copied = 0;
    // Copying stops at the first record Get cannot return, so a short count means either the end
    // of the table or a read failure.
    while (copied < count && m_records.Get(first + copied, out[copied]) >= 0)
        ++copied;
    return copied;
}

template <typename Test>
int64_t CFuncPeriodData::Scan(uint64_t from, stFuncPeriod& record, Test test)
{
    if (!m_open)
        return -1;
    // The length is taken once, so records appended during the scan are not visited.
    const uint64_t count = m_records.Length();
    for (uint64_t position = from; position < count;) {
        // The mutex is released and retaken after every kScanBatch records, so readers of other
        // tables get in between batches instead of waiting out a whole pass.
        std::lock_guard guard(*m_readMutex);
        for (uint64_t end = std::min(count, position + kScanBatch); position < end; ++position) {
            // A read failure ends the scan with -1, the same result as finding nothing.
            if (m_records.Get(position, record) < 0)
                return -1;
            if (test(record))
                return static_cast<int64_t>(position);
        }
    }
    return -1;
}

int64_t CFuncPeriodData::Found(int64_t first, uint64_t key, stFuncPeriod& record, int64_t offset, int64_t advance)
{
    if (first < 0) {
        // With no match the key's cache entry is dropped, so a later FindNext for it returns -1 at
        // once.
        m_findCache.erase(key);
        return -1;
    }
    if (offset != 0) {
        // Example: first 10, offset 1, advance 2 reads record 11, and it only counts when its key
        // matches. The next find then starts at 12.
        int64_t target = first + offset;
        stFuncPeriod other;
        if (target < 0 || !ReadRecord(static_cast<uint64_t>(target), other) || other.key != key)
            return -1;
        record = other;
        m_findCache[key] = static_cast<uint64_t>(first + advance);
        return target;
    }
    m_findCache[key] = static_cast<uint64_t>(first + advance);
    return first;
}

int64_t CFuncPeriodData::FindFirst(uint32_t sourceKey, uint16_t number, stFuncPeriod& record, int64_t offset,
                                   int64_t advance)
{
    // An advance below 1 would find the same record for ever.
    if (offset >= advance || advance < 1)
        return -1;
    const uint64_t key = Key(sourceKey, number);
    // Find first always scans from position 0, whatever the cache holds for the key.
    int64_t first = Scan(0, record, [key](const stFuncPeriod& r) { return r.key == key; });
    return Found(first, key, record, offset, advance);
}

int64_t CFuncPeriodData::FindNext(uint32_t sourceKey, uint16_t number, stFuncPeriod& record, int64_t offset,
                                  int64_t advance)
{
    const uint64_t key = Key(sourceKey, number);
    auto cached = m_findCache.find(key);
    // A key with no cache entry, either never found or dropped after a miss, ends the walk.
    if (offset >= advance || advance < 1 || cached == m_findCache.end()) {
        m_findCache.erase(key);
        return -1;
    }
    int64_t first = Scan(cached->second, record, [key](const stFuncPeriod& r) { return r.key == key; });
    return Found(first, key, record, offset, advance);
}

size_t CFuncPeriodData::SelectKey(uint32_t sourceKey, uint16_t number)
{
    // Selecting a key twice leaves the count unchanged.
    m_selection.insert(Key(sourceKey, number));
    return m_selection.size();
}

int64_t CFuncPeriodData::EnumerateFirst(stFuncPeriod& record)
{
    // Resetting the cursor restarts the walk at the top of the table with the current selection.
    m_cursor = 0;
    return EnumerateNext(record);
}

int64_t CFuncPeriodData::EnumerateNext(stFuncPeriod& record)
{
    int64_t found = -1;
    // An empty selection gives -1 without a scan.
    if (!m_selection.empty())
        found = Scan(m_cursor, record, [this](const stFuncPeriod& r) { return m_selection.count(r.key) != 0; });
    if (found < 0) {
        // Reaching the end clears the selection, so the next enumeration needs its keys selected
        // again.
        m_selection.clear();
        return -1;
    }
    // The cursor moves to one past the match, so the same record is never returned twice.
    m_cursor = static_cast<uint64_t>(found) + 1;
    return found;
}

}  // namespace lumo
