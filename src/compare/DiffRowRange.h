#pragma once
// The rows of one report that a record difference compares: a stretch of
// the report data's rows. Without a view filter row r is record r; with one
// in force the rows are the records that pass it, in ascending order, so the
// difference aligns what the record lists show. Indexes are 0-based within
// the range.

#include "report/RecordNumber.h"

#include <cstdint>
#include <vector>

namespace lumo {

class CReportSharedBase;

class DiffRowRange {
public:
    // A number no report reaches: where a row cannot be mapped, reads of it
    // (and of the records after it) fail, so it compares as unreadable.
    static constexpr RecordNumber kNoRecord = RecordNumber(uint64_t{1} << 62);

    DiffRowRange() = default;
    // Rows first..last; a last row at or beyond the row count, or -1, means
    // up to the last row.
    DiffRowRange(CReportSharedBase& data, int64_t first, int64_t last);

    CReportSharedBase* Data() const { return m_data; }
    int64_t Count() const { return m_count; }
    uint64_t FirstRow() const { return m_first; }
    // Whether index i is record FirstRow() + i (no view filter in force).
    bool RowsAreRecords() const { return m_rowsAreRecords; }

    // The record of index i (0 <= i < Count()), or kNoRecord.
    RecordNumber RecordAt(int64_t index) const
    {
        if (m_rowsAreRecords)
            return RecordNumber(m_first + static_cast<uint64_t>(index));
        return MappedRecord(index);
    }

private:
    RecordNumber MappedRecord(int64_t index) const;

    CReportSharedBase* m_data = nullptr;
    uint64_t m_first = 0;
    int64_t m_count = 0;
    bool m_rowsAreRecords = true;
};

// The records of a filtered range's rows front to back, read from the row
// view a block at a time.
class DiffRowCursor {
public:
    explicit DiffRowCursor(const DiffRowRange& range);

    // Whether a row is left; Record() and Index() are then its record and index.
    bool HasRow() const { return m_pos < m_filled; }
    RecordNumber Record() const { return m_block[m_pos]; }
    uint64_t Index() const { return m_index; }
    void Advance();

private:
    void Fill();

    const DiffRowRange& m_range;
    std::vector<RecordNumber> m_block;
    size_t m_pos = 0;
    size_t m_filled = 0;
    uint64_t m_index = 0;  // index of m_block[m_pos]
};

}  // namespace lumo
