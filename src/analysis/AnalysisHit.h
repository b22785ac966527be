#pragma once
// What the record classification hands the measurement workers: the hits of
// code steps in report order, each with its execution context, and a marker
// for every write-variable record (the interval flags of the measurements
// ask whether one lies inside the measured interval).

#include "analysis/StartPointTypes.h"

#include <cstdint>
#include <algorithm>
#include <cstddef>
#include <memory>

namespace lumo {

struct StepRuntime;

struct AnalysisHit {
    const StepRuntime* step = nullptr;  // null: a write-variable record
    uint64_t record = 0;                // global record number
    uint64_t time = 0;
    ExecContext context;
};

// The hits of one chunk. Hits are filled in place, field by field: building
// one elsewhere and copying it costs a stalled load per hit.
class HitChunk {
public:
    void Reserve(size_t capacity)
    {
        if (capacity > m_capacity)
            Resize(capacity);
    }
    void Clear() { m_size = 0; }
    AnalysisHit& Add()
    {
        if (m_size == m_capacity)
            Resize(m_capacity == 0 ? 1024 : 2 * m_capacity);
        return m_hits[m_size++];
    }
    // The slot the next hit goes into; it counts only once kept. A caller
    // fills it and decides afterwards, without a branch, whether it counts.
    AnalysisHit& Next()
    {
        if (m_size == m_capacity)
            Resize(m_capacity == 0 ? 1024 : 2 * m_capacity);
        return m_hits[m_size];
    }
    void Keep(bool keep) { m_size += keep ? 1 : 0; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const AnalysisHit* begin() const { return m_hits.get(); }
    const AnalysisHit* end() const { return m_hits.get() + m_size; }

private:
    void Resize(size_t capacity)
    {
        std::unique_ptr<AnalysisHit[]> hits(new AnalysisHit[capacity]);
        std::copy(begin(), end(), hits.get());
        m_hits = std::move(hits);
        m_capacity = capacity;
    }

    std::unique_ptr<AnalysisHit[]> m_hits;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// The full record number of a start point kept as its low 32 bits, seen from
// a later record: start points never lie 2^32 records back.
inline uint64_t WidenRecord(uint64_t later, uint32_t low)
{
    return later - uint32_t(uint32_t(later) - low);
}

// Whether the last write-variable record (-1: none yet) lies in [start, end).
inline bool WriteInside(int64_t lastWrite, uint64_t start, uint64_t end)
{
    return lastWrite >= 0 && uint64_t(lastWrite) >= start && uint64_t(lastWrite) < end;
}

}  // namespace lumo
