#pragma once
// An element of the event index "$$_MX_EVENT_$$.idx" and of the value index
// "$$_MX_VAR_$$_<n>.idx" of a watched variable.

#include <cstdint>

namespace lumo {

struct stEventTestReport {
    uint32_t sequence = 0;  // the loader's sequence counter at the event
    int32_t eventNumber = 0;
    uint64_t time = 0;  // time stamp, 48 bits used
    uint64_t IndexTime() const { return time; }
};
static_assert(sizeof(stEventTestReport) == 16);

struct stVarTestReport {
    uint32_t sequence = 0;  // the loader's sequence counter at the variable record
    uint32_t unused = 0;
    int64_t value = 0;
    uint64_t time = 0;  // of the variable record
    uint64_t IndexTime() const { return time; }
};
static_assert(sizeof(stVarTestReport) == 24);

}  // namespace lumo
