/*
 * Guards one flag with a mutex and condition variable: Set raises it and wakes one waiter, and
 * Wait sleeps until the flag is raised and then clears it.
 */
#include "platform/AutoResetEvent.h"

#include <chrono>

namespace lumo {

void AutoResetEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = true;
    }
    m_condition.notify_one();
}

void AutoResetEvent::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = false;
}

bool AutoResetEvent::Wait(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto isSet = [this] { return m_signalled; };
    if (timeoutMs < 0)
        m_condition.wait(lock, isSet);
    else if (!m_condition.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet))
        return false;
    // Clearing the flag under the lock lets each Set release only one Wait.
    m_signalled = false;
    return true;
}

}  // namespace lumo
