#pragma once
// Sorting of 64-bit keys by digits of up to 11 bits, least significant
// first, with a pass only for the bits in which the keys differ: one move of
// every key per digit. A million measurement keys (a few group bits above a
// few value bits) sort in three passes where a comparison sort takes twenty.

#include <cstddef>
#include <cstdint>

namespace lumo {

// Sorts the n keys ascending; scratch must hold n keys (its contents are
// not looked at).
void RadixSort(uint64_t* keys, size_t n, uint64_t* scratch);

}  // namespace lumo
