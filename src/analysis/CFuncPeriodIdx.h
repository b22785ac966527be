#pragma once
// The measurements of one function as a measurement pane lists them: the
// positions of its records in a function-data table (ascending), optionally
// sorted by start record or by value, shown either way round. Both lists live
// in temporary index files, so millions of rows cost a few pages of memory.

#include "analysis/SortIndexFile.h"
#include "analysis/stFuncPeriod.h"
#include "report/CMXBaseIndex.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace lumo {

class CFuncPeriodData;
class INotifier;
class IProgress;

class CFuncPeriodIdx {
public:
    enum SortMode : int { kSortNone = 0, kSortByStartRecord = 1, kSortByValue = 2 };
    static constexpr uint64_t kDefaultBlockSize = 4096;

    CFuncPeriodIdx() = default;
    virtual ~CFuncPeriodIdx() = default;
    CFuncPeriodIdx(const CFuncPeriodIdx&) = delete;
    CFuncPeriodIdx& operator=(const CFuncPeriodIdx&) = delete;

    // Drops both files, the table link, the sort mode and the reverse flag.
    virtual void Close();

    // The records of one key (Find first / Find next with offset and
    // advance). The progress is set to the records found so far out of
    // `progressMaximum` (the expected count). False when the index cannot be
    // created or written.
    virtual bool Build(CFuncPeriodData& table, const std::string& indexName, uint32_t sourceKey, uint16_t number,
                       int64_t offset, int64_t advance, IProgress* progress, uint64_t progressMaximum,
                       uint64_t blockSize);
    bool Build(CFuncPeriodData& table, const std::string& indexName, uint32_t sourceKey, uint16_t number,
               IProgress* progress = nullptr, uint64_t progressMaximum = 0)
    {
        return Build(table, indexName, sourceKey, number, 0, 1, progress, progressMaximum, kDefaultBlockSize);
    }
    // The records of several step numbers of one source key, merged in table order.
    virtual bool BuildForKeys(CFuncPeriodData& table, const std::string& indexName, uint32_t sourceKey,
                              const std::vector<uint16_t>& numbers, IProgress* progress = nullptr,
                              uint64_t progressMaximum = 0);

    virtual uint64_t Count();
    // The table position of row p as shown (sort mode and reverse flag); -1 beyond.
    virtual int64_t RecordPositionOfItem(uint64_t p);
    // Reads row p's record; its table position, or -1.
    virtual int64_t ReadItem(uint64_t p, stFuncPeriod& record);
    // The row that row p would have in table order; -1 when it is not found.
    virtual int64_t ChronologicalPosition(uint64_t p);
    // Items [first, first + count) of the sort file as stored (ascending in
    // the sort mode, whatever the reverse flag), without reading the table;
    // returns how many it copied. None without a sort mode.
    uint64_t ReadSortItems(uint64_t first, stSortIndex* out, uint64_t count);

    // Mode 0 drops the sort file; 1 and 2 build and sort it. The progress
    // can cancel (mode 0 and false). Setting the active mode does nothing.
    bool SetSortMode(int mode, IProgress* progress = nullptr);
    int GetSortMode() const { return m_sortMode; }
    void SetReverse(bool reverse) { m_reverse = reverse; }
    bool IsReverse() const { return m_reverse; }
    bool IsBuilt() const { return m_built; }

    void SetTempFolder(const std::string& folder);
    void SetNotifier(INotifier* notifier);
    void SetSortLimits(uint64_t memoryItems, uint64_t blockItems) { m_sort.SetSortLimits(memoryItems, blockItems); }

private:
    bool Start(CFuncPeriodData& table, const std::string& indexName, uint64_t blockSize);
    bool AddPosition(int64_t position, uint64_t found, IProgress* progress, uint64_t progressMaximum);
    bool BuildSortFile(IProgress* progress);
    uint64_t ShownToStored(uint64_t p, uint64_t count) const { return m_reverse ? count - 1 - p : p; }

    CFuncPeriodData* m_table = nullptr;
    std::mutex m_lock;  // reads of the two files
    CMXBaseIndex<uint64_t> m_positions;
    SortIndexFile m_sort;
    int m_sortMode = kSortNone;
    bool m_reverse = false;
    bool m_built = false;
    int m_lastPercent = -1;
};

}  // namespace lumo
