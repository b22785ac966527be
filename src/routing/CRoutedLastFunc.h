#pragma once
// Per core, what the last record of that core's last code-step hit left in
// force: the task, the executing function, the record's time and number.
// The route pass writes the final route item from it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumo {

class CRAFuncProp;

struct RoutedLastEntry {
    int32_t task = -1;
    const CRAFuncProp* function = nullptr;
    uint64_t time = 0;
    uint64_t record = 0;
};

class CRoutedLastFunc {
public:
    static constexpr int kCoreCount = 64;

    CRoutedLastFunc() { Reset(); }
    void Reset() { m_entries.fill(RoutedLastEntry{}); }
    // Cores above 63 are ignored (their entry stays as it was).
    void Set(int core, const RoutedLastEntry& entry)
    {
        if (core >= 0 && core < kCoreCount)
            m_entries[size_t(core)] = entry;
    }
    const RoutedLastEntry& Entry(int core) const { return m_entries.at(size_t(core)); }

private:
    std::array<RoutedLastEntry, kCoreCount> m_entries;
};

}  // namespace lumo
