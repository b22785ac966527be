#pragma once
// Remembers, per (source, function, step) of a record, what the view
// filter's conditions on those items decided, so that each distinct step is
// decided once per loader pass. An open-addressing table keyed by the three
// pointers, with the last hit kept aside (consecutive records often share a
// step).

#include "filter/FilterRecordTest.h"

#include <cstdint>
#include <vector>

namespace lumo {

class StepOutcomeCache {
public:
    StepOutcomeCache() { Clear(); }

    void Clear()
    {
        m_slots.assign(kInitialSlots, Slot{});
        m_used = 0;
        m_last = Slot{};
    }

    // The stored outcome of the items, computed by compute() on first use.
    template <typename Compute>
    ItemOutcome Find(const void* source, const void* function, const void* step, Compute&& compute)
    {
        if (m_last.used && m_last.step == step && m_last.function == function && m_last.source == source)
            return m_last.outcome;
        size_t mask = m_slots.size() - 1;
        size_t i = Hash(source, function, step) & mask;
        while (m_slots[i].used) {
            const Slot& slot = m_slots[i];
            if (slot.step == step && slot.function == function && slot.source == source) {
                m_last = slot;
                return slot.outcome;
            }
            i = (i + 1) & mask;
        }
        const ItemOutcome outcome = compute();
        m_slots[i] = Slot{source, function, step, outcome, true};
        m_last = m_slots[i];
        if (++m_used * 2 > m_slots.size())
            Grow();
        return outcome;
    }

private:
    static constexpr size_t kInitialSlots = 1024;

    struct Slot {
        const void* source = nullptr;
        const void* function = nullptr;
        const void* step = nullptr;
        ItemOutcome outcome = ItemOutcome::Continue;
        bool used = false;
    };

    static size_t Hash(const void* source, const void* function, const void* step)
    {
        uint64_t h = reinterpret_cast<uintptr_t>(step) * 0x9E3779B97F4A7C15ull;
        h ^= reinterpret_cast<uintptr_t>(function) * 0xC2B2AE3D27D4EB4Full;
        h ^= reinterpret_cast<uintptr_t>(source) * 0x165667B19E3779F9ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }

    void Grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.size() * 2, Slot{});
        const size_t mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (!slot.used)
                continue;
            size_t i = Hash(slot.source, slot.function, slot.step) & mask;
            while (m_slots[i].used)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
    Slot m_last;
};

}  // namespace lumo
