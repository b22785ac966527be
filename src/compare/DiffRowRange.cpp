/*
 * Makes a row range over the report data, clamped to its rows, and turns indexes within it into
 * record numbers: directly when rows are records, otherwise through RowToRecord one row at a time.
 * DiffRowCursor instead reads a range's records in blocks of kCursorBlock through RowRecords and
 * refills when its block is used up.
 */
#include "compare/DiffRowRange.h"

#include "report/CReportSharedBase.h"

#include <algorithm>
#include <span>

namespace lumo {

namespace {
constexpr size_t kCursorBlock = 4096;
}

DiffRowRange::DiffRowRange(CReportSharedBase& data, int64_t first, int64_t last)
    : m_data(&data), m_first(static_cast<uint64_t>(std::max<int64_t>(first, 0))),
      m_rowsAreRecords(data.RowsAreRecords())
{
    const auto rows = static_cast<int64_t>(data.RowCount());
    if (last < 0 || last >= rows)
        last = rows - 1;
    // For example, first 3 with last -1 over 10 rows gives last 9 and a count of 7; a first past
    // the last gives 0, never a negative count.
    m_count = std::max<int64_t>(last - static_cast<int64_t>(m_first) + 1, 0);
}

RecordNumber DiffRowRange::MappedRecord(int64_t index) const
{
    if (index < 0 || index >= m_count)
        return kNoRecord;
    return m_data->RowToRecord(RowNumber(m_first + static_cast<uint64_t>(index))).value_or(kNoRecord);
}

DiffRowCursor::DiffRowCursor(const DiffRowRange& range) : m_range(range), m_block(kCursorBlock) { Fill(); }

void DiffRowCursor::Advance()
{
    ++m_index;
    // m_index has already moved on, so Fill reads from the next unread index of the range.
    if (++m_pos == m_filled)
        Fill();
}

void DiffRowCursor::Fill()
{
    m_pos = 0;
    m_filled = 0;
    const auto count = static_cast<uint64_t>(m_range.Count());
    if (m_index >= count || m_range.Data() == nullptr)
        return;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(m_block.size(), count - m_index));
    m_filled = m_range.Data()->RowRecords(RowNumber(m_range.FirstRow() + m_index), std::span(m_block.data(), want));
}

}  // namespace lumo
