/*
 * Allocation wrappers that use nothrow new and turn a null result into CPLKOutOfMemoryException,
 * positioned at the caller's source location.
 */
#include "Base/PLKMemory.h"

#include "Base/CPLKException.h"

#include <new>

namespace lumo {

uint8_t* PLKAllocateArray(size_t n, const std::source_location& where)
{
    uint8_t* data = nullptr;
    try {
        data = new (std::nothrow) uint8_t[n];
    } catch (const std::bad_alloc&) {
        data = nullptr;  // an array size beyond what new can express
    }
    // The position comes from the default argument at the call site, not from this function.
    if (data == nullptr)
        PLKThrow<CPLKOutOfMemoryException>(where);
    return data;
}

void PLKFreeArray(uint8_t* data) noexcept
{
    delete[] data;
}

void* PLKAllocateObject(size_t n, const std::source_location& where)
{
    void* object = ::operator new(n, std::nothrow);
    if (object == nullptr)
        PLKThrow<CPLKOutOfMemoryException>(where);
    return object;
}

void PLKFreeObject(void* object) noexcept
{
    ::operator delete(object);
}

}  // namespace lumo
