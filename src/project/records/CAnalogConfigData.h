#pragma once
// The analog configuration: the third of the project's settings objects.

#include <array>
#include <cstdint>

namespace lumo {
class ArchiveReader;

class CAnalogConfigData {
public:
    static constexpr int32_t kNewestVersion = 110;

    struct Group {
        int32_t enabled = 0;
        std::array<int32_t, 4> values{3, 3, 100, 100};
        bool operator==(const Group&) const = default;
    };

    CAnalogConfigData() { Reset(); }

    void Read(ArchiveReader& ar, int fileVersion);
    void Reset();

    int32_t version = kNewestVersion;
    uint16_t valueA = 0;
    std::array<int32_t, 18> words{};
    std::array<int32_t, 5> extraWords{};  // from version 101
    std::array<Group, 2> groups{};        // from version 110
};

}  // namespace lumo
