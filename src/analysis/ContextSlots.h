#pragma once
// The start points of one step (or pair of steps) in its first few execution
// contexts, kept beside the step's other figures, in front of the stocker
// that holds the contexts beyond them. A step runs in few contexts (cores
// times tasks that actually ran it), so nearly every lookup is a short scan
// of memory the measurement touches anyway. A context's point lives either
// here or in the stocker, never in both.

#include "analysis/StartPointTypes.h"

#include <array>
#include <optional>

namespace lumo {

template <size_t K>
class ContextSlots {
public:
    // Sets the point of the context; the previous one, if any. store(point)
    // and exchange(point) reach the stocker for contexts that did not fit.
    template <typename StockerExchange>
    std::optional<StockPoint> Exchange(uint64_t context, StockPoint point, StockerExchange&& stockerExchange)
    {
        if (Slot* slot = Find(context)) {
            StockPoint previous{slot->record, slot->value};
            slot->record = point.record;
            slot->value = point.value;
            return previous;
        }
        if (!m_overflowed && Put(context, point))
            return std::nullopt;
        m_overflowed = true;
        return stockerExchange();
    }

    template <typename StockerStore>
    void Store(uint64_t context, StockPoint point, StockerStore&& stockerStore)
    {
        if (Slot* slot = Find(context)) {
            slot->record = point.record;
            slot->value = point.value;
            return;
        }
        if (!m_overflowed && Put(context, point))
            return;
        m_overflowed = true;
        stockerStore();
    }

    // Hands out the point of the context and removes it.
    template <typename StockerTake>
    bool Take(uint64_t context, StockPoint& out, StockerTake&& stockerTake)
    {
        if (Slot* slot = Find(context)) {
            out = {slot->record, slot->value};
            slot->used = false;
            return true;
        }
        return m_overflowed && stockerTake();
    }

private:
    struct Slot {
        uint64_t context = 0;
        int64_t value = 0;
        uint32_t record = 0;
        bool used = false;
    };

    Slot* Find(uint64_t context)
    {
        for (Slot& slot : m_slots)
            if (slot.used && slot.context == context)
                return &slot;
        return nullptr;
    }
    bool Put(uint64_t context, StockPoint point)
    {
        for (Slot& slot : m_slots) {
            if (!slot.used) {
                slot = {context, point.value, point.record, true};
                return true;
            }
        }
        return false;
    }

    std::array<Slot, K> m_slots{};
    bool m_overflowed = false;
};

}  // namespace lumo
