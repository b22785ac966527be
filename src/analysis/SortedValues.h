#pragma once
// One sample of measurements in ascending order, read by rank: what the
// distribution statistics ask of a measurement list. The values stay where
// they are (a per-function index's sort file, a sorted group file); readers
// take them a block at a time.

#include <cstdint>
#include <vector>

namespace lumo {

class ISortedValues {
public:
    virtual ~ISortedValues() = default;
    virtual uint64_t Count() = 0;
    // Copies the values of ranks [first, first + count) (0-based, ascending)
    // into out; returns how many it copied, fewer only past the end. Read
    // errors throw.
    virtual uint64_t Read(uint64_t first, int64_t* out, uint64_t count) = 0;
};

// The value of one rank; throws std::out_of_range past the end.
int64_t ValueAt(ISortedValues& values, uint64_t rank);

// The number of values below `value` (the rank of its first occurrence, or
// of where it would go): a binary search of O(log n) single reads.
uint64_t CountBelow(ISortedValues& values, int64_t value);

// Reads a sample from the first rank on, one block at a time.
class SortedValueCursor {
public:
    static constexpr uint64_t kBlock = 4096;

    explicit SortedValueCursor(ISortedValues& values);

    bool AtEnd() const { return m_next == m_buffered && m_done; }
    // The value at the cursor; only when not at the end.
    int64_t Peek() const { return m_buffer[m_next]; }
    void Advance()
    {
        if (++m_next == m_buffered)
            Refill();
    }
    // Skips the values equal to the one at the cursor; returns how many there were.
    uint64_t SkipEqual();

private:
    void Refill();

    ISortedValues& m_values;
    std::vector<int64_t> m_buffer;
    uint64_t m_rank = 0;  // rank of the first value not yet buffered
    uint64_t m_next = 0;
    uint64_t m_buffered = 0;
    bool m_done = false;
};

// A sample held in memory (tests and small lists); the values must ascend.
class VectorSortedValues : public ISortedValues {
public:
    explicit VectorSortedValues(std::vector<int64_t> values) : m_values(std::move(values)) {}
    uint64_t Count() override { return m_values.size(); }
    uint64_t Read(uint64_t first, int64_t* out, uint64_t count) override;

private:
    std::vector<int64_t> m_values;
};

}  // namespace lumo
