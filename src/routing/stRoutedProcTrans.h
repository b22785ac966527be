#pragma once
// One entry of a core's task timeline: from this time stamp on the task
// runs on the core. 16 bytes, the element of the timeline's time index.
//
//   0  4  task index in the task table
//   4  4  (unused, 0)
//   8  8  time stamp (the time index key)

#include <cstddef>
#include <cstdint>

namespace lumo {

struct stRoutedProcTrans {
    int32_t task = -1;
    uint32_t reserved = 0;
    uint64_t time = 0;

    uint64_t IndexTime() const { return time; }
};
static_assert(sizeof(stRoutedProcTrans) == 16);
static_assert(offsetof(stRoutedProcTrans, time) == 8);

}  // namespace lumo
