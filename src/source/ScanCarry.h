#pragma once
// The state a source line hands to the next: which comment or literal is
// still open at its end.

#include "source/SyntaxColorSettings.h"

#include <cstdint>

namespace lumo::ScanCarry {

constexpr uint32_t kNone = 0;
constexpr uint32_t kBlockComment = 1;
constexpr uint32_t kLineComment = 2;  // continued by a backslash at the line's end
constexpr uint32_t kString = 4;
constexpr uint32_t kCharLiteral = 8;
constexpr uint32_t kVerbatimString = 16;  // C# @"..."

// The colour a line starts in: plain, comment or literal.
constexpr ColorType ColorOf(uint32_t carry)
{
    if (carry == kNone)
        return ColorType::PlainText;
    if (carry & (kBlockComment | kLineComment))
        return ColorType::Comment;
    return ColorType::Literal;
}

}  // namespace lumo::ScanCarry
