/*
 * Assigns task indexes and context numbers under one mutex. Register finds or creates the context
 * for the (thread, process) pair, then the task for its name key, and ties that task to the
 * context. Public methods lock and then call the *Locked helpers, which expect the lock to be
 * held. The constructor and Clear re-register the unknown task, so it sits at index 0 afterwards.
 */
#include "routing/CRoutedProcData.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <system_error>

namespace lumo {

CRoutedProcData::CRoutedProcData() { ClearLocked(); }

int32_t CRoutedProcData::Register(uint32_t processId, uint32_t threadId, const std::string& name, bool keyedByIds)
{
    // Locking inside a try turns a failing mutex lock into -1 instead of an exception.
    std::unique_lock guard(m_lock, std::defer_lock);
    try {
        guard.lock();
    } catch (const std::system_error&) {
        return -1;
    }
    return RegisterLocked(processId, threadId, name, keyedByIds);
}

int32_t CRoutedProcData::RegisterLocked(uint32_t processId, uint32_t threadId, const std::string& name,
                                        bool keyedByIds)
{
    // The candidate number is the current count, so the first pair gets 0 and the next gets 1; a
    // known pair keeps its number and adds no context.
    auto [context, newContext] =
        m_contextNumbers.try_emplace(PairKey(threadId, processId), static_cast<int32_t>(m_contexts.size()));
    if (newContext)
        m_contexts.emplace_back(threadId, processId);
    const int32_t contextNumber = context->second;

    // With keyedByIds, process 12, thread 7 and name "app" give the key "12:7:app", so the same
    // name under other ids becomes a separate task. Without it, every registration of a name
    // shares one index.
    std::string key = keyedByIds ? std::to_string(processId) + ":" + std::to_string(threadId) + ":" + name : name;
    auto [entry, newItem] = m_itemsByKey.try_emplace(std::move(key), static_cast<int32_t>(m_items.size()));
    if (newItem) {
        m_items.push_back({{processId}, {threadId}, name, contextNumber});
        return entry->second;
    }
    CRoutedProcItem& item = m_items[static_cast<size_t>(entry->second)];
    // Only a new process id adds a pair, so a new thread in a known process is not listed. The
    // latest context number replaces the previous one either way.
    if (std::find(item.processIds.begin(), item.processIds.end(), processId) == item.processIds.end()) {
        item.processIds.push_back(processId);
        item.threadIds.push_back(threadId);
    }
    item.contextNumber = contextNumber;
    return entry->second;
}

CRoutedProcItem CRoutedProcData::Item(int32_t index) const
{
    std::lock_guard guard(m_lock);
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        throw InvalidArgumentException("task index " + std::to_string(index) + " is not in the task table");
    return m_items[static_cast<size_t>(index)];
}

std::string CRoutedProcData::ItemName(int32_t index) const
{
    std::lock_guard guard(m_lock);
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        throw InvalidArgumentException("task index " + std::to_string(index) + " is not in the task table");
    return m_items[static_cast<size_t>(index)].name;
}

size_t CRoutedProcData::Count() const
{
    std::lock_guard guard(m_lock);
    return m_items.size();
}

bool CRoutedProcData::Context(int32_t number, uint32_t& threadId, uint32_t& processId) const
{
    std::lock_guard guard(m_lock);
    if (number < 0 || static_cast<size_t>(number) >= m_contexts.size())
        return false;
    threadId = m_contexts[static_cast<size_t>(number)].first;
    processId = m_contexts[static_cast<size_t>(number)].second;
    return true;
}

size_t CRoutedProcData::ContextCount() const
{
    std::lock_guard guard(m_lock);
    return m_contexts.size();
}

void CRoutedProcData::Clear()
{
    std::lock_guard guard(m_lock);
    ClearLocked();
}

void CRoutedProcData::ClearLocked()
{
    m_items.clear();
    m_contexts.clear();
    m_contextNumbers.clear();
    m_itemsByKey.clear();
    m_filled = false;
    RegisterLocked(kNoTaskId, kNoTaskId, kUnknownTaskName, false);
}

bool CRoutedProcData::IsFilled() const
{
    std::lock_guard guard(m_lock);
    return m_filled;
}

void CRoutedProcData::SetFilled(bool filled)
{
    std::lock_guard guard(m_lock);
    m_filled = filled;
}

}  // namespace lumo
