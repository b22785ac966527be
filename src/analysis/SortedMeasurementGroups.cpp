#include "analysis/SortedMeasurementGroups.h"

#include "analysis/CFuncPeriodData.h"
#include "analysis/RadixSort.h"
#include "platform/Exceptions.h"
#include "platform/IProgress.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace lumo {
namespace {

constexpr const char* kRunFileName = "$$_MX_STAT_RUN_$$.idx";
constexpr const char* kValueFileName = "$$_MX_STAT_VALUE_$$.idx";
// Table records read at once (one hold of the tables' read mutex); the
// progress is asked between such blocks and every so many merged items.
constexpr uint64_t kReadRecords = 4096;
constexpr uint64_t kPollRecords = uint64_t(1) << 16;
// Values written to the value file at once.
constexpr size_t kWriteValues = size_t(1) << 16;
// Items of a run read at once in the merge: enough for long sequential reads.
constexpr uint64_t kMinimumRunBuffer = 256;
constexpr uint64_t kMaximumRunBuffer = uint64_t(1) << 16;

// (group, value) as one unsigned number whose order is theirs. The narrow
// form holds the group in the top 16 bits above a value in [0, 2^48); the
// wide one the group in the high half above the value with its sign bit
// flipped.
struct NarrowLayout {
    using Item = uint64_t;
    static constexpr int kValueBits = 48;
    static bool Fits(uint32_t group, int64_t value)
    {
        return group < (uint32_t(1) << 16) && value >= 0 && value < (int64_t(1) << kValueBits);
    }
    static Item Make(uint32_t group, int64_t value) { return uint64_t(group) << kValueBits | uint64_t(value); }
    static int64_t ValueOf(Item item) { return int64_t(item & ((uint64_t(1) << kValueBits) - 1)); }
    // Half the buffer is the radix sort's scratch space.
    static constexpr uint64_t kBufferShare = 2;
    static void Sort(std::vector<Item>& items, std::unique_ptr<Item[]>& scratch, uint64_t capacity)
    {
        if (!scratch)
            scratch.reset(new Item[capacity]);  // not cleared: the sort writes before it reads
        RadixSort(items.data(), items.size(), scratch.get());
    }
};

struct WideLayout {
    using Item = unsigned __int128;
    static bool Fits(uint32_t, int64_t) { return true; }
    static Item Make(uint32_t group, int64_t value)
    {
        return Item(group) << 64 | Item(uint64_t(value) ^ (uint64_t(1) << 63));
    }
    static int64_t ValueOf(Item item) { return int64_t(uint64_t(item) ^ (uint64_t(1) << 63)); }
    static constexpr uint64_t kBufferShare = 1;
    static void Sort(std::vector<Item>& items, std::unique_ptr<Item[]>&, uint64_t)
    {
        std::sort(items.begin(), items.end());
    }
};

// Appends values to a file in large blocks.
class ValueWriter {
public:
    explicit ValueWriter(IndexTempFile& file) : m_file(file) { m_block.reserve(kWriteValues); }
    void Add(int64_t value)
    {
        m_block.push_back(value);
        if (m_block.size() == kWriteValues)
            Flush();
    }
    void Flush()
    {
        if (m_block.empty())
            return;
        m_file.WriteAt(m_written * sizeof(int64_t), m_block.data(), m_block.size() * sizeof(int64_t));
        m_written += m_block.size();
        m_block.clear();
    }

private:
    IndexTempFile& m_file;
    std::vector<int64_t> m_block;
    uint64_t m_written = 0;
};

// The group of a step key, looked up once per table record: an open-address
// table of a few times the keys, so a lookup is one multiplication and
// mostly one probe.
class KeyGroups {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    explicit KeyGroups(const SortedMeasurementGroups::GroupOfKey& groupOfKey)
    {
        int bits = 4;
        while ((size_t(1) << bits) < 4 * groupOfKey.size())
            ++bits;
        m_shift = 64 - bits;
        m_keys.assign(size_t(1) << bits, 0);
        m_groups.assign(size_t(1) << bits, kNone);
        for (const auto& [key, group] : groupOfKey) {
            size_t slot = Slot(key);
            while (m_groups[slot] != kNone)
                slot = (slot + 1) & (m_keys.size() - 1);
            m_keys[slot] = key;
            m_groups[slot] = group;
        }
    }

    uint32_t Find(uint64_t key) const
    {
        for (size_t slot = Slot(key);; slot = (slot + 1) & (m_keys.size() - 1)) {
            if (m_groups[slot] == kNone || m_keys[slot] == key)
                return m_groups[slot];
        }
    }

private:
    size_t Slot(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift); }

    int m_shift = 60;
    std::vector<uint64_t> m_keys;
    std::vector<uint32_t> m_groups;
};

enum class Outcome { kDone, kCancelled, kDoesNotFit };

// One build in one layout: the pass over the table into sorted runs, then
// the values of all groups, in order, into the value file. Counts per group
// go to counts[group + 1].
template <typename Layout>
class GroupSorter {
public:
    using Item = typename Layout::Item;

    GroupSorter(const std::string& tempFolder, uint64_t bufferBytes, IndexTempFile& values,
                std::vector<uint64_t>& counts)
        : m_tempFolder(tempFolder), m_bufferItems(std::max<uint64_t>(2, bufferBytes / sizeof(Item) / Layout::kBufferShare)),
          m_values(values), m_counts(counts)
    {
    }

    // File errors throw.
    Outcome Run(CFuncPeriodData& table, const SortedMeasurementGroups::GroupOfKey& groupOfKey, IProgress* progress)
    {
        const Outcome collected = Collect(table, groupOfKey, progress);
        if (collected != Outcome::kDone)
            return collected;
        if (m_runEnds.empty()) {
            Layout::Sort(m_buffer, m_scratch, m_bufferItems);
            m_scratch.reset();
            ValueWriter writer(m_values);
            for (Item item : m_buffer)
                writer.Add(Layout::ValueOf(item));
            writer.Flush();
            return Outcome::kDone;
        }
        WriteRun();
        std::vector<Item>().swap(m_buffer);  // the merge has buffers of its own
        m_scratch.reset();
        return Merge(progress) ? Outcome::kDone : Outcome::kCancelled;
    }

private:
    Outcome Collect(CFuncPeriodData& table, const SortedMeasurementGroups::GroupOfKey& groupOfKey,
                    IProgress* progress)
    {
        const uint64_t records = table.Count();
        m_buffer.reserve(static_cast<size_t>(std::min(m_bufferItems, records)));
        const uint32_t groups = uint32_t(m_counts.size() - 1);
        const KeyGroups keyGroups(groupOfKey);
        std::vector<stFuncPeriod> block(kReadRecords);
        for (uint64_t position = 0; position < records; position += kReadRecords) {
            if (progress && !progress->Report(int(position * 50 / records)))
                return Outcome::kCancelled;
            const uint64_t wanted = std::min(kReadRecords, records - position);
            if (table.ReadRecords(position, block.data(), wanted) != wanted)
                throw FileException("a function-data record could not be read", 0);
            for (uint64_t i = 0; i < wanted; ++i) {
                const stFuncPeriod& record = block[static_cast<size_t>(i)];
                const uint32_t group = keyGroups.Find(record.key);
                if (group >= groups)
                    continue;  // no group, or none of the ones asked for
                if (!Layout::Fits(group, record.value))
                    return Outcome::kDoesNotFit;
                if (m_buffer.size() == m_bufferItems)
                    WriteRun();
                m_buffer.push_back(Layout::Make(group, record.value));
                ++m_counts[group + 1];
            }
        }
        return Outcome::kDone;
    }

    void WriteRun()
    {
        if (!m_runs.IsOpen())
            m_runs.Create(m_tempFolder, kRunFileName);
        Layout::Sort(m_buffer, m_scratch, m_bufferItems);
        const uint64_t start = m_runEnds.empty() ? 0 : m_runEnds.back();
        m_runs.WriteAt(start * sizeof(Item), m_buffer.data(), m_buffer.size() * sizeof(Item));
        m_runEnds.push_back(start + m_buffer.size());
        m_buffer.clear();
    }

    struct RunReader {
        uint64_t next;  // next item of the file to buffer
        uint64_t end;
        std::vector<Item> buffer;
        size_t at = 0;
    };

    bool Refill(RunReader& run, uint64_t perRun)
    {
        const uint64_t n = std::min(perRun, run.end - run.next);
        run.buffer.resize(static_cast<size_t>(n));
        run.at = 0;
        const size_t bytes = static_cast<size_t>(n) * sizeof(Item);
        if (m_runs.ReadAt(run.next * sizeof(Item), run.buffer.data(), bytes) != bytes)
            throw FileException(m_runs.Path() + ": the run file ended early", 0);
        run.next += n;
        return n > 0;
    }

    // A k-way merge of the runs: each run is read through a buffer of its
    // own (together at most the size of the sort buffer); a heap keeps the
    // head item of every run that has items left, smallest on top.
    bool Merge(IProgress* progress)
    {
        const size_t count = m_runEnds.size();
        const uint64_t perRun = std::clamp(m_bufferItems / count, kMinimumRunBuffer, kMaximumRunBuffer);
        std::vector<RunReader> runs;
        runs.reserve(count);
        struct Head {
            Item item;
            size_t run;
        };
        std::vector<Head> heap;
        for (size_t r = 0; r < count; ++r) {
            runs.push_back({r == 0 ? 0 : m_runEnds[r - 1], m_runEnds[r], {}, 0});
            if (Refill(runs.back(), perRun))
                heap.push_back({runs.back().buffer[0], r});
        }
        auto later = [](const Head& a, const Head& b) { return b.item < a.item; };
        std::make_heap(heap.begin(), heap.end(), later);
        const uint64_t total = m_runEnds.back();
        uint64_t merged = 0;
        ValueWriter writer(m_values);
        while (!heap.empty()) {
            Head& top = heap.front();
            writer.Add(Layout::ValueOf(top.item));
            if (++merged % kPollRecords == 0 && progress && !progress->Report(int(50 + merged * 50 / total)))
                return false;
            RunReader& run = runs[top.run];
            if (++run.at < run.buffer.size() || Refill(run, perRun)) {
                top.item = run.buffer[run.at];
                SiftDown(heap, later);
            } else {
                std::pop_heap(heap.begin(), heap.end(), later);
                heap.pop_back();
            }
        }
        writer.Flush();
        return true;
    }

    // Moves a changed top item down to its place.
    template <typename Head, typename Later>
    static void SiftDown(std::vector<Head>& heap, Later later)
    {
        const size_t size = heap.size();
        size_t at = 0;
        while (true) {
            const size_t left = 2 * at + 1;
            if (left >= size)
                return;
            const size_t right = left + 1;
            const size_t smaller = right < size && later(heap[left], heap[right]) ? right : left;
            if (!later(heap[at], heap[smaller]))
                return;
            std::swap(heap[at], heap[smaller]);
            at = smaller;
        }
    }

    const std::string& m_tempFolder;
    const uint64_t m_bufferItems;
    IndexTempFile& m_values;
    std::vector<uint64_t>& m_counts;
    std::vector<Item> m_buffer;
    std::unique_ptr<Item[]> m_scratch;
    IndexTempFile m_runs;
    std::vector<uint64_t> m_runEnds;  // item count at the end of each run
};

}  // namespace

void SortedMeasurementGroups::Close()
{
    m_values.Remove();
    m_offsets.clear();
}

uint64_t SortedMeasurementGroups::Count(uint32_t group) const
{
    return group + 1 < m_offsets.size() ? m_offsets[group + 1] - m_offsets[group] : 0;
}

SortedMeasurementGroups::Group SortedMeasurementGroups::Values(uint32_t group) const
{
    return Group(&m_values, group < GroupCount() ? m_offsets[group] : 0, Count(group));
}

uint64_t SortedMeasurementGroups::Group::Read(uint64_t first, int64_t* out, uint64_t count)
{
    if (first >= m_count || count == 0)
        return 0;
    const uint64_t n = std::min(count, m_count - first);
    const size_t bytes = static_cast<size_t>(n) * sizeof(int64_t);
    if (m_file->ReadAt((m_first + first) * sizeof(int64_t), out, bytes) != bytes)
        throw FileException(m_file->Path() + ": the value file ended early", 0);
    return n;
}

bool SortedMeasurementGroups::Build(CFuncPeriodData& table, const GroupOfKey& groupOfKey, uint32_t groupCount,
                                    IProgress* progress)
{
    Close();
    Outcome outcome = Outcome::kCancelled;
    try {
        m_values.Create(m_tempFolder, kValueFileName);
        m_offsets.assign(size_t(groupCount) + 1, 0);
        outcome = GroupSorter<NarrowLayout>(m_tempFolder, m_bufferBytes, m_values, m_offsets)
                      .Run(table, groupOfKey, progress);
        if (outcome == Outcome::kDoesNotFit) {  // a negative or huge value: start again, wide
            m_offsets.assign(size_t(groupCount) + 1, 0);
            outcome = GroupSorter<WideLayout>(m_tempFolder, m_bufferBytes, m_values, m_offsets)
                          .Run(table, groupOfKey, progress);
        }
    } catch (const PlatformException&) {
        outcome = Outcome::kCancelled;
    }
    if (outcome != Outcome::kDone) {
        Close();
        return false;
    }
    // Counts (kept one place up) become the first value of each group.
    for (size_t g = 1; g < m_offsets.size(); ++g)
        m_offsets[g] += m_offsets[g - 1];
    return true;
}

}  // namespace lumo
