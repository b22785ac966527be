/*
 * Keeps an ordered list of function pointers in which each non-null function is listed once:
 * adding and inserting search the list first and return false on a duplicate. Entries read from a
 * file go through AppendReadEntry, which lets null placeholders repeat and runs the subclass hook
 * only for a newly added function.
 */
#include "project/CRAFuncList.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <string>

namespace lumo {

bool CRAFuncList::AddFunction(CRAFuncProp* function)
{
    if (std::find(m_functions.begin(), m_functions.end(), function) != m_functions.end())
        return false;
    m_functions.push_back(function);
    return true;
}

bool CRAFuncList::InsertFunction(size_t index, CRAFuncProp* function)
{
    if (std::find(m_functions.begin(), m_functions.end(), function) != m_functions.end())
        return false;
    // Example: index 9 on a list of 3 inserts at position 3, the end.
    m_functions.insert(m_functions.begin() + std::min(index, m_functions.size()), function);
    return true;
}

CRAFuncProp* CRAFuncList::GetFunctionAt(size_t index) const
{
    return index < m_functions.size() ? m_functions[index] : nullptr;
}

void CRAFuncList::RemoveAt(size_t index)
{
    if (index >= m_functions.size())
        throw InvalidArgumentException("function list index " + std::to_string(index) + " outside the list");
    m_functions.erase(m_functions.begin() + index);
}

bool CRAFuncList::RemoveFunction(CRAFuncProp* function)
{
    auto it = std::find(m_functions.begin(), m_functions.end(), function);
    if (it == m_functions.end())
        return false;
    m_functions.erase(it);
    return true;
}

void CRAFuncList::AppendReadEntry(CRAFuncProp* function)
{
    if (function == nullptr) {
        m_functions.push_back(nullptr);
        return;
    }
    if (AddFunction(function))
        OnFunctionAddedWhileReading(function);
}

}  // namespace lumo
