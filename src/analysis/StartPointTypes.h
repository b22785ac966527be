#pragma once
// What the start-point stockers hold: a start point (record and value) per
// step, or per pair of steps, and execution context.

#include <cstdint>

namespace lumo {

class CRAStepSimple;

// The (core, task) pair under which a measurement is made. The core is 0..63;
// the task is a task index or context number of the task table, or -1.
struct ExecContext {
    int32_t core = 0;
    int32_t task = -1;

    bool operator==(const ExecContext&) const = default;
    uint64_t Packed() const { return uint64_t(uint32_t(core)) | uint64_t(uint32_t(task)) << 32; }
};

// A start point: the record (low 32 bits of its global record number) and a
// value (a time stamp, or a count).
struct StockPoint {
    uint32_t record = 0;
    int64_t value = 0;

    bool operator==(const StockPoint&) const = default;
};

namespace detail {

inline uint64_t MixKey(uint64_t a, uint64_t b, uint64_t c = 0)
{
    uint64_t h = a * 0x9E3779B97F4A7C15ull;
    h ^= (b + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= (c + 0x165667B19E3779F9ull) * 0xD6E8FEB86659FD93ull;
    h ^= h >> 29;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 32);
}

inline uint64_t PointerBits(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace detail

// A step in a context.
struct StepContextKey {
    const CRAStepSimple* step = nullptr;
    uint64_t context = 0;

    bool operator==(const StepContextKey&) const = default;
    bool IsEmpty() const { return step == nullptr; }
    uint64_t Hash() const { return detail::MixKey(detail::PointerBits(step), context); }
};

// An (end or boundary step, start or counted step) pair in a context.
struct StepPairContextKey {
    const CRAStepSimple* end = nullptr;
    const CRAStepSimple* start = nullptr;
    uint64_t context = 0;

    bool operator==(const StepPairContextKey&) const = default;
    bool IsEmpty() const { return end == nullptr; }
    uint64_t Hash() const { return detail::MixKey(detail::PointerBits(end), detail::PointerBits(start), context); }
};

}  // namespace lumo
