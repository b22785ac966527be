#pragma once
// Sorting of 64-bit keys by their bytes, least significant first: a pass per
// byte in which the keys differ, each pass one count and one move of every
// key. Sorting a million measurement keys this way takes a few passes where
// a comparison sort takes twenty.

#include <cstddef>
#include <cstdint>

namespace lumo {

// Sorts the n keys ascending; scratch must hold n keys (its contents are
// not looked at).
void RadixSort(uint64_t* keys, size_t n, uint64_t* scratch);

}  // namespace lumo
