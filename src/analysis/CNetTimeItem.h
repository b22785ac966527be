#pragma once
// One activation of the net-time pass: a function whose own executing time
// is being added up between the route items at which it runs.

#include <cstdint>

namespace lumo {

class CRAFuncProp;

struct CNetTimeItem {
    const CRAFuncProp* function = nullptr;
    uint64_t startRecord = 0;  // the record of the route item that made the activation
    uint64_t resumeTime = 0;   // when it last became running
    uint64_t netTime = 0;      // time stamp units while running
    bool running = false;
    bool entered = false;      // made by a FuncIn hit: only these give records
};

}  // namespace lumo
