#pragma once
// The call stacks of one core key: one stack of functions per task index,
// made on first use.

#include "routing/CPLKStack.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace lumo {

class CRAFuncProp;

using RoutedFuncStack = CPLKStack<const CRAFuncProp*>;

class CRoutedStackCore {
public:
    CRoutedStackCore() = default;
    CRoutedStackCore(const CRoutedStackCore&) = delete;
    CRoutedStackCore& operator=(const CRoutedStackCore&) = delete;

    // Deletes every stack.
    void Clear();
    void Push(int32_t task, const CRAFuncProp* function);
    // False when the task has no stack or its stack is empty; else the top,
    // removed when remove is set.
    bool PopOrPeek(int32_t task, const CRAFuncProp*& function, bool remove);
    // False when the task has no stack; else as the stack's Contains.
    bool Contains(int32_t task, const CRAFuncProp* function, bool addIfMissing);

    // The task's stack (null when it has none and create is not set). The
    // stacks of a core never move, so callers may keep the pointer until Clear.
    RoutedFuncStack* Stack(int32_t task, bool create);
    // Whether new stacks take their lock (the route pass uses them from one thread).
    void SetUseLock(bool useLock) { m_useLock = useLock; }

private:
    std::map<int32_t, size_t> m_positions;  // task index -> stack position
    std::vector<std::unique_ptr<RoutedFuncStack>> m_stacks;
    bool m_useLock = true;
};

}  // namespace lumo
