#pragma once
// The variable input history: the second of the project's settings objects,
// the variables the user last entered in the host with their parameters.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
class ArchiveReader;

class CVarInputHistory {
public:
    static constexpr int32_t kWrittenVersion = 104;

    struct Entry {
        std::array<int32_t, 2> head{};
        std::array<uint8_t, 128> block128{};
        std::array<int32_t, 4> middle{};  // two pairs of int32
        std::array<uint8_t, 256> block256{};
        std::array<int32_t, 3> entryWords{0, 0, 3};  // entry words 1 to 3
    };

    void Read(ArchiveReader& ar, int fileVersion);
    void Reset();

    size_t Size() const { return names.size(); }

    // The record has no upper version limit: a newer one is read as 104.
    // Versions before 101 stored entries this program does not convert.
    int32_t version = kWrittenVersion;
    std::vector<std::string> names;
    std::vector<std::string> secondTexts;
    std::vector<Entry> entries;

private:
    static Entry ReadEntry(ArchiveReader& ar, int32_t v);
};

}  // namespace lumo
