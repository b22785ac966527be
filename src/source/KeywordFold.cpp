/*
 * Folds case one UTF-16 unit at a time, ASCII by arithmetic and the rest through ICU's simple case
 * folding.
 */
#include "source/KeywordFold.h"

#include <unicode/uchar.h>

namespace lumo {

char16_t FoldUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
    // A lone surrogate unit has no case of its own to fold.
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    const UChar32 folded = u_foldCase(unit, U_FOLD_CASE_DEFAULT);
    // A fold that leaves the 16-bit range keeps the unit, so folding never changes a string's
    // length.
    return folded <= 0xFFFF ? static_cast<char16_t>(folded) : unit;
}

std::u16string FoldText(std::u16string_view text)
{
    std::u16string folded(text);
    for (char16_t& unit : folded)
        unit = FoldUnit(unit);
    return folded;
}

bool EqualsFolded(std::u16string_view text, std::u16string_view foldedKeyword)
{
    // Comparing lengths first is sound because folding maps each unit to exactly one unit.
    if (text.size() != foldedKeyword.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (FoldUnit(text[i]) != foldedKeyword[i])
            return false;
    return true;
}

}  // namespace lumo
