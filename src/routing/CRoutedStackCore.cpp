/*
 * Keeps one stack per task for a core. Push creates a task's stack on demand, while PopOrPeek and
 * Contains never create one.
 */
#include "routing/CRoutedStackCore.h"

namespace lumo {

void CRoutedStackCore::Clear()
{
    m_positions.clear();
    m_stacks.clear();
}

RoutedFuncStack* CRoutedStackCore::Stack(int32_t task, bool create)
{
    auto found = m_positions.find(task);
    if (found != m_positions.end())
        return m_stacks[found->second].get();
    if (!create)
        return nullptr;
    auto stack = std::make_unique<RoutedFuncStack>();
    // The lock setting is copied when the stack is made, so SetUseLock affects only stacks created
    // afterwards.
    stack->SetUseLock(m_useLock);
    // The map holds vector indexes, and the vector owns the stacks through unique_ptr, so growing
    // it moves pointers rather than stacks.
    m_positions.emplace(task, m_stacks.size());
    m_stacks.push_back(std::move(stack));
    return m_stacks.back().get();
}

void CRoutedStackCore::Push(int32_t task, const CRAFuncProp* function) { Stack(task, true)->Push(function); }

bool CRoutedStackCore::PopOrPeek(int32_t task, const CRAFuncProp*& function, bool remove)
{
    RoutedFuncStack* stack = Stack(task, false);
    return stack != nullptr && stack->PopOrPeek(function, remove);
}

bool CRoutedStackCore::Contains(int32_t task, const CRAFuncProp* function, bool addIfMissing)
{
    RoutedFuncStack* stack = Stack(task, false);
    return stack != nullptr && stack->Contains(function, addIfMissing);
}

}  // namespace lumo
