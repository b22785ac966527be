#include "analysis/RadixSort.h"

#include <array>
#include <cstring>
#include <utility>

namespace lumo {

void RadixSort(uint64_t* keys, size_t n, uint64_t* scratch)
{
    constexpr int kBytes = 8;
    if (n < 2)
        return;
    // The counts of every byte position in one pass over the keys.
    std::array<std::array<size_t, 256>, kBytes> counts{};
    for (size_t i = 0; i < n; ++i)
        for (int b = 0; b < kBytes; ++b)
            ++counts[b][(keys[i] >> (8 * b)) & 0xFF];
    uint64_t* from = keys;
    uint64_t* to = scratch;
    for (int b = 0; b < kBytes; ++b) {
        std::array<size_t, 256>& count = counts[b];
        if (count[(from[0] >> (8 * b)) & 0xFF] == n)
            continue;  // every key has the same byte here
        size_t start = 0;
        for (size_t& c : count) {
            const size_t here = c;
            c = start;
            start += here;
        }
        for (size_t i = 0; i < n; ++i)
            to[count[(from[i] >> (8 * b)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != keys)
        std::memcpy(keys, from, n * sizeof(uint64_t));
}

}  // namespace lumo
