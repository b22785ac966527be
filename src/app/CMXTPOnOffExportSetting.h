#pragma once
// The host's export setting of test point on/off lists. Kept, not used.

#include "project/CEncoding.h"

#include <array>
#include <cstdint>
#include <string>

namespace lumo {
class ArchiveReader;
class ArchiveWriter;

class CMXTPOnOffExportSetting {
public:
    static constexpr int32_t kRecordVersion = 101;
    // Up to this version the record holds two code words instead of an
    // encoding record, and the two codes go first.
    static constexpr int32_t kLastCodeWordsVersion = 100;

    std::array<int32_t, 3> words = {0, 0, 1};
    std::string separator = ";";
    CEncoding encoding;

    void Read(ArchiveReader& ar);
    void Write(ArchiveWriter& ar) const;
    bool operator==(const CMXTPOnOffExportSetting&) const = default;
};

}  // namespace lumo
