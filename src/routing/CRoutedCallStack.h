#pragma once
// The call stacks of a route pass: per core key a CRoutedStackCore, entries
// made in order of first use. The core key is the core number, or 0 for
// every core when tasks keep one stack across cores (format type 2).

#include "routing/CRoutedStackCore.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumo {

class CRoutedCallStack {
public:
    CRoutedCallStack() = default;
    CRoutedCallStack(const CRoutedCallStack&) = delete;
    CRoutedCallStack& operator=(const CRoutedCallStack&) = delete;

    void Clear();
    void Push(uint32_t key, int32_t task, const CRAFuncProp* function);
    // False for a key not used yet, else as CRoutedStackCore.
    bool PopOrPeek(uint32_t key, int32_t task, const CRAFuncProp*& function, bool remove);
    bool Contains(uint32_t key, int32_t task, const CRAFuncProp* function, bool addIfMissing);

    // The stack of (key, task), made when create is set; null otherwise when
    // there is none. Valid until Clear.
    RoutedFuncStack* Stack(uint32_t key, int32_t task, bool create);
    // Whether stacks made from now on take their lock.
    void SetUseLock(bool useLock) { m_useLock = useLock; }
    size_t KeyCount() const { return m_keys.size(); }

private:
    CRoutedStackCore* Core(uint32_t key, bool create);

    std::vector<uint32_t> m_keys;
    std::vector<std::unique_ptr<CRoutedStackCore>> m_cores;  // parallel to m_keys
    bool m_useLock = true;
};

}  // namespace lumo
