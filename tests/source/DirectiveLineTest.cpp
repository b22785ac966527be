// Conditional directives as the inactive-region colouring finds them.

#include "platform/Utf.h"
#include "source/DirectiveLine.h"
#include "source/ScanCarry.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

using namespace ScanCarry;

// Blanks (space, tab, form feed, vertical tab) and comments drop out, and literals keep only their
// quotes. A CR, with or without LF, ends the line, so "B" after a lone CR is lost. The carry is
// the scan state the line starts in. A line that starts inside a line comment gives no code. A
// block comment, string or character literal that closes on the line keeps the code after it and
// sets carriedEnded. One that stays open, or whose quote is escaped, gives nothing.
TEST(DirectiveLine, NormalisedCode)
{
    const struct Case {
        const char* line;
        uint32_t carry;
        const char* code;
        bool carriedEnded;
    } cases[] = {
        {"  #  if  X \t\f\v", kNone, "#ifX", false},
        {"#ifdef A // comment", kNone, "#ifdefA", false},
        {"#if /* a */ B /* c", kNone, "#ifB", false},
        {"#define S \"a b\" 'c'", kNone, "#defineS\"\"''", false},
        {"#define S \"a\\\"b\" x", kNone, "#defineS\"\"x", false},
        {"#define P \\", kNone, "#defineP\\", false},
        {"#if A\r\n", kNone, "#ifA", false},
        {"#if A\rB", kNone, "#ifA", false},
        {"#if X", kLineComment, "", false},
        {"still */ #if X", kBlockComment, "#ifX", true},
        {"no end #if X", kBlockComment, "", false},
        {"tail\" #if X", kString, "#ifX", true},
        {"tail\\\" #if X", kString, "", false},
        {"c' #else", kCharLiteral, "#else", true},
        {"x /* a */ #endif", kNone, "x#endif", false},
    };
    for (const Case& c : cases) {
        const NormalisedDirective result = NormaliseDirectiveLine(Utf8ToUtf16(c.line), c.carry);
        EXPECT_EQ(Utf16ToUtf8(result.code), c.code) << c.line;
        EXPECT_EQ(result.carriedEnded, c.carriedEnded) << c.line;
    }
}

// Any code that starts with "#if" counts, "#iffy" included, while "#eli", "#els" and "#endi" do
// not. The directive word must therefore be complete, and "x#if" shows it must start at the first
// character.
TEST(DirectiveLine, ConditionalDirectives)
{
    for (const char16_t* code : {u"#if", u"#ifdefX", u"#ifndefX", u"#elif", u"#elifA", u"#else", u"#endif", u"#iffy"})
        EXPECT_TRUE(IsConditionalDirective(code)) << Utf16ToUtf8(code);
    for (const char16_t* code : {u"", u"#", u"#i", u"if", u"#define", u"#eli", u"#els", u"#endi", u"x#if", u"#include"})
        EXPECT_FALSE(IsConditionalDirective(code)) << Utf16ToUtf8(code);
}

}  // namespace
}  // namespace lumo
