#pragma once
// An object that counts its references and deletes itself when the last one
// is released. It starts with one reference, owned by whoever created it, and
// must live on the heap.

#include "Base/CPLKAtomic.h"
#include "Base/CPLKNonCopyable.h"

#include <cstdint>

namespace lumo {

class CPLKRefObject : public CPLKNonCopyable {
public:
    CPLKRefObject() : m_refCount(1) {}

    virtual int32_t GetRefCount() const { return m_refCount.Get(); }
    // Returns the new count.
    virtual int32_t AddRef() { return m_refCount.Increment(); }
    // Returns the new count; at 0 or less the object has deleted itself (a
    // count that was already 0 deletes too).
    virtual int32_t Release()
    {
        const int32_t count = m_refCount.Decrement();
        if (count <= 0)
            delete this;
        return count;
    }

protected:
    ~CPLKRefObject() override = default;

private:
    CPLKAtomic m_refCount;
};

}  // namespace lumo
