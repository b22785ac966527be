#pragma once
// The store behind the start-point stockers: an open-addressing hash table
// (linear probing, power-of-two capacity, at most half full) of start points
// keyed by step(s) and execution context. A lookup is one hash and, almost
// always, one or two probes of adjacent entries; removal shifts the entries
// that follow back, so the table never collects tombstones. Growing is the
// only allocation and happens only when a key is seen for the first time.

#include "analysis/StartPointTypes.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace lumo {

// Key requirements: trivially copyable, operator==, Hash() (64 bits, well
// mixed in its high bits) and IsEmpty() (true only for a value-initialised key).
template <typename Key>
class StockTable {
public:
    StockPoint* Find(const Key& key)
    {
        if (m_size == 0)
            return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & m_mask) {
            Entry& entry = m_entries[i];
            if (entry.key.IsEmpty())
                return nullptr;
            if (entry.key == key)
                return &entry.point;
        }
    }
    const StockPoint* Find(const Key& key) const { return const_cast<StockTable*>(this)->Find(key); }

    // The point under the key; a missing one is inserted as {0, 0} and
    // `inserted` is set. Null (nothing changed) when the table cannot grow.
    StockPoint* FindOrInsert(const Key& key, bool& inserted)
    {
        inserted = false;
        if ((m_size + 1) * 2 > m_entries.size() && !Grow())
            return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & m_mask) {
            Entry& entry = m_entries[i];
            if (entry.key == key)
                return &entry.point;
            if (entry.key.IsEmpty()) {
                entry.key = key;
                entry.point = StockPoint{};
                ++m_size;
                inserted = true;
                return &entry.point;
            }
        }
    }

    // Copies the point out and removes it; false when there is none.
    bool Remove(const Key& key, StockPoint& out)
    {
        if (m_size == 0)
            return false;
        size_t i = Home(key);
        for (;; i = (i + 1) & m_mask) {
            if (m_entries[i].key.IsEmpty())
                return false;
            if (m_entries[i].key == key)
                break;
        }
        out = m_entries[i].point;
        ShiftBack(i);
        --m_size;
        return true;
    }

    // Forgets every point and frees the memory.
    void Clear()
    {
        std::vector<Entry>().swap(m_entries);
        m_mask = 0;
        m_shift = 64;
        m_size = 0;
    }

    size_t Size() const { return m_size; }

private:
    struct Entry {
        Key key{};
        StockPoint point{};
    };

    size_t Home(const Key& key) const { return static_cast<size_t>(key.Hash() >> m_shift); }

    bool Grow()
    {
        size_t capacity = m_entries.empty() ? kInitialCapacity : m_entries.size() * 2;
        std::vector<Entry> old;
        try {
            old.assign(capacity, Entry{});
        } catch (const std::bad_alloc&) {
            return false;
        }
        old.swap(m_entries);
        m_mask = capacity - 1;
        m_shift = 64 - Log2(capacity);
        for (const Entry& entry : old) {
            if (entry.key.IsEmpty())
                continue;
            size_t i = Home(entry.key);
            while (!m_entries[i].key.IsEmpty())
                i = (i + 1) & m_mask;
            m_entries[i] = entry;
        }
        return true;
    }

    // Empties entry i and moves back every later entry of the same probe run
    // whose home does not lie between the hole and the entry itself.
    void ShiftBack(size_t hole)
    {
        for (size_t j = (hole + 1) & m_mask; !m_entries[j].key.IsEmpty(); j = (j + 1) & m_mask) {
            size_t home = Home(m_entries[j].key);
            // Distance from home to j, and from the hole to j, along the ring.
            if (((j - home) & m_mask) >= ((j - hole) & m_mask)) {
                m_entries[hole] = m_entries[j];
                hole = j;
            }
        }
        m_entries[hole] = Entry{};
    }

    static int Log2(size_t value)
    {
        int bits = 0;
        while ((size_t{1} << bits) < value)
            ++bits;
        return bits;
    }

    static constexpr size_t kInitialCapacity = 64;

    std::vector<Entry> m_entries;
    size_t m_mask = 0;
    int m_shift = 64;
    size_t m_size = 0;
};

}  // namespace lumo
