#pragma once
// Report data seen through a view filter: the rows are the records whose
// numbers the filter index holds, in ascending order. The index is filled by
// the loader (CMXReportData) while lists read it; appends and page loads take
// the index lock, and the row count only grows during a pass.

#include "report/CMXIndex.h"
#include "report/CReportSharedBase.h"
#include "report/stFilterIndex.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace lumo {

class CFilteredReportData : public CReportSharedBase {
public:
    static constexpr const char* kFilterIndexName = "$$_Dyna_$$.idx";
    static constexpr uint64_t kFilterIndexPageSize = 8192;

    void Close() override;

    // With a filter index: its length; without: the records seen.
    uint64_t RowCount() const override;
    std::optional<RecordNumber> RowToRecord(RowNumber row) override;
    std::optional<RowNumber> RecordToRow(RecordNumber record) override;
    bool RowsAreRecords() const override { return !m_filtered; }
    // Reads the filter index a block at a time under the index lock.
    size_t RowRecords(RowNumber first, std::span<RecordNumber> out) override;

    // Starts an empty filter index; rows then come only from it.
    bool CreateFilterIndex(const std::string& name = kFilterIndexName,
                           uint64_t pageSize = kFilterIndexPageSize);
    // Deletes the index; rows are records again.
    void CloseFilterIndex();
    bool HasFilterIndex() const { return m_filtered; }

    // Where the index files go (the program's "LocalTemp" folder when empty)
    // and who hears about index file errors.
    void SetIndexTempFolder(const std::string& folder) { m_tempFolder = folder; }
    const std::string& IndexTempFolder() const { return m_tempFolder; }
    void SetNotifier(INotifier* notifier) { m_notifier = notifier; }
    INotifier* Notifier() const { return m_notifier; }

protected:
    // Appends rows (ascending record numbers below 2^32) in one go under the
    // index lock; false when the index file could not be written.
    bool AppendRows(std::span<const stFilterIndex> rows);
    // Appends records first + i (below 2^32) for every i < count that keep(i)
    // accepts, in one go under the index lock.
    template <typename Keep>
    bool AppendRowsWhere(uint64_t first, size_t count, Keep keep)
    {
        std::lock_guard lock(IndexLock());
        bool written = true;
        for (size_t i = 0; i < count && written; ++i)
            if (keep(i))
                written = m_filterIndex.Append(stFilterIndex{static_cast<uint32_t>(first + i)});
        m_rowCount.store(m_filterIndex.Length(), std::memory_order_release);
        return written;
    }

private:
    CMXIndex<stFilterIndex> m_filterIndex;
    std::atomic<uint64_t> m_rowCount{0};
    bool m_filtered = false;
    std::string m_tempFolder;
    INotifier* m_notifier = nullptr;
};

}  // namespace lumo
