/*
 * Matches a word against a group's entries and builds the test-point call group. That group
 * ignores case by default, so its entries are stored folded.
 */
#include "source/KeywordGroup.h"

#include "source/KeywordFold.h"

#include <algorithm>

namespace lumo {

bool KeywordGroup::Matches(std::u16string_view word) const
{
    if (!enabled)
        return false;
    return std::any_of(words.begin(), words.end(), [&](const std::u16string& entry) {
        // Case-blind entries are already folded, so only the word is folded here.
        return caseSensitive ? entry == word : EqualsFolded(word, entry);
    });
}

KeywordGroup FunctionCallGroup(ScanLanguage language, ColorType color)
{
    KeywordGroup group;
    group.name = "FuncCall";
    group.color = color;
    const std::u16string_view call = language == ScanLanguage::CFamily
                                         ? std::u16string_view(u"__MxTestPointFuncCall")
                                         : std::u16string_view(u"MxTestPointDriver.MxTestPointMethodCall");
    // Splits the name at each dot: "A.B" gives "A" and "B", and a name without dots gives one
    // word. The loop ends once start passes one beyond the end.
    for (size_t start = 0; start <= call.size();) {
        const size_t dot = std::min(call.find(u'.', start), call.size());
        group.words.push_back(FoldText(call.substr(start, dot - start)));
        start = dot + 1;
    }
    return group;
}

}  // namespace lumo
