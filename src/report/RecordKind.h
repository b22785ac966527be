#pragma once
// What a record stands for, as its record field descriptor classifies it.

namespace lumo {

enum class RecordKind {
    Dump,           // a chunk record carrying data of the record before it
    Performance,    // period and idle count; no time stamp
    Kernel,         // formats 1 and 2 only
    AnalogNotify,
    Event,
    Variable,       // its value follows in a dump chunk
    WriteVariable,
    TestPoint,
    Other,          // none of the above (format 1 records with stray flag bits)
};

// Records without a time stamp; every search by time steps over them.
inline bool IsUntimed(RecordKind kind)
{
    return kind == RecordKind::Dump || kind == RecordKind::Performance;
}

}  // namespace lumo
