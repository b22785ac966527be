/*
 * Maps rows to records in one of two ways: directly through the shared base, or through a filter
 * index of record numbers once one has been created. The loader appends to the index under the
 * index lock and then publishes the new length with a release store. RowCount reads that length
 * with an acquire load, so a reader sees a larger count only after its rows were appended.
 */
#include "report/CFilteredReportData.h"

#include <algorithm>

namespace lumo {

void CFilteredReportData::Close()
{
    CloseFilterIndex();
    CReportSharedBase::Close();
}

uint64_t CFilteredReportData::RowCount() const
{
    return m_filtered ? m_rowCount.load(std::memory_order_acquire) : CReportSharedBase::RowCount();
}

std::optional<RecordNumber> CFilteredReportData::RowToRecord(RowNumber row)
{
    if (!m_filtered)
        return CReportSharedBase::RowToRecord(row);
    if (row.Value() >= RowCount())
        return std::nullopt;
    stFilterIndex element;
    if (m_filterIndex.Get(row.Value(), element, &IndexLock()) < 0)
        return std::nullopt;
    return RecordNumber(element.record);
}

std::optional<RowNumber> CFilteredReportData::RecordToRow(RecordNumber record)
{
    if (!m_filtered)
        return CReportSharedBase::RecordToRow(record);
    // Records at or past the limit cannot be in the index, so no search is made.
    if (record.Value() >= kFilterIndexRecordLimit)
        return std::nullopt;
    IndexSearchResult found = m_filterIndex.FindByValue(record.Value(), &IndexLock());
    if (!found.found)
        return std::nullopt;
    return RowNumber(found.element);
}

size_t CFilteredReportData::RowRecords(RowNumber first, std::span<RecordNumber> out)
{
    if (!m_filtered)
        return CReportSharedBase::RowRecords(first, out);
    constexpr size_t kBlock = 1024;
    stFilterIndex block[kBlock];
    size_t filled = 0;
    std::lock_guard lock(IndexLock());
    while (filled < out.size()) {
        // For example, with 1500 rows from first and room for 2500, the reads return 1024 and then
        // 476; the short block ends the loop with 1500 filled.
        const uint64_t want = std::min(out.size() - filled, kBlock);
        const uint64_t got = m_filterIndex.GetRange(first.Value() + filled, block, want);
        for (uint64_t i = 0; i < got; ++i)
            out[filled + i] = RecordNumber(block[i].record);
        filled += static_cast<size_t>(got);
        if (got < want)
            break;
    }
    return filled;
}

bool CFilteredReportData::CreateFilterIndex(const std::string& name, uint64_t pageSize)
{
    std::lock_guard lock(IndexLock());
    m_rowCount.store(0);
    m_filterIndex.SetTempFolder(m_tempFolder);
    m_filterIndex.SetNotifier(m_notifier);
    // If Create fails, m_filtered stays false and rows map to records again.
    m_filtered = m_filterIndex.Create(name, pageSize);
    return m_filtered;
}

void CFilteredReportData::CloseFilterIndex()
{
    std::lock_guard lock(IndexLock());
    m_filterIndex.Close();
    m_filtered = false;
    m_rowCount.store(0);
}

bool CFilteredReportData::AppendRows(std::span<const stFilterIndex> rows)
{
    if (rows.empty())
        return true;
    std::lock_guard lock(IndexLock());
    for (const stFilterIndex& row : rows) {
        if (!m_filterIndex.Append(row)) {
            // On a failed append, the count still moves up to the rows already written, which stay
            // visible.
            m_rowCount.store(m_filterIndex.Length(), std::memory_order_release);
            return false;
        }
    }
    m_rowCount.store(m_filterIndex.Length(), std::memory_order_release);
    return true;
}

}  // namespace lumo
