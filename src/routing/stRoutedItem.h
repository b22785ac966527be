#pragma once
// One change of the execution route: 24 bytes, the element of the route item
// list's time index.
//
//   0  4  record number: low 32 bits of the record where the route changes
//   4  4  function that executes from here on: an id of the list that wrote
//         it (0 = none); meaningful only within that run
//   8  8  time stamp of that record (the time index key)
//  16  4  core number (its low 6 bits index the per-core lists)
//  20  4  task index in the task table

#include <cstddef>
#include <cstdint>

namespace lumo {

struct stRoutedItem {
    uint32_t recordNumber = 0;
    uint32_t function = 0;
    uint64_t time = 0;
    uint32_t core = 0;
    int32_t task = -1;

    uint64_t IndexTime() const { return time; }
};
static_assert(sizeof(stRoutedItem) == 24);
static_assert(offsetof(stRoutedItem, time) == 8);
static_assert(offsetof(stRoutedItem, core) == 16);
static_assert(offsetof(stRoutedItem, task) == 20);

}  // namespace lumo
