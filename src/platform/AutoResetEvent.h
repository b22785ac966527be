#pragma once
// An event that releases one waiter per Set() and then resets itself.

#include <condition_variable>
#include <mutex>

namespace lumo {

class AutoResetEvent {
public:
    explicit AutoResetEvent(bool signalled = false) : m_signalled(signalled) {}
    void Set();
    void Reset();
    // Waits until set; false when timeoutMs passed first. A negative timeout waits forever.
    bool Wait(int timeoutMs = -1);

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_signalled;
};

}  // namespace lumo
