#include "source/KeywordText.h"

#include <algorithm>

namespace lumo {

std::vector<UserKeyWork> SplitKeywordText(std::string_view text)
{
    std::vector<UserKeyWork> keywords;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            keywords.push_back({std::string(text.substr(start, end - start)), end - start});
        start = end + 1;
    }
    return keywords;
}

bool AllWholeWords(const std::vector<UserKeyWork>& keywords)
{
    // A byte of a multi-byte UTF-8 sequence is above 127, so it fails here as
    // the character it belongs to must.
    return std::all_of(keywords.begin(), keywords.end(), [](const UserKeyWork& keyword) {
        return std::all_of(keyword.word.begin(), keyword.word.end(),
                           [](char c) { return IsWordChar(static_cast<unsigned char>(c)); });
    });
}

}  // namespace lumo
