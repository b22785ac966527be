#pragma once
// The user keyword sets made ready for scanning: whole-word sets answer
// whether a word is one of theirs, substring sets whether one of their
// keywords starts at a position. Sets are tried in order 1, 2, 3, and the
// keywords of a substring set in list order; the first match wins.
//
// The matcher copies what it needs, so the settings may change while a view
// still colours with it.

#include "source/SyntaxColorSettings.h"

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lumo {

class UserKeywordMatcher {
public:
    UserKeywordMatcher() = default;
    explicit UserKeywordMatcher(const SyntaxColorSettings& settings);

    bool HasWholeWordSets() const { return m_kinds.wholeWord; }
    bool HasSubstringSets() const { return m_kinds.substring; }

    // The number (1 to 3) of the first whole-word set that holds the word; 0 for none.
    int WholeWordSet(std::u16string_view word) const;

    struct Match {
        int set = 0;        // 1 to 3; 0 for no match
        size_t length = 0;  // units the keyword covers
    };
    // The first substring keyword that matches the text at the position.
    Match SubstringAt(std::u16string_view text, size_t position) const;

private:
    // Hashes and compares words with or without case, without copying them.
    struct WordHash {
        using is_transparent = void;
        bool foldCase = false;
        size_t operator()(std::u16string_view word) const;
    };
    struct WordEqual {
        using is_transparent = void;
        bool foldCase = false;
        bool operator()(std::u16string_view a, std::u16string_view b) const;
    };
    using WordSet = std::unordered_set<std::u16string, WordHash, WordEqual>;

    struct SubstringSet {
        bool caseSensitive = false;
        std::vector<std::u16string> keywords;  // folded when the set ignores case
        // Keywords by their first unit, in list order.
        std::unordered_map<char16_t, std::vector<uint32_t>> byFirstUnit;
    };

    KeywordSetKinds m_kinds;
    std::array<std::unique_ptr<WordSet>, kUserKeywordSetCount> m_wholeWordSets;
    std::array<std::unique_ptr<SubstringSet>, kUserKeywordSetCount> m_substringSets;
    // Every first unit of a substring keyword (raw and folded): most
    // positions are rejected with one look.
    std::unique_ptr<std::bitset<0x10000>> m_firstUnits;
};

}  // namespace lumo
