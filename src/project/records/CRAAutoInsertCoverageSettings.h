#pragma once
// The coverage settings of the auto-insert settings.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
class ArchiveReader;

class CRAAutoInsertCoverageSettings {
public:
    static constexpr int32_t kNewestVersion = 106;
    static constexpr int kWordCount = 9;

    void Read(ArchiveReader& ar);
    void Reset();

    int32_t Word(int n) const { return words.at(static_cast<size_t>(n - 1)); }

    int32_t version = kNewestVersion;
    std::array<int32_t, kWordCount> words{};  // words[n - 1] is word n
    std::vector<std::string> texts;           // from version 103
};

}  // namespace lumo
