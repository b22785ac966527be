#pragma once
// One page of an index: W elements starting at a multiple of W, of which
// the first `count` are valid, and whether any was changed since loading.

#include "report/IndexElement.h"

#include <cstdint>
#include <vector>

namespace lumo {

template <IndexElement T>
class CMXIndexBuffer {
public:
    void Allocate(uint64_t capacity, uint64_t first)
    {
        m_elements.assign(static_cast<size_t>(capacity), T{});
        m_first = first;
        m_count = 0;
        m_dirty = false;
    }
    void Release()
    {
        m_elements.clear();
        m_elements.shrink_to_fit();
        m_first = 0;
        m_count = 0;
        m_dirty = false;
    }

    bool Get(uint64_t n, T& element) const
    {
        if (!Holds(n))
            return false;
        element = m_elements[static_cast<size_t>(n - m_first)];
        return true;
    }
    bool Set(uint64_t n, const T& element)
    {
        if (!Holds(n))
            return false;
        m_elements[static_cast<size_t>(n - m_first)] = element;
        m_dirty = true;
        return true;
    }

    bool IsEmpty() const { return m_count == 0; }
    // -1 before the page, 0 inside [first, first + W), 1 after it.
    int Position(uint64_t n) const
    {
        if (n < m_first)
            return -1;
        return n - m_first < Capacity() ? 0 : 1;
    }
    // Inside the valid part.
    bool Holds(uint64_t n) const { return n >= m_first && n - m_first < m_count; }
    bool IsDirty() const { return m_dirty; }
    void ClearDirty() { m_dirty = false; }

    uint64_t First() const { return m_first; }
    uint64_t Count() const { return m_count; }
    uint64_t Capacity() const { return m_elements.size(); }
    T* Data() { return m_elements.data(); }
    const T* Data() const { return m_elements.data(); }
    // After the elements were filled in place.
    void SetContent(uint64_t first, uint64_t count)
    {
        m_first = first;
        m_count = count;
        m_dirty = false;
    }

private:
    std::vector<T> m_elements;
    uint64_t m_first = 0;
    uint64_t m_count = 0;
    bool m_dirty = false;
};

}  // namespace lumo
