#pragma once
// A stack of values guarded by its own lock. A single-threaded user (the route
// pass) switches the lock off; change the switch only while no one holds the
// lock. The values sit in one array that keeps its capacity, so pushes and
// pops allocate nothing once the stack has been as deep before; the class is
// final so that calls through a pointer to it need no virtual dispatch.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace lumo {

template <class T, class LockType = std::mutex>
class CPLKStack final {
public:
    CPLKStack() = default;
    CPLKStack(const CPLKStack&) = delete;
    CPLKStack& operator=(const CPLKStack&) = delete;
    virtual ~CPLKStack() = default;

    virtual void SetUseLock(bool useLock) { m_useLock = useLock; }
    virtual int64_t GetCount()
    {
        Guard guard(*this);
        return static_cast<int64_t>(m_items.size());
    }
    virtual void Lock()
    {
        if (m_useLock)
            m_lock.lock();
    }
    virtual void Unlock()
    {
        if (m_useLock)
            m_lock.unlock();
    }
    // Appends at the top; callerHoldsLock when the caller took Lock() itself.
    virtual void Push(const T& value, bool callerHoldsLock = false)
    {
        if (callerHoldsLock) {
            m_items.push_back(value);
            return;
        }
        Guard guard(*this);
        m_items.push_back(value);
    }
    // False when empty; else copies the top and removes it when remove is set.
    virtual bool PopOrPeek(T& value, bool remove)
    {
        Guard guard(*this);
        if (m_items.empty())
            return false;
        value = m_items.back();
        if (remove)
            m_items.pop_back();
        return true;
    }
    // Inserts below all others.
    virtual void PushBottom(const T& value)
    {
        Guard guard(*this);
        m_items.insert(m_items.begin(), value);
    }
    // True when the value is in the stack; otherwise, with addIfMissing, pushes
    // it on top and answers true, else false.
    virtual bool Contains(const T& value, bool addIfMissing)
    {
        Guard guard(*this);
        if (std::find(m_items.begin(), m_items.end(), value) != m_items.end())
            return true;
        if (!addIfMissing)
            return false;
        m_items.push_back(value);
        return true;
    }

private:
    class Guard {
    public:
        explicit Guard(CPLKStack& stack) : m_stack(stack), m_locked(stack.m_useLock)
        {
            if (m_locked)
                m_stack.m_lock.lock();
        }
        ~Guard()
        {
            if (m_locked)
                m_stack.m_lock.unlock();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        CPLKStack& m_stack;
        bool m_locked;  // as the switch stood when the guard was made
    };

    std::vector<T> m_items;  // front is the bottom
    LockType m_lock;
    std::atomic<bool> m_useLock{true};
};

}  // namespace lumo
