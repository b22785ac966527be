#pragma once
// Remembers, per (source, function, step) of a record, what the view
// filter's conditions on those items decided, so that each distinct step is
// decided once per loader pass. An open-addressing table keyed by the three
// pointers.

#include "filter/FilterRecordCheck.h"

#include <cstdint>
#include <vector>

namespace lumo {

class StepOutcomeCache {
public:
    StepOutcomeCache() { Clear(); }

    void Clear()
    {
        m_slots.assign(kInitialSlots, Slot{});
        m_bits = kInitialBits;
        m_used = 0;
    }

    // The stored outcome of the items, computed by compute() on first use.
    template <typename Compute>
    [[gnu::always_inline]] ItemOutcome Find(const void* source, const void* function, const void* step,
                                            Compute&& compute)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = Hash(source, function, step, m_bits);
        for (;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (!slot.used)
                break;
            if (slot.step == step && slot.function == function && slot.source == source)
                return slot.outcome;
        }
        return Insert(i, source, function, step, compute());
    }

private:
    static constexpr int kInitialBits = 10;
    static constexpr size_t kInitialSlots = size_t(1) << kInitialBits;

    struct Slot {
        const void* source = nullptr;
        const void* function = nullptr;
        const void* step = nullptr;
        ItemOutcome outcome = ItemOutcome::Continue;
        bool used = false;
    };

    // A step names its function and source, so the most specific item is
    // hash enough; the full key is compared on every probe.
    static size_t Hash(const void* source, const void* function, const void* step, int bits)
    {
        const void* item = step != nullptr ? step : function != nullptr ? function : source;
        const uint64_t h = (reinterpret_cast<uintptr_t>(item) >> 4) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> (64 - bits));
    }

    [[gnu::noinline]] ItemOutcome Insert(size_t i, const void* source, const void* function, const void* step,
                                         ItemOutcome outcome)
    {
        m_slots[i] = Slot{source, function, step, outcome, true};
        if (++m_used * 2 > m_slots.size())
            Grow();
        return outcome;
    }

    void Grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        ++m_bits;
        m_slots.assign(old.size() * 2, Slot{});
        const size_t mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (!slot.used)
                continue;
            size_t i = Hash(slot.source, slot.function, slot.step, m_bits);
            while (m_slots[i].used)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots;
    int m_bits = kInitialBits;
    size_t m_used = 0;
};

}  // namespace lumo
