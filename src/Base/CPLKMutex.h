#pragma once
// A lock that serialises whatever its owner guards. lock()/unlock() make it
// usable with std::lock_guard.

#include "Base/CPLKNonCopyable.h"

#include <mutex>

namespace lumo {

class CPLKMutex : public CPLKNonCopyable {
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::mutex m_mutex;
};

}  // namespace lumo
