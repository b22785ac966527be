/*
 * Keeps per-key stack cores in two parallel vectors searched linearly. Lookups for reading never
 * create a core, while Push creates one on first use of a key.
 */
#include "routing/CRoutedCallStack.h"

#include <algorithm>

namespace lumo {

void CRoutedCallStack::Clear()
{
    m_keys.clear();
    m_cores.clear();
}

CRoutedStackCore* CRoutedCallStack::Core(uint32_t key, bool create)
{
    // Keys sit in order of first use; the index of the match also selects the core.
    auto found = std::find(m_keys.begin(), m_keys.end(), key);
    if (found != m_keys.end())
        return m_cores[size_t(found - m_keys.begin())].get();
    if (!create)
        return nullptr;
    m_keys.push_back(key);
    m_cores.push_back(std::make_unique<CRoutedStackCore>());
    // A new core takes the current lock switch; cores made earlier keep the setting they had.
    m_cores.back()->SetUseLock(m_useLock);
    return m_cores.back().get();
}

RoutedFuncStack* CRoutedCallStack::Stack(uint32_t key, int32_t task, bool create)
{
    CRoutedStackCore* core = Core(key, create);
    return core != nullptr ? core->Stack(task, create) : nullptr;
}

void CRoutedCallStack::Push(uint32_t key, int32_t task, const CRAFuncProp* function)
{
    // Push creates the core when the key is new, so it never dereferences null.
    Core(key, true)->Push(task, function);
}

bool CRoutedCallStack::PopOrPeek(uint32_t key, int32_t task, const CRAFuncProp*& function, bool remove)
{
    CRoutedStackCore* core = Core(key, false);
    return core != nullptr && core->PopOrPeek(task, function, remove);
}

bool CRoutedCallStack::Contains(uint32_t key, int32_t task, const CRAFuncProp* function, bool addIfMissing)
{
    CRoutedStackCore* core = Core(key, false);
    return core != nullptr && core->Contains(task, function, addIfMissing);
}

}  // namespace lumo
