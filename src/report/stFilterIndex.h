#pragma once
// An element of the filter index "$$_Dyna_$$.idx": the global number of a
// record that passes the view filter. Record numbers are stored in 32 bits,
// so a filtered report addresses its first 2^32 records.

#include <cstdint>

namespace lumo {

struct stFilterIndex {
    uint32_t record = 0;
};
static_assert(sizeof(stFilterIndex) == 4);

inline constexpr uint64_t kFilterIndexRecordLimit = uint64_t(1) << 32;

}  // namespace lumo
