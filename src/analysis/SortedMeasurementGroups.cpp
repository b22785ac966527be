#include "analysis/SortedMeasurementGroups.h"

#include "analysis/CFuncPeriodData.h"
#include "platform/Exceptions.h"
#include "platform/IProgress.h"

#include <algorithm>

namespace lumo {
namespace {

constexpr const char* kRunFileName = "$$_MX_STAT_RUN_$$.idx";
constexpr const char* kValueFileName = "$$_MX_STAT_VALUE_$$.idx";
// Table records between two questions to the progress.
constexpr uint64_t kPollRecords = uint64_t(1) << 16;
// Values written to the value file at once.
constexpr size_t kWriteValues = size_t(1) << 16;
constexpr uint64_t kMinimumRunBuffer = 256;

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

}  // namespace

void SortedMeasurementGroups::Close()
{
    m_buffer = {};
    m_runs.Remove();
    m_runEnds.clear();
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
    m_offsets.assign(size_t(groupCount) + 1, 0);
    bool built = false;
    try {
        m_values.Create(m_tempFolder, kValueFileName);
        built = Collect(table, groupOfKey, progress);
        if (built && m_runEnds.empty()) {
            std::sort(m_buffer.begin(), m_buffer.end(), Before);
            WriteValues(m_buffer);
        } else if (built) {
            WriteRun();
            m_buffer = {};
            built = Merge(progress);
        }
    } catch (const PlatformException&) {
        built = false;
    }
    m_buffer = {};
    m_runs.Remove();
    m_runEnds.clear();
    if (!built) {
        Close();
        return false;
    }
    // Counts (kept one place up) become the first value of each group.
    for (size_t g = 1; g < m_offsets.size(); ++g)
        m_offsets[g] += m_offsets[g - 1];
    return true;
}

bool SortedMeasurementGroups::Collect(CFuncPeriodData& table, const GroupOfKey& groupOfKey, IProgress* progress)
{
    const uint64_t records = table.Count();
    m_buffer.reserve(static_cast<size_t>(std::min(m_bufferItems, records)));
    const uint32_t groups = GroupCount();
    stFuncPeriod record;
    for (uint64_t position = 0; position < records; ++position) {
        if (position % kPollRecords == 0 && progress && !progress->Report(int(position * 50 / records)))
            return false;
        if (!table.ReadRecord(position, record))
            throw FileException("a function-data record could not be read", 0);
        const auto found = groupOfKey.find(record.key);
        if (found == groupOfKey.end() || found->second >= groups)
            continue;
        if (m_buffer.size() == m_bufferItems)
            WriteRun();
        m_buffer.push_back({found->second, 0, record.value});
        ++m_offsets[found->second + 1];
    }
    return true;
}

void SortedMeasurementGroups::WriteRun()
{
    if (!m_runs.IsOpen())
        m_runs.Create(m_tempFolder, kRunFileName);
    std::sort(m_buffer.begin(), m_buffer.end(), Before);
    const uint64_t start = m_runEnds.empty() ? 0 : m_runEnds.back();
    m_runs.WriteAt(start * sizeof(Item), m_buffer.data(), m_buffer.size() * sizeof(Item));
    m_runEnds.push_back(start + m_buffer.size());
    m_buffer.clear();
}

void SortedMeasurementGroups::WriteValues(const std::vector<Item>& items)
{
    ValueWriter writer(m_values);
    for (const Item& item : items)
        writer.Add(item.value);
    writer.Flush();
}

// A k-way merge of the runs: each run is read through a buffer of its own
// (together about the size of the sort buffer), the smallest head is taken
// from a heap.
bool SortedMeasurementGroups::Merge(IProgress* progress)
{
    struct Run {
        uint64_t next;  // next item of the file to buffer
        uint64_t end;
        std::vector<Item> buffer;
        size_t at = 0;
    };
    const size_t count = m_runEnds.size();
    const uint64_t perRun = std::max(kMinimumRunBuffer, m_bufferItems / count);
    std::vector<Run> runs;
    runs.reserve(count);
    for (size_t r = 0; r < count; ++r)
        runs.push_back({r == 0 ? 0 : m_runEnds[r - 1], m_runEnds[r], {}, 0});
    auto refill = [&](Run& run) {
        const uint64_t n = std::min(perRun, run.end - run.next);
        run.buffer.resize(static_cast<size_t>(n));
        run.at = 0;
        const size_t bytes = static_cast<size_t>(n) * sizeof(Item);
        if (m_runs.ReadAt(run.next * sizeof(Item), run.buffer.data(), bytes) != bytes)
            throw FileException(m_runs.Path() + ": the run file ended early", 0);
        run.next += n;
        return n > 0;
    };
    // The heap holds the runs that still have items, smallest head on top.
    auto later = [&](size_t a, size_t b) { return Before(runs[b].buffer[runs[b].at], runs[a].buffer[runs[a].at]); };
    std::vector<size_t> heap;
    for (size_t r = 0; r < count; ++r)
        if (refill(runs[r]))
            heap.push_back(r);
    std::make_heap(heap.begin(), heap.end(), later);
    const uint64_t total = m_runEnds.back();
    uint64_t merged = 0;
    ValueWriter writer(m_values);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Run& run = runs[heap.back()];
        writer.Add(run.buffer[run.at].value);
        if (++merged % kPollRecords == 0 && progress && !progress->Report(int(50 + merged * 50 / total)))
            return false;
        if (++run.at < run.buffer.size() || refill(run))
            std::push_heap(heap.begin(), heap.end(), later);
        else
            heap.pop_back();
    }
    writer.Flush();
    return true;
}

}  // namespace lumo
