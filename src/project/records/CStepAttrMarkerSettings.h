/*
 * Holds the step attribute marker settings read from an archive, keeping the markers in stored
 * order; a new marker starts with words 1, 3 and 2 and an empty text.
 */
#pragma once
// The step attribute marker settings of the auto-insert settings.

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
class ArchiveReader;

class CStepAttrMarkerSettings {
public:
    static constexpr int32_t kNewestVersion = 100;

    struct Marker {
        int32_t word1 = 1;
        std::string text;
        int32_t word2 = 3;
        int32_t word3 = 2;
        bool operator==(const Marker&) const = default;
    };

    void Read(ArchiveReader& ar);
    void Reset();

    int32_t version = kNewestVersion;
    int32_t word1 = 0;
    std::vector<Marker> markers;
    int32_t word2 = 0;
    int32_t word3 = 0;
};

}  // namespace lumo
