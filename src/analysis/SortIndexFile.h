#pragma once
// The sort file of a per-function index: built by appending one item per
// measurement, then sorted in place on its file. A range that fits in the
// memory budget is sorted in memory; a larger one is partitioned (quicksort)
// on the file through two block buffers, one per partition cursor, so lists
// of any length sort with bounded memory.

#include "analysis/stSortIndex.h"
#include "report/CMXBaseIndex.h"

#include <cstdint>

namespace lumo {

class IProgress;

class SortIndexFile : public CMXBaseIndex<stSortIndex> {
public:
    static constexpr uint64_t kPageSize = 8192;
    static constexpr uint64_t kDefaultMemoryItems = 1u << 18;  // 6 MiB

    enum class Order { ByStartRecord, ByValue };

    // Items sorted in memory at once, and items per partition buffer
    // (small values let tests reach the on-file path).
    void SetSortLimits(uint64_t memoryItems, uint64_t blockItems);

    // Finishes writing and sorts every item. The progress is asked between
    // steps; false when it cancels or the file fails (the items are then in
    // some order).
    bool Sort(Order order, IProgress* progress);

private:
    void DropPages();

    uint64_t m_memoryItems = kDefaultMemoryItems;
    uint64_t m_blockItems = kPageSize;
};

}  // namespace lumo
