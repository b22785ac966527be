/*
 * Reads the per-task slots that Add and SetFlag grow on demand. Lookups never grow the vector, so
 * an unseen task reads as empty and unflagged.
 */
#include "routing/CRoutedNULLItemList.h"

namespace lumo {
namespace {

const PendingPositions kNoPositions;

}  // namespace

const CRoutedNULLItemList::Task* CRoutedNULLItemList::Find(int32_t task) const
{
    // Task -1 is slot 0; a task past the last slot counts as never seen.
    if (task < -1 || static_cast<size_t>(task + 1) >= m_tasks.size())
        return nullptr;
    return &m_tasks[static_cast<size_t>(task + 1)];
}

void CRoutedNULLItemList::ClearTask(int32_t task)
{
    if (task < -1 || static_cast<size_t>(task + 1) >= m_tasks.size())
        return;
    Task& slot = m_tasks[static_cast<size_t>(task + 1)];
    slot.positions.clear();
    slot.pending = false;
}

size_t CRoutedNULLItemList::Count(int32_t task) const
{
    const Task* slot = Find(task);
    return slot ? slot->positions.size() : 0;
}

const PendingPositions& CRoutedNULLItemList::Positions(int32_t task) const
{
    const Task* slot = Find(task);
    // An unseen task gets one shared empty list, so callers can iterate it without a check.
    return slot ? slot->positions : kNoPositions;
}

bool CRoutedNULLItemList::Flag(int32_t task) const
{
    const Task* slot = Find(task);
    return slot && slot->pending;
}

}  // namespace lumo
