#pragma once
// The host's import setting. It lives in a file of its own,
// "MX70RepoImpSetting.prf" in the program's settings folder, read while the
// host's settings file is read. Kept, not used.

#include "app/CSrcDataFormat.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
class ArchiveReader;
class ArchiveWriter;

class CImpRepoSetting {
public:
    static constexpr int32_t kRecordVersion = 100;

    std::array<int32_t, 8> words{};
    std::vector<std::string> texts;
    CSrcDataFormat format;

    void ResetToDefaults() { *this = CImpRepoSetting{}; }
    // Version (not checked), eight words, a string array, the source data format.
    void Read(ArchiveReader& ar);
    void Write(ArchiveWriter& ar) const;
    bool operator==(const CImpRepoSetting&) const = default;
};

}  // namespace lumo
