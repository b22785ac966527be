#pragma once
// One individual measurement of a function-data table: 32 bytes, little-endian.
//
//   0  4  record number: low 32 bits of the record that ended the measurement
//   4  4  unused (zero)
//   8  8  value: period, execution time (10 ns units) or count, signed
//  16  8  key: step key of (source key, step number or section index)
//  24  4  start record number: previous hit, start hit or first counted hit
//  28  2  interval flag: 1 when a write-variable record lies inside the interval
//  30  2  unused (zero)

#include <cstddef>
#include <cstdint>

namespace lumo {

struct stFuncPeriod {
    uint32_t recordNumber = 0;
    uint32_t unused1 = 0;
    int64_t value = 0;
    uint64_t key = 0;
    uint32_t startRecordNumber = 0;
    uint16_t intervalFlag = 0;
    uint16_t unused2 = 0;
};
static_assert(sizeof(stFuncPeriod) == 32);
static_assert(offsetof(stFuncPeriod, value) == 8);
static_assert(offsetof(stFuncPeriod, key) == 16);
static_assert(offsetof(stFuncPeriod, startRecordNumber) == 24);
static_assert(offsetof(stFuncPeriod, intervalFlag) == 28);

}  // namespace lumo
