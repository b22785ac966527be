#pragma once
// The net settings record: the first of the project's four settings objects.
// The host's instrumentation side uses its values; this program keeps them.

#include <array>
#include <cstdint>
#include <string>

namespace lumo {
class ArchiveReader;

class CRANetSettings {
public:
    static constexpr int32_t kNewestVersion = 116;
    static constexpr int kWordCount = 19;

    CRANetSettings() { Reset(); }

    // Throws UserException for versions above 116 and for 100 and 101, whose
    // block A arrangement this program does not read.
    void Read(ArchiveReader& ar, int fileVersion);
    void Reset();

    // Word n, 1-based as the record's positional names.
    int32_t Word(int n) const { return words.at(static_cast<size_t>(n - 1)); }

    int32_t version = kNewestVersion;
    std::array<int32_t, kWordCount> words{};  // words[n - 1] is word n
    std::array<uint8_t, 21> blockA{};
    std::array<uint8_t, 3> blockB{};
    int32_t tableRows = 2;
    int32_t tableColumns = 6;
    // Before version 110 the record kept two int32 instead; they land in the
    // first two 16-bit cells (little-endian).
    std::array<uint8_t, 12> table{};
    std::array<uint8_t, 3> blockC{};
    uint8_t word11Byte = 0;     // the byte after word 11
    uint16_t word11Short = 0;   // the uint16 after that byte
    uint16_t valueA = 0xFFFF;
    uint16_t valueB = 63;
    std::string modelText;

private:
    void ReadOlderFields(ArchiveReader& ar, int32_t v);
    void ReadNewerFields(ArchiveReader& ar, int32_t v);
};

}  // namespace lumo
