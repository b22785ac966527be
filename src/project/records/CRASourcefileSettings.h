#pragma once
// The source file settings: the fourth project settings object, and part of
// every source record. The words are kept under their positional numbers.

#include <array>
#include <cstdint>
#include <string>

namespace lumo {
class ArchiveReader;

class CRASourcefileSettings {
public:
    static constexpr int32_t kNewestVersion = 105;
    static constexpr int kWordCount = 13;

    CRASourcefileSettings() { Reset(); }

    void Read(ArchiveReader& ar, int fileVersion);
    void Reset();

    // Word n, 1-based as the record's positional names.
    int32_t Word(int n) const { return words.at(static_cast<size_t>(n - 1)); }

    int32_t version = kNewestVersion;
    bool switchA = true;
    bool switchB = false;
    std::string textA, textB, textC, textD, textE, textF, textG;
    std::string textH, textI, textJ;
    std::array<int32_t, kWordCount> words{};  // words[n - 1] is word n
};

}  // namespace lumo
