#pragma once
// The execution route of one route pass: an item per change of the function
// executing on a core and task, in a temporary time index. Items written
// before their function is known (after a return into a caller the trace
// never showed entering) wait in per-core pending lists until a later hit in
// the same core and task names the function and back-fills them.

#include "report/CMXTimeIndex.h"
#include "routing/CRoutedNULLItemList.h"
#include "routing/stRoutedItem.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumo {

class CRAFuncProp;
class INotifier;

class CRoutedItemList {
public:
    static constexpr uint64_t kBlockSize = 20480;
    static constexpr int kCoreCount = 64;

    CRoutedItemList() = default;
    CRoutedItemList(const CRoutedItemList&) = delete;
    CRoutedItemList& operator=(const CRoutedItemList&) = delete;

    // Starts an empty list (the old file, pending lists and function ids go).
    bool Open(const std::string& name);
    void Close();

    // Appends the item at position Count(). An item without function is
    // remembered as pending for (core & 63, task); either way the pending
    // flag of that core and task tells whether this item had no function.
    bool Add(const stRoutedItem& item);
    bool Add(uint32_t recordNumber, const CRAFuncProp* function, uint64_t time, uint32_t core, int32_t task);
    // Items whose function ids came from FunctionId, appended in order under
    // one lock; false at the first item that could not be appended.
    bool AddBatch(const stRoutedItem* items, size_t count);
    // Gives every pending item of the core and task the function and clears
    // that task's pending positions and flag. False for a core above 63 or
    // when an item cannot be read or written back.
    bool BackFill(int core, int32_t task, const CRAFuncProp* function);
    // Whether the last item added for the core and task had no function.
    bool IsPending(int core, int32_t task) const;

    bool Read(uint64_t position, stRoutedItem& item);
    // Items from position on, up to count, under one hold of the lock;
    // returns how many were read.
    uint64_t ReadRange(uint64_t position, stRoutedItem* items, uint64_t count);
    bool Write(uint64_t position, const stRoutedItem& item);
    uint64_t Count() const;
    // The last item not later than the time (0 when all are later).
    std::optional<uint64_t> FindByTime(uint64_t time);

    // The function an item names; null for 0 or an id of another run.
    const CRAFuncProp* Function(uint32_t id) const;
    // The id items carry for the function (0 for none); new functions get the next id.
    uint32_t FunctionId(const CRAFuncProp* function);

    const CRoutedNULLItemList& PendingList(int core) const { return m_pending.at(static_cast<size_t>(core)); }

    void SetTempFolder(const std::string& folder) { m_items.SetTempFolder(folder); }
    void SetNotifier(INotifier* notifier) { m_items.SetNotifier(notifier); }

private:
    void Reset();
    bool AddLocked(const stRoutedItem& item);
    // Remembers an item at the position as pending when it has no function.
    void NotePending(const stRoutedItem& item, uint64_t position);
    uint32_t FunctionIdLocked(const CRAFuncProp* function);

    mutable std::mutex m_lock;
    CMXTimeIndex<stRoutedItem> m_items;
    std::array<CRoutedNULLItemList, kCoreCount> m_pending;
    std::vector<const CRAFuncProp*> m_functions;  // id - 1 -> function
    std::unordered_map<const CRAFuncProp*, uint32_t> m_functionIds;
    const CRAFuncProp* m_lastFunction = nullptr;
    uint32_t m_lastFunctionId = 0;
};

}  // namespace lumo
