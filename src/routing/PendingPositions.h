#pragma once
// The positions of the route items one core and task wrote without a
// function, in the order they were added. Each is kept as its difference to
// the one before, zigzag-coded in 7-bit groups: the items of one task lie a
// few places apart, so a position takes one byte or two instead of eight.
// A task that never names a function gathers positions for the whole report.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>

namespace lumo {

class PendingPositions {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = uint64_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const uint64_t*;
        using reference = uint64_t;

        const_iterator() = default;
        uint64_t operator*() const { return m_value; }
        const_iterator& operator++()
        {
            Decode();
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            Decode();
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }

    private:
        friend class PendingPositions;
        explicit const_iterator(const std::deque<uint8_t>& bytes) : m_bytes(&bytes) { Decode(); }
        // Reads the position that starts at m_next; at the end of the bytes
        // the iterator becomes the end.
        void Decode();

        const std::deque<uint8_t>* m_bytes = nullptr;
        size_t m_index = 0;  // where the current position starts; the end: the byte count
        size_t m_next = 0;
        uint64_t m_value = 0;
    };

    void Add(uint64_t position)
    {
        // The difference, zigzag-coded so that a smaller position fits too.
        const uint64_t delta = position - m_last;
        uint64_t coded = (delta << 1) ^ uint64_t(int64_t(delta) >> 63);
        while (coded >= 0x80) {
            m_bytes.push_back(uint8_t(coded | 0x80));
            coded >>= 7;
        }
        m_bytes.push_back(uint8_t(coded));
        m_last = position;
        ++m_count;
    }
    void clear()
    {
        m_bytes.clear();
        m_last = 0;
        m_count = 0;
    }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // Position i, found by decoding those before it.
    uint64_t At(size_t i) const;
    // Bytes that hold the positions.
    size_t Bytes() const { return m_bytes.size(); }

    const_iterator begin() const { return const_iterator(m_bytes); }
    const_iterator end() const
    {
        const_iterator end;
        end.m_index = m_bytes.size();
        return end;
    }

private:
    std::deque<uint8_t> m_bytes;
    uint64_t m_last = 0;
    size_t m_count = 0;
};

}  // namespace lumo
