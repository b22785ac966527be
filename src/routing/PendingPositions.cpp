/*
 * Walks the zigzag-coded 7-bit deltas written by Add, one position per step.
 */
#include "routing/PendingPositions.h"

#include <stdexcept>

namespace lumo {

void PendingPositions::const_iterator::Decode()
{
    m_index = m_next;
    if (m_index == m_bytes->size())
        return;
    uint64_t coded = 0;
    int shift = 0;
    for (;;) {
        const uint8_t byte = (*m_bytes)[m_next++];
        coded |= uint64_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            break;
        shift += 7;
    }
    // Undoes the zigzag: coded 4 gives +2, and coded 3 gives -2 as a wrapped value.
    const uint64_t delta = (coded >> 1) ^ (0 - (coded & 1));
    m_value += delta;
}

uint64_t PendingPositions::At(size_t i) const
{
    if (i >= m_count)
        throw std::out_of_range("PendingPositions::At");
    // Positions can only be reached by decoding from the start, so this takes i steps.
    const_iterator it = begin();
    for (; i > 0; --i)
        ++it;
    return *it;
}

}  // namespace lumo
