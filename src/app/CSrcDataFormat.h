#pragma once
// The source data format of the host's import setting. Kept, not used.

#include <cstdint>
#include <string>

namespace lumo {
class ArchiveReader;
class ArchiveWriter;

class CSrcDataFormat {
public:
    static constexpr int32_t kRecordVersion = 201;
    // A record of this version or above is not understood: the format takes
    // its defaults and nothing more of it is read.
    static constexpr int32_t kFirstUnknownVersion = 202;
    // Words 4 and 5 and the switch are stored from this version on.
    static constexpr int32_t kWords4And5Version = 200;
    // Word 7 and the text are stored above this version.
    static constexpr int32_t kLastWithoutWord7Version = 200;

    int32_t word1 = 16;
    int32_t word2 = 3;
    int32_t word3 = 8;
    int32_t word4 = 0;
    int32_t word5 = 0;
    bool flag = false;
    int32_t word7 = 1;
    std::string text;

    void ResetToDefaults() { *this = CSrcDataFormat{}; }
    void Read(ArchiveReader& ar);
    void Write(ArchiveWriter& ar) const;
    bool operator==(const CSrcDataFormat&) const = default;
};

}  // namespace lumo
