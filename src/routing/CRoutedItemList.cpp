/*
 * Records the route as an appendable time index of stRoutedItem. Alongside it, the class maps
 * function pointers to small ids and tracks, per core and task, the positions of items stored with
 * function id 0. Each public method takes m_lock once and works through the *Locked helpers, so an
 * append, its pending note and any id it needs happen together. BackFill later rewrites those
 * pending items in place with a function's id. Open and Close discard the pending lists and the id
 * table, so ids hold only within one Open.
 */
#include "routing/CRoutedItemList.h"

namespace lumo {
namespace {

// kCoreCount is a power of two, so the mask keeps the low 6 bits; core 70, for example, lands in
// list 6.
constexpr uint32_t kCoreMask = CRoutedItemList::kCoreCount - 1;

}  // namespace

void CRoutedItemList::Reset()
{
    for (CRoutedNULLItemList& list : m_pending)
        list.ClearAll();
    m_functions.clear();
    m_functionIds.clear();
    // The one-entry cache must be cleared along with the map, or a stale pointer could return an
    // id that no longer maps back through Function.
    m_lastFunction = nullptr;
    m_lastFunctionId = 0;
}

bool CRoutedItemList::Open(const std::string& name)
{
    std::lock_guard guard(m_lock);
    m_items.Close();
    Reset();
    return m_items.Create(name, kBlockSize);
}

void CRoutedItemList::Close()
{
    std::lock_guard guard(m_lock);
    m_items.Close();
    Reset();
}

bool CRoutedItemList::Add(const stRoutedItem& item)
{
    if (item.task < -1)
        return false;  // not a task index
    std::lock_guard guard(m_lock);
    return AddLocked(item);
}

bool CRoutedItemList::AddLocked(const stRoutedItem& item)
{
    // Length is read before the append so that it equals the index the item receives.
    const uint64_t position = m_items.Length();
    if (!m_items.Append(item))
        return false;
    NotePending(item, position);
    return true;
}

void CRoutedItemList::NotePending(const stRoutedItem& item, uint64_t position)
{
    CRoutedNULLItemList& pending = m_pending[item.core & kCoreMask];
    const bool withoutFunction = item.function == 0;
    if (withoutFunction)
        pending.Add(item.task, position);
    // The flag is written for every item, so an item with a function clears it, while the position
    // list only grows until BackFill.
    pending.SetFlag(item.task, withoutFunction);
}

bool CRoutedItemList::Add(uint32_t recordNumber, const CRAFuncProp* function, uint64_t time, uint32_t core,
                          int32_t task)
{
    if (task < -1)
        return false;
    // One lock for the function id and the append: the route pass adds an
    // item at every call and return.
    std::lock_guard guard(m_lock);
    stRoutedItem item;
    item.recordNumber = recordNumber;
    item.function = FunctionIdLocked(function);
    item.time = time;
    item.core = core;
    item.task = task;
    return AddLocked(item);
}

bool CRoutedItemList::AddBatch(const stRoutedItem* items, size_t count)
{
    size_t valid = 0;  // items before the first that names no task index
    // Scanning stops at the first task below -1. Later items are not appended even if they are
    // valid, and the call then returns false because added is less than count.
    while (valid < count && items[valid].task >= -1)
        ++valid;
    std::lock_guard guard(m_lock);
    const uint64_t first = m_items.Length();
    const uint64_t added = m_items.AppendRange(items, valid);
    // Only items actually stored are noted, at positions first, first + 1, and so on.
    for (uint64_t i = 0; i < added; ++i)
        NotePending(items[i], first + i);
    return added == count;
}

bool CRoutedItemList::BackFill(int core, int32_t task, const CRAFuncProp* function)
{
    if (core < 0 || core >= kCoreCount)
        return false;
    std::lock_guard guard(m_lock);
    CRoutedNULLItemList& pending = m_pending[static_cast<size_t>(core)];
    const uint32_t id = FunctionIdLocked(function);
    // If a read or write fails partway, the positions already done keep the new id but the pending
    // list is left intact, so a repeated BackFill writes them again.
    for (uint64_t position : pending.Positions(task)) {
        stRoutedItem item;
        if (m_items.Get(position, item) < 0)
            return false;
        item.function = id;
        if (!m_items.Set(position, item))
            return false;
    }
    pending.ClearTask(task);
    return true;
}

bool CRoutedItemList::IsPending(int core, int32_t task) const
{
    if (core < 0 || core >= kCoreCount)
        return false;
    std::lock_guard guard(m_lock);
    return m_pending[static_cast<size_t>(core)].Flag(task);
}

bool CRoutedItemList::Read(uint64_t position, stRoutedItem& item)
{
    std::lock_guard guard(m_lock);
    return m_items.Get(position, item) >= 0;
}

uint64_t CRoutedItemList::ReadRange(uint64_t position, stRoutedItem* items, uint64_t count)
{
    std::lock_guard guard(m_lock);
    return m_items.GetRange(position, items, count);
}

bool CRoutedItemList::Write(uint64_t position, const stRoutedItem& item)
{
    std::lock_guard guard(m_lock);
    return m_items.Set(position, item);
}

uint64_t CRoutedItemList::Count() const
{
    std::lock_guard guard(m_lock);
    return m_items.Length();
}

std::optional<uint64_t> CRoutedItemList::FindByTime(uint64_t time)
{
    std::lock_guard guard(m_lock);
    return m_items.FindByTime(time);
}

const CRAFuncProp* CRoutedItemList::Function(uint32_t id) const
{
    std::lock_guard guard(m_lock);
    // Ids start at 1, so id 1 is m_functions[0]; 0 and ids beyond the table give null.
    return id >= 1 && id <= m_functions.size() ? m_functions[id - 1] : nullptr;
}

uint32_t CRoutedItemList::FunctionId(const CRAFuncProp* function)
{
    std::lock_guard guard(m_lock);
    return FunctionIdLocked(function);
}

uint32_t CRoutedItemList::FunctionIdLocked(const CRAFuncProp* function)
{
    if (!function)
        return 0;
    // A repeat of the previous function returns its id without a hash lookup.
    if (function == m_lastFunction)
        return m_lastFunctionId;
    // The candidate id is size + 1, so with two functions known a new one gets 3. An existing
    // entry keeps its id and the vector is left untouched.
    auto [entry, added] = m_functionIds.try_emplace(function, static_cast<uint32_t>(m_functions.size() + 1));
    if (added)
        m_functions.push_back(function);
    m_lastFunction = function;
    m_lastFunctionId = entry->second;
    return entry->second;
}

}  // namespace lumo
