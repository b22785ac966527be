#pragma once
// Which context (task) is in force on a core as the loader walks the records
// in time order. The per-core task timeline of the sequence analysis
// implements it; without one every record has no context name (-1).

#include <cstdint>

namespace lumo {

class IContextTimeline {
public:
    virtual ~IContextTimeline() = default;
    // Back before the first switch of every core (a pass from record 0).
    virtual void Rewind() = 0;
    // Moves the core's position on while its next context switch lies at or
    // before the time; answers the task of the last switch reached, which
    // stays in force after the core's last switch, or -1 before its first.
    virtual int32_t AdvanceTo(int core, uint64_t time) = 0;
};

}  // namespace lumo
