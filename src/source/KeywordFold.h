#pragma once
// Case folding of UTF-16 units for the keyword matches that ignore case.

#include <string>
#include <string_view>

namespace lumo {

// The simple case folding of a unit (surrogates stay as they are).
char16_t FoldUnit(char16_t unit);

std::u16string FoldText(std::u16string_view text);

// True when the text equals the folded keyword once folded itself.
bool EqualsFolded(std::u16string_view text, std::u16string_view foldedKeyword);

}  // namespace lumo
