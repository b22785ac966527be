/*
 * Keeps a file-backed list of (time, task) changes for each core and answers which task is in
 * force at a time, either by direct lookup or by per-core cursors that only move forward. Each
 * list has its own mutex, and its file is made on the first Append, but only once CreateFiles has
 * set m_ready. Clear closes every list and rewinds the cursors, so CreateFiles must run again
 * before appending.
 */
#include "routing/CRoutedCoreProcTable.h"

#include <string>

namespace lumo {

CRoutedCoreProcTable::CRoutedCoreProcTable()
{
    // Every slot gets a List here, so the methods below use m_lists[core] without a null check;
    // only the file inside is made later.
    for (auto& list : m_lists)
        list = std::make_unique<List>();
}

CRoutedCoreProcTable::~CRoutedCoreProcTable() = default;

void CRoutedCoreProcTable::SetTempFolder(const std::string& folder)
{
    for (auto& list : m_lists) {
        std::lock_guard guard(list->lock);
        list->items.SetTempFolder(folder);
    }
}

void CRoutedCoreProcTable::Clear()
{
    for (auto& list : m_lists) {
        std::lock_guard guard(list->lock);
        list->items.Close();
        list->created = false;
    }
    m_filled = false;
    m_ready = false;
    // Without this, cursors would keep positions inside lists that are now empty.
    Rewind();
}

bool CRoutedCoreProcTable::CreateFiles()
{
    Clear();
    m_ready = true;
    return true;
}

// Under the list's lock.
bool CRoutedCoreProcTable::EnsureCreated(List& list, int core)
{
    if (list.created)
        return true;
    if (!m_ready)
        return false;
    // Core 5, for example, gets kFilePrefix followed by "5.idx". A failed Create leaves created
    // false, so the next Append tries again.
    list.created = list.items.Create(std::string(kFilePrefix) + std::to_string(core) + ".idx", kBlockSize);
    return list.created;
}

bool CRoutedCoreProcTable::Append(int core, int32_t task, uint64_t time)
{
    if (!ValidCore(core))
        return true;
    List& list = *m_lists[size_t(core)];
    stRoutedProcTrans item;
    item.task = task;
    item.time = time;
    std::lock_guard guard(list.lock);
    return EnsureCreated(list, core) && list.items.Append(item);
}

bool CRoutedCoreProcTable::ReadItem(int core, uint64_t position, uint64_t& time, int32_t& task)
{
    if (!ValidCore(core))
        return false;
    List& list = *m_lists[size_t(core)];
    stRoutedProcTrans item;
    std::lock_guard guard(list.lock);
    if (list.items.Get(position, item) < 0)
        return false;
    time = item.time;
    task = item.task;
    return true;
}

bool CRoutedCoreProcTable::FindByTime(int core, uint64_t time, uint64_t& itemTime, int32_t& task)
{
    if (!ValidCore(core))
        return false;
    List& list = *m_lists[size_t(core)];
    stRoutedProcTrans item;
    std::lock_guard guard(list.lock);
    const std::optional<uint64_t> position = list.items.FindByTime(time);
    if (!position || list.items.Get(*position, item) < 0 || item.time > time)
        return false;  // empty, or every item is later
    itemTime = item.time;
    task = item.task;
    return true;
}

uint64_t CRoutedCoreProcTable::Count(int core)
{
    if (!ValidCore(core))
        return 0;
    List& list = *m_lists[size_t(core)];
    std::lock_guard guard(list.lock);
    return list.items.Length();
}

void CRoutedCoreProcTable::Rewind() { m_cursors.fill(Cursor{}); }

void CRoutedCoreProcTable::LoadNext(int core, Cursor& cursor)
{
    uint64_t time = 0;
    int32_t task = -1;
    // A failed read leaves haveNext false, for example past the end or for a list never made.
    // Because loaded stays true, items appended later are not seen until Rewind.
    cursor.haveNext = ReadItem(core, cursor.next, time, task);
    cursor.nextTime = time;
    cursor.nextTask = task;
    cursor.loaded = true;
}

int32_t CRoutedCoreProcTable::AdvanceTo(int core, uint64_t time)
{
    if (!ValidCore(core))
        return -1;
    Cursor& cursor = m_cursors[size_t(core)];
    if (!cursor.loaded)
        LoadNext(core, cursor);
    // Take items at 10 (task 3) and 20 (task 4). Time 15 returns 3 and leaves next at 1, and a
    // later call with 25 returns 4. Times must not go backwards: an earlier time returns the task
    // already reached.
    while (cursor.haveNext && cursor.nextTime <= time) {
        cursor.task = cursor.nextTask;
        ++cursor.next;
        LoadNext(core, cursor);
    }
    return cursor.task;
}

}  // namespace lumo
