#pragma once
// What the record classification hands the measurement workers: the hits of
// code steps in report order, each with its execution context, and a marker
// for every write-variable record (the interval flags of the measurements
// ask whether one lies inside the measured interval).

#include "analysis/StartPointTypes.h"

#include <cstdint>
#include <vector>

namespace lumo {

struct StepRuntime;

struct AnalysisHit {
    const StepRuntime* step = nullptr;  // null: a write-variable record
    uint64_t record = 0;                // global record number
    uint64_t time = 0;
    ExecContext context;
};

using HitChunk = std::vector<AnalysisHit>;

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
