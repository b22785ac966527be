#pragma once
// The thresholds and colours that mark small and large differences in the
// function comparison list. Stored in the program's own settings file.

#include "source/ColorRef.h"

#include <cstdint>

namespace lumo {
class ArchiveReader;
class ArchiveWriter;

class CLumoCompareSettings {
public:
    static constexpr int32_t kRecordVersion = 100;

    enum DifferenceGrade : int { kSmall = -1, kNone = 0, kLarge = 1 };

    bool markSmall = false;
    int32_t smallLimit = 100;
    ColorRef smallColor = Rgb(187, 255, 252);
    bool markLarge = false;
    int32_t largeLimit = 1000;
    ColorRef largeColor = Rgb(251, 202, 191);

    // The version word is written as 100 and not looked at when reading.
    void Read(ArchiveReader& ar);
    void Write(ArchiveWriter& ar) const;

    // Small when marked and the difference is at most the small limit, else
    // large when marked and it is at least the large limit, else none.
    // The difference is taken whole: a difference beyond 32 bits is never small.
    DifferenceGrade Grade(uint64_t difference) const;
    // |value1 - value2| of two measurement values.
    static uint64_t Difference(int64_t value1, int64_t value2);

    bool operator==(const CLumoCompareSettings&) const = default;
};

}  // namespace lumo
