#pragma once
// One 32-bit counter that threads may change at the same time.

#include <atomic>
#include <cstdint>

namespace lumo {

class CPLKAtomic {
public:
    explicit CPLKAtomic(int32_t value = 0) : m_value(value) {}
    CPLKAtomic(const CPLKAtomic&) = delete;
    CPLKAtomic& operator=(const CPLKAtomic&) = delete;

    int32_t Get() const { return m_value.load(); }
    void Set(int32_t value) { m_value.store(value); }
    // Both return the new value.
    int32_t Increment() { return m_value.fetch_add(1) + 1; }
    int32_t Decrement() { return m_value.fetch_sub(1) - 1; }
    // Returns the value before the exchange.
    int32_t Exchange(int32_t value) { return m_value.exchange(value); }

private:
    std::atomic<int32_t> m_value;
};

}  // namespace lumo
