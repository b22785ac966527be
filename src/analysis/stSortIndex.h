#pragma once
// One item of a per-function index's sort file: 24 bytes.
//
//   0  8  position of the measurement in its function-data table
//   8  8  value of the measurement, signed
//  16  4  start record number, unsigned
//  20  4  unused (zero)
//
// The position takes 64 bits so that tables beyond 2^32 measurements sort too.

#include <cstddef>
#include <cstdint>

namespace lumo {

struct stSortIndex {
    uint64_t position = 0;
    int64_t value = 0;
    uint32_t startRecordNumber = 0;
    uint32_t unused = 0;
};
static_assert(sizeof(stSortIndex) == 24);
static_assert(offsetof(stSortIndex, value) == 8);
static_assert(offsetof(stSortIndex, startRecordNumber) == 16);

// The two sort orders; ties go by position, so no two items are equal.
inline bool SortsBeforeByValue(const stSortIndex& a, const stSortIndex& b)
{
    return a.value != b.value ? a.value < b.value : a.position < b.position;
}
inline bool SortsBeforeByStartRecord(const stSortIndex& a, const stSortIndex& b)
{
    return a.startRecordNumber != b.startRecordNumber ? a.startRecordNumber < b.startRecordNumber
                                                      : a.position < b.position;
}

}  // namespace lumo
