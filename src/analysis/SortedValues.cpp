/*
 * Reads ascending samples through ISortedValues. ValueAt and CountBelow make single-rank reads for
 * lookups, SortedValueCursor walks a sample one buffered block at a time, and VectorSortedValues
 * serves a sample held in memory.
 */
#include "analysis/SortedValues.h"

#include <algorithm>
#include <stdexcept>

namespace lumo {

int64_t ValueAt(ISortedValues& values, uint64_t rank)
{
    int64_t value = 0;
    if (values.Read(rank, &value, 1) != 1)
        throw std::out_of_range("no value of rank " + std::to_string(rank));
    return value;
}

uint64_t CountBelow(ISortedValues& values, int64_t value)
{
    uint64_t low = 0;
    uint64_t high = values.Count();
    // Finds the first rank whose value is not below `value`. For 1,3,3,5 and 3: middle 2 gives
    // high 2, middle 1 gives high 1, middle 0 gives low 1, so it returns 1. An empty sample
    // returns 0 with no read.
    while (low < high) {
        const uint64_t middle = low + (high - low) / 2;
        if (ValueAt(values, middle) < value)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

SortedValueCursor::SortedValueCursor(ISortedValues& values) : m_values(values), m_buffer(kBlock)
{
    Refill();
}

void SortedValueCursor::Refill()
{
    m_next = 0;
    // Once done, it reads nothing more; m_rank moves on by what was read, so the next read
    // continues there.
    m_buffered = m_done ? 0 : m_values.Read(m_rank, m_buffer.data(), kBlock);
    m_rank += m_buffered;
    // A short block means the source ran out.
    m_done = m_done || m_buffered < kBlock;
    // A full last block leaves one empty read to find the end.
    if (m_buffered == 0)
        m_done = true;
}

uint64_t SortedValueCursor::SkipEqual()
{
    const int64_t value = Peek();
    uint64_t skipped = 0;
    // Each pass takes the run of equal values left in the buffer; the loop goes on after a refill
    // because the run may continue in the next block.
    while (!AtEnd() && Peek() == value) {
        // Whole runs of the block at once: ties are common in timing data.
        const int64_t* begin = m_buffer.data() + m_next;
        const int64_t* end = m_buffer.data() + m_buffered;
        const uint64_t run = static_cast<uint64_t>(std::upper_bound(begin, end, value) - begin);
        skipped += run;
        m_next += run;
        if (m_next == m_buffered)
            Refill();
    }
    return skipped;
}

uint64_t VectorSortedValues::Read(uint64_t first, int64_t* out, uint64_t count)
{
    // A read past the end gives 0, which the cursor takes as the end and ValueAt as out of range.
    if (first >= m_values.size())
        return 0;
    const uint64_t n = std::min<uint64_t>(count, m_values.size() - first);
    std::copy_n(m_values.begin() + static_cast<std::ptrdiff_t>(first), n, out);
    return n;
}

}  // namespace lumo
