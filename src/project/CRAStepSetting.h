#pragma once
// Limits of a 64-bit value (-1: no limit), kept by full steps and functions,
// and the four execution-time figures of a start/end step pairing. Both are
// plain values: the partner lists of a step keep copies of them.

#include <cstdint>
#include <string>

namespace lumo {
class ArchiveReader;

struct CRAStepSetting {
    int64_t lowerLimit = -1;
    int64_t upperLimit = -1;
    int64_t storedLimit = -1;
    int64_t excludedValue = -1;
    int32_t limitOption = 0;

    // Bit of the limit option set while the pairing is registered as a section.
    static constexpr int32_t kSectionRegistered = 0x10;

    bool Passes(int64_t value) const
    {
        return (upperLimit == -1 || value <= upperLimit) && (lowerLimit == -1 || value >= lowerLimit) &&
               (excludedValue == -1 || value != excludedValue);
    }
    void Read(ArchiveReader& ar, int version);
    bool operator==(const CRAStepSetting&) const = default;
};

struct CRAStepExecTime {
    int64_t value1 = 0;
    int64_t value2 = 0;
    int64_t value3 = -1;
    int64_t value4 = -1;

    // Four int64, the same 32 bytes in every version.
    void Read(ArchiveReader& ar);
    bool operator==(const CRAStepExecTime&) const = default;
};

// Counter of a start/end pairing for execution counts; not stored.
struct CRAStepExecCount {
    uint64_t count = 0;
};

// The function a step calls.
struct CCalleeFuncLinkKey {
    std::string calleeName;
    int32_t number1 = 0;
    int32_t number2 = 0;

    void Read(ArchiveReader& ar);
};

}  // namespace lumo
