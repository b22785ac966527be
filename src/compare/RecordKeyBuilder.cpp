#include "compare/RecordKeyBuilder.h"

#include "compare/DiffRowRange.h"
#include "compare/RecordClassTable.h"
#include "platform/IProgress.h"
#include "report/CReportSharedBase.h"
#include "report/ReportRecordStream.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace lumo {
namespace {

constexpr uint64_t kProgressStep = uint64_t{1} << 16;

// The keys of recent step records by tag: test points repeat, so most
// records get their key with one load instead of a lookup and a hash.
class StepKeyCache {
public:
    uint32_t* Find(uint64_t tag)
    {
        Entry& entry = m_entries[Slot(tag)];
        return entry.tag == tag ? &entry.key : nullptr;
    }
    void Store(uint64_t tag, uint32_t key) { m_entries[Slot(tag)] = Entry{tag, key}; }

private:
    struct Entry {
        uint64_t tag = ~uint64_t(0);  // no tag is all ones
        uint32_t key = 0;
    };
    static constexpr int kSlotBits = 12;
    static size_t Slot(uint64_t tag) { return static_cast<size_t>((tag * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)); }
    std::vector<Entry> m_entries = std::vector<Entry>(size_t{1} << kSlotBits);
};

// Classes whose key follows from the step alone: a step without data that
// follow it, or one without a partner.
bool KeyedByStep(const RecordClass& recordClass)
{
    return (recordClass.kind == RecordClass::kPairedStep && !recordClass.follows) ||
           recordClass.kind == RecordClass::kUnpairedStep;
}

// Rows that are the records from the range's first on (no view filter):
// the pass reads just those records.
class ConsecutiveRows {
public:
    explicit ConsecutiveRows(const DiffRowRange& range)
        : m_data(*range.Data()), m_first(range.FirstRow()), m_count(static_cast<uint64_t>(range.Count()))
    {
    }
    CReportSharedBase& Data() const { return m_data; }
    uint64_t FirstRecord() const { return m_first; }
    // Whether a record read is a row of the range, and its index.
    bool IndexOf(uint64_t record, uint64_t& index) const
    {
        index = record - m_first;
        return index < m_count;
    }
    // Asked when a record is no row: whether every row has passed.
    bool Done() const { return true; }
    // Asked when a record is no row: where to read on when the next row is
    // far ahead.
    std::optional<uint64_t> FarAhead(uint64_t) const { return std::nullopt; }

private:
    CReportSharedBase& m_data;
    uint64_t m_first;
    uint64_t m_count;
};

// The rows of a view filter: the pass reads the records from the first row
// on and keys those the filter index lists; across a long stretch without
// rows (and without a step waiting for its data) it jumps ahead.
class FilteredRows {
public:
    static constexpr uint64_t kJumpGap = 4 * ReportRecordStream::kBlockRecords;

    explicit FilteredRows(const DiffRowRange& range) : m_data(*range.Data()), m_cursor(range) {}
    CReportSharedBase& Data() const { return m_data; }
    uint64_t FirstRecord() const { return m_cursor.HasRow() ? m_cursor.Record().Value() : m_data.TotalRecords(); }
    bool IndexOf(uint64_t record, uint64_t& index)
    {
        // Rows whose records the pass never saw stay unreadable.
        while (m_cursor.HasRow() && m_cursor.Record().Value() < record)
            m_cursor.Advance();
        if (!m_cursor.HasRow() || m_cursor.Record().Value() != record)
            return false;
        index = m_cursor.Index();
        m_cursor.Advance();
        return true;
    }
    bool Done() const { return !m_cursor.HasRow(); }
    std::optional<uint64_t> FarAhead(uint64_t record) const
    {
        const uint64_t target = m_cursor.Record().Value();
        return target > record + kJumpGap ? std::optional(target) : std::nullopt;
    }

private:
    CReportSharedBase& m_data;
    DiffRowCursor m_cursor;
};

}  // namespace

bool RecordKeyBuilder::Build(const DiffRowRange& rows, std::span<uint32_t> keys, IProgress& progress)
{
    if (rows.RowsAreRecords()) {
        ConsecutiveRows consecutive(rows);
        return BuildRows(consecutive, keys, progress);
    }
    FilteredRows filtered(rows);
    return BuildRows(filtered, keys, progress);
}

template <typename Rows>
bool RecordKeyBuilder::BuildRows(Rows& rows, std::span<uint32_t> keys, IProgress& progress)
{
    const uint64_t count = keys.size();
    const CMXReportField& field = m_classifier.Field();
    std::optional<ReportRecordStream> stream(std::in_place, rows.Data(), RecordNumber(rows.FirstRecord()));
    FollowingData following;
    RecordClass pendingClass;
    uint64_t pending = UINT64_MAX;  // the row of the step waiting for its following data
    auto finishPending = [&] {
        keys[pending] = m_table.KeyOf(pendingClass, following.Bytes());
        pending = UINT64_MAX;
    };

    StepKeyCache stepKeys;
    uint64_t next = 0;  // the next index without a key
    uint64_t nextReport = 0;
    uint64_t adjacent = UINT64_MAX;  // the number of the record after the last one read
    MXRecord record;
    RecordNumber number;
    while (stream->Next(record, number)) {
        if (pending != UINT64_MAX) {
            // A record that could not be read ends the data as well.
            if (number.Value() != adjacent || following.Feed(field, record))
                finishPending();
        }
        adjacent = number.Value() + 1;
        uint64_t index;
        if (!rows.IndexOf(number.Value(), index)) {
            if (pending == UINT64_MAX) {
                if (rows.Done())
                    break;
                if (const std::optional<uint64_t> ahead = rows.FarAhead(number.Value()))
                    stream.emplace(rows.Data(), RecordNumber(*ahead));
            }
            continue;
        }
        std::fill(keys.begin() + next, keys.begin() + index, RecordClassTable::kUnreadableKey);
        next = index + 1;
        const bool namesStep = m_classifier.NamesStep(record);
        const uint64_t tag = namesStep ? m_classifier.StepTag(record) : 0;
        if (const uint32_t* known = namesStep ? stepKeys.Find(tag) : nullptr) {
            keys[index] = *known;
        } else {
            const RecordClass recordClass = m_classifier.Classify(record);
            if (recordClass.kind == RecordClass::kPairedStep && recordClass.follows) {
                pending = index;
                pendingClass = recordClass;
                following.Clear();
            } else {
                keys[index] = m_table.KeyOf(recordClass, {});
                if (namesStep && KeyedByStep(recordClass))
                    stepKeys.Store(tag, keys[index]);
            }
        }
        if (index >= nextReport) {
            nextReport = index + kProgressStep;
            if (!progress.Report(static_cast<int>(index * 100 / count)))
                return false;
        }
    }
    if (pending != UINT64_MAX)
        finishPending();
    if (next < count)
        std::fill(keys.begin() + next, keys.end(), RecordClassTable::kUnreadableKey);
    return progress.Report(100);
}

}  // namespace lumo
