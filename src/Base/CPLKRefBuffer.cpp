/*
 * Memory handling of reference-counted buffers: owned data is freed with its allocator's partner
 * call, and each reset leaves an empty, non-owning buffer.
 */
#include "Base/CPLKRefBuffer.h"

#include "Base/PLKMemory.h"

#include <cstring>

namespace lumo {

CPLKRefBuffer::~CPLKRefBuffer()
{
    FreeOwned();
}

void CPLKRefBuffer::FreeOwned()
{
    if (m_ownsData)
        PLKFreeArray(m_data);
    m_data = nullptr;
    m_length = 0;
    m_ownsData = false;
}

void CPLKRefBuffer::Allocate(size_t n)
{
    // If the allocation then throws, the buffer is left empty instead of pointing at freed memory.
    FreeOwned();
    m_data = PLKAllocateArray(n);
    m_length = n;
    m_ownsData = true;
}

void CPLKRefBuffer::ZeroFill()
{
    if (m_data != nullptr && m_length > 0)
        std::memset(m_data, 0, m_length);
}

}  // namespace lumo
