#pragma once
// The task table: every task the analysis meets gets an index (item 0 is
// "<Unknown>") and a context number per (thread id, process id) pair, so
// that measurement contexts, call stacks and route items can name tasks by
// number. Shared by the analysis threads; every operation takes the lock.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumo {

inline constexpr uint32_t kNoTaskId = 0xFFFFFFFF;  // a process or thread id of -1

struct CRoutedProcItem {
    std::vector<uint32_t> processIds;  // parallel lists of the (process id,
    std::vector<uint32_t> threadIds;   // thread id) pairs registered for it
    std::string name;
    int32_t contextNumber = -1;
};

class CRoutedProcData {
public:
    static constexpr const char* kUnknownTaskName = "<Unknown>";

    CRoutedProcData();

    // The index of the task named `name` (or, keyed by ids as in format type
    // 2, of "%u:%u:%s" of process id, thread id and name), created when new.
    // An existing task takes the pair's context number and, when the process
    // id is new to it, the pair. -1 when the lock cannot be taken.
    int32_t Register(uint32_t processId, uint32_t threadId, const std::string& name, bool keyedByIds);

    // A copy of item `index`; InvalidArgumentException when out of range.
    CRoutedProcItem Item(int32_t index) const;
    std::string ItemName(int32_t index) const;
    size_t Count() const;

    // The (thread id, process id) pair of a context number; false when out of range.
    bool Context(int32_t number, uint32_t& threadId, uint32_t& processId) const;
    size_t ContextCount() const;

    // Leaves only item 0; clears the filled flag.
    void Clear();

    bool IsFilled() const;
    void SetFilled(bool filled);

private:
    int32_t RegisterLocked(uint32_t processId, uint32_t threadId, const std::string& name, bool keyedByIds);
    void ClearLocked();
    static uint64_t PairKey(uint32_t threadId, uint32_t processId) { return uint64_t(threadId) << 32 | processId; }

    mutable std::mutex m_lock;
    std::vector<CRoutedProcItem> m_items;
    std::vector<std::pair<uint32_t, uint32_t>> m_contexts;  // (thread id, process id)
    std::unordered_map<uint64_t, int32_t> m_contextNumbers;
    std::unordered_map<std::string, int32_t> m_itemsByKey;
    bool m_filled = false;
};

}  // namespace lumo
