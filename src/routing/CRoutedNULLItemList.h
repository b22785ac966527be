#pragma once
// The route items of one core that were written without a function, per
// task, since that task's last back-fill, and per task whether the last item
// written for it had no function.

#include "routing/PendingPositions.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumo {

class CRoutedNULLItemList {
public:
    void ClearAll() { m_tasks.clear(); }
    void ClearTask(int32_t task);
    // False for a task below -1. (Inline: the route list calls it per item.)
    bool Add(int32_t task, uint64_t position)
    {
        Task* slot = Slot(task);
        if (!slot)
            return false;
        slot->positions.Add(position);
        return true;
    }
    size_t Count(int32_t task) const;
    // Pending position i of the task (i < Count(task)); decodes those before it.
    uint64_t Position(int32_t task, size_t i) const { return Positions(task).At(i); }
    const PendingPositions& Positions(int32_t task) const;
    bool SetFlag(int32_t task, bool pending)
    {
        Task* slot = Slot(task);
        if (!slot)
            return false;
        slot->pending = pending;
        return true;
    }
    // False for a task never seen.
    bool Flag(int32_t task) const;

private:
    struct Task {
        // A task the trace never names a function for gathers positions
        // as long as the report goes on: kept packed.
        PendingPositions positions;
        bool pending = false;
    };
    // Tasks are dense indexes from -1 on, so the list is indexed by task + 1.
    Task* Slot(int32_t task)
    {
        if (task < -1)
            return nullptr;
        const size_t index = static_cast<size_t>(task + 1);
        if (index >= m_tasks.size())
            m_tasks.resize(index + 1);
        return &m_tasks[index];
    }
    const Task* Find(int32_t task) const;

    std::vector<Task> m_tasks;
};

}  // namespace lumo
