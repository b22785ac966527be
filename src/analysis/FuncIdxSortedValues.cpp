/*
 * Gives a measurement pane's values in ascending order by reading them from the per-function
 * index's value-sorted file. Attach sorts the index by value and keeps a pointer to it. Count and
 * Read then check on every call that the index is still sorted by value, and act as empty when it
 * is not. Read copies the values in blocks through one reused buffer.
 */
#include "analysis/FuncIdxSortedValues.h"

#include "analysis/CFuncPeriodIdx.h"

#include <algorithm>

namespace lumo {
namespace {

constexpr uint64_t kItemsPerRead = 4096;

}  // namespace

bool FuncIdxSortedValues::Attach(CFuncPeriodIdx& index, IProgress* progress)
{
    // Cleared first, so a cancelled or failed sort leaves the object detached and empty.
    m_index = nullptr;
    if (!index.SetSortMode(CFuncPeriodIdx::kSortByValue, progress))
        return false;
    m_index = &index;
    return true;
}

bool FuncIdxSortedValues::Sorted() const
{
    return m_index != nullptr && m_index->GetSortMode() == CFuncPeriodIdx::kSortByValue;
}

uint64_t FuncIdxSortedValues::Count()
{
    return Sorted() ? m_index->Count() : 0;
}

uint64_t FuncIdxSortedValues::Read(uint64_t first, int64_t* out, uint64_t count)
{
    if (!Sorted())
        return 0;
    uint64_t copied = 0;
    while (copied < count) {
        // Each block holds at most 4096 items, so the buffer stays small however many values are
        // asked for.
        m_items.resize(static_cast<size_t>(std::min(kItemsPerRead, count - copied)));
        const uint64_t got = m_index->ReadSortItems(first + copied, m_items.data(), m_items.size());
        for (uint64_t i = 0; i < got; ++i)
            out[copied + i] = m_items[static_cast<size_t>(i)].value;
        copied += got;
        // A short block means the sort file ended, so the loop ends and returns the smaller count.
        if (got < m_items.size())
            break;
    }
    return copied;
}

}  // namespace lumo
