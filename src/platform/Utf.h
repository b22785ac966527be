#pragma once
// Conversions between the core's UTF-8 strings and the UTF-16 code units that
// stored files carry. Ill-formed input is replaced by U+FFFD, never rejected.

#include <string>
#include <string_view>

namespace lumo {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Number of UTF-16 code units the UTF-8 text needs.
size_t Utf16Length(std::string_view utf8);

// Keeps at most maxUnits UTF-16 code units of the text (never splitting a
// surrogate pair).
std::string TruncateUtf16Units(std::string_view utf8, size_t maxUnits);

}  // namespace lumo
