#pragma once
// The pre-process settings of the auto-insert settings: how the host's
// instrumentation pre-processes a source. This program uses two values: word 1
// is the inactive-code switch, bit 0 of word 13 says a source uses its own
// switch instead of its test environment's first profile's.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
class ArchiveReader;

class CRAAnalyzePreProcess {
public:
    static constexpr int32_t kNewestVersion = 105;
    static constexpr int kWordCount = 14;
    static constexpr size_t kPredefinedCount = 7;

    struct PredefinedValue {
        int32_t value = 0;
        int32_t enabled = 1;
        bool operator==(const PredefinedValue&) const = default;
    };

    CRAAnalyzePreProcess() { Reset(); }

    // The form with its own record version.
    void Read(ArchiveReader& ar);
    // The oldest form, stored without a record version.
    void ReadOlderForm(ArchiveReader& ar);
    void Reset();

    bool InactiveCodeSwitch() const { return words[0] != 0; }
    bool UsesOwnInactiveCodeSwitch() const { return (words[12] & 1) != 0; }
    int32_t Word(int n) const { return words.at(static_cast<size_t>(n - 1)); }
    // The macro name a predefined value stands for; empty past the seventh.
    static std::string PredefinedName(size_t index);

    int32_t version = kNewestVersion;  // 0 for the older form
    std::array<int32_t, kWordCount> words{};  // words[n - 1] is word n
    std::string text;
    std::array<std::vector<std::string>, 6> textLists;
    // At least seven entries; a record may hold more.
    std::vector<PredefinedValue> predefinedValues;

private:
    void ReadPredefinedPairs(ArchiveReader& ar, uint32_t count);
    void DiscardFourPairs(ArchiveReader& ar);
    void ReadTextLists(ArchiveReader& ar);
};

}  // namespace lumo
