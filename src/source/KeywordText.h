#pragma once
// The words of the source views: word characters, and the keyword lists that
// the user keyword sets build from their texts.

#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// "#", the digits, A to Z, a to z and "_"; nothing at or above 128 is one.
constexpr bool IsWordChar(char32_t c)
{
    return c == '#' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// One keyword entry: the word and its length (in bytes of the UTF-8 text,
// which is its length in characters for every word a whole-word set keeps).
struct UserKeyWork {
    std::string word;
    size_t length = 0;
    bool operator==(const UserKeyWork&) const = default;
};

// Cuts a keyword text at every CR and LF and drops the empty pieces; every
// other character (blanks included) belongs to its keyword.
std::vector<UserKeyWork> SplitKeywordText(std::string_view text);

// True when every keyword consists of word characters only, so the set can
// be matched word by word.
bool AllWholeWords(const std::vector<UserKeyWork>& keywords);

}  // namespace lumo
