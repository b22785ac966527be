#include "analysis/RadixSort.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace lumo {
namespace {

// Digits of at most this many bits: their counts stay in the processor's
// nearest caches.
constexpr int kDigitBits = 11;

struct Digit {
    int shift;
    std::array<size_t, size_t(1) << kDigitBits> counts;
};

}  // namespace

void RadixSort(uint64_t* keys, size_t n, uint64_t* scratch)
{
    if (n < 2)
        return;
    // Only the bits in which some keys differ need a pass: measurement keys
    // are a few group bits far above a few value bits.
    uint64_t any = 0;
    uint64_t all = ~uint64_t(0);
    for (size_t i = 0; i < n; ++i) {
        any |= keys[i];
        all &= keys[i];
    }
    const uint64_t varying = any ^ all;
    std::vector<Digit> digits;
    for (int bit = 0; bit < 64;) {
        if (((varying >> bit) & 1) == 0) {
            ++bit;
            continue;
        }
        digits.push_back({bit, {}});
        bit += kDigitBits;
    }
    const uint64_t mask = (uint64_t(1) << kDigitBits) - 1;
    for (size_t i = 0; i < n; ++i)
        for (Digit& digit : digits)
            ++digit.counts[(keys[i] >> digit.shift) & mask];
    uint64_t* from = keys;
    uint64_t* to = scratch;
    for (Digit& digit : digits) {
        size_t start = 0;
        for (size_t& c : digit.counts) {
            const size_t here = c;
            c = start;
            start += here;
        }
        for (size_t i = 0; i < n; ++i)
            to[digit.counts[(from[i] >> digit.shift) & mask]++] = from[i];
        std::swap(from, to);
    }
    if (from != keys)
        std::memcpy(keys, from, n * sizeof(uint64_t));
}

}  // namespace lumo
