#pragma once
// Allocation helpers that turn an allocation failure into the library's own
// CPLKOutOfMemoryException, positioned at the caller.

#include <cstddef>
#include <cstdint>
#include <source_location>

namespace lumo {

// n bytes, freed with PLKFreeArray (delete[]).
uint8_t* PLKAllocateArray(size_t n, const std::source_location& where = std::source_location::current());
void PLKFreeArray(uint8_t* data) noexcept;

// Raw storage of n bytes for one object, freed with PLKFreeObject (operator delete).
void* PLKAllocateObject(size_t n, const std::source_location& where = std::source_location::current());
void PLKFreeObject(void* object) noexcept;

}  // namespace lumo
