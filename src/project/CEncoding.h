#pragma once
// The encoding record: four code words (the first two name the character
// code of a text, see the source readers). Stored as a record version word
// (100 written, ignored on reading) and the four codes.

#include <cstdint>

namespace lumo {
class ArchiveReader;
class ArchiveWriter;

class CEncoding {
public:
    static constexpr int32_t kRecordVersion = 100;

    int32_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
    int32_t fourth = 0;

    void Read(ArchiveReader& ar);
    void Write(ArchiveWriter& ar) const;
    bool operator==(const CEncoding&) const = default;
};

}  // namespace lumo
