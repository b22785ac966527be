// The syntax scanner of the source views: keywords of each language,
// comments and literals carried from line to line, the parse text's escaped
// backslashes, and the user keyword sets.

#include "source/ColoringTestSupport.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

using test::ColorText;
using test::LanguageInput;
using Lines = std::vector<std::string>;

// One scanner case: a label printed on failure, the language the scan runs under, the input whose
// line ends split it into lines, and one expected string per line. In each string every run is a
// tag with its text in braces, going by the cases K keyword, P plain, C comment and L literal, and
// an empty line is an empty string.
struct ScanCase {
    const char* what;
    SourceLanguageKind language;
    const char* text;
    Lines expected;
};

// These cases check state carried from one line to the next. An open block comment, an
// unterminated string or a C# verbatim string goes on into the following line. In C and C++, but
// not C#, a line comment ending in a single backslash also goes on, while two backslashes escape
// each other and end it. Inside strings backslashes pair off from the left, so in "a\\" the quote
// closes the literal and in "a\\\" the third backslash escapes it.
TEST(SourceScanner, LinesAndTheStateTheyCarry)
{
    const ScanCase cases[] = {
        {"keywords", kLanguageC, "int x = sizeof(y);", {"K{int}P{ x = }K{sizeof}P{(y);}"}},
        {"directive word", kLanguageCpp, "#include <a.h>", {"K{#include}P{ <a.h>}"}},
        {"a word is a keyword only whole", kLanguageC, "integer int_ x1", {"P{integer int_ x1}"}},
        {"line comment", kLanguageC, "x; // note\ny;", {"P{x; }C{// note}", "P{y;}"}},
        {"block comment over lines", kLanguageC, "a /* b\n c */ d", {"P{a }C{/* b}", "C{ c */}P{ d}"}},
        {"slash star slash opens only", kLanguageC, "/*/ x\ny */ z", {"C{/*/ x}", "C{y */}P{ z}"}},
        {"slash star star slash closes", kLanguageC, "/**/ x", {"C{/**/}P{ x}"}},
        {"a closing slash at a line's start", kLanguageC, "/* a *\n/ b */ c", {"C{/* a *}", "C{/ b */}P{ c}"}},
        {"escaped backslashes before a quote", kLanguageC, R"(s = "a\\"; t)", {R"(P{s = }L{"a\\"}P{; t})"}},
        {"escaped quote", kLanguageC, R"(s = "a\"b"; t)", {R"(P{s = }L{"a\"b"}P{; t})"}},
        {"three backslashes escape the quote", kLanguageC, R"(s = "a\\\"b"; t)", {R"(P{s = }L{"a\\\"b"}P{; t})"}},
        {"character literal", kLanguageC, R"(c = '\''; d)", {R"(P{c = }L{'\''}P{; d})"}},
        {"unterminated string", kLanguageC, "s = \"abc\ndef\" x", {"P{s = }L{\"abc}", "L{def\"}P{ x}"}},
        {"a string goes on over a blank line", kLanguageC, "\"a\n\nb\" c", {"L{\"a}", "", "L{b\"}P{ c}"}},
        {"C line comment continued by a backslash", kLanguageC, "// c \\\nmore\nplain",
         {"C{// c \\}", "C{more}", "P{plain}"}},
        {"C++ likewise, with CR LF", kLanguageCpp, "// c \\\r\nmore\r\nplain", {"C{// c \\}", "C{more}", "P{plain}"}},
        {"C# line comment not continued", kLanguageCSharp, "// c \\\nmore", {"C{// c \\}", "P{more}"}},
        {"an escaped backslash does not continue", kLanguageC, "// c \\\\\nmore", {"C{// c \\\\}", "P{more}"}},
        {"C# verbatim string", kLanguageCSharp, R"(s = @"a""b\"; x)", {R"(P{s = }L{@"a""b\"}P{; x})"}},
        {"C# verbatim string over lines", kLanguageCSharp, "@\"a\nb\" c", {"L{@\"a}", "L{b\"}P{ c}"}},
        {"no verbatim string in C", kLanguageC, R"(@"a\"b" c)", {R"(P{@}L{"a\"b"}P{ c})"}},
        {"Java keywords", kLanguageJava, "final int x; interface I", {"K{final}P{ }K{int}P{ x; }K{interface}P{ I}"}},
        {"protected and transient count in Java", kLanguageJava, "protected transient",
         {"K{protected}P{ }K{transient}"}},
        {"C keywords are not Java's", kLanguageJava, "#if unsigned", {"P{#if unsigned}"}},
        {"C# keywords", kLanguageCSharp, "#region foreach null final", {"K{#region}P{ }K{foreach}P{ }K{null}P{ final}"}},
        {"other languages scan as C", kLanguageOther, "#ifdef X", {"K{#ifdef}P{ X}"}},
        {"comment start inside a string", kLanguageC, "\"/* no\" x", {"L{\"/* no\"}P{ x}"}},
        {"quote inside a comment", kLanguageC, "/* \" */ x", {"C{/* \" */}P{ x}"}},
    };
    // A fresh settings object and scheme are made for each case, so state carried across lines of
    // one case cannot reach the next. Settings is declared first because the scheme keeps working
    // from it after it is built.
    for (const ScanCase& c : cases) {
        SyntaxColorSettings settings;
        CSyntaxEdit scheme(settings);
        // The label is streamed into the failure message so a failing row in the loop can be told
        // apart from the others.
        EXPECT_EQ(ColorText(c.text, LanguageInput(c.language), scheme), c.expected) << c.what;
    }
}

// Keyword sets as the settings read them: the text split into keywords.
SyntaxColorSettings WithSets(const char* set1, bool wholeWord1, bool caseSensitive1, const char* set2,
                             bool wholeWord2, bool caseSensitive2, const char* set3 = "", bool wholeWord3 = true)
{
    SyntaxColorSettings settings;
    // The third set always matches case-sensitively, since no parameter for it is offered.
    const struct {
        const char* text;
        bool wholeWord;
        bool caseSensitive;
    } sets[] = {{set1, wholeWord1, caseSensitive1}, {set2, wholeWord2, caseSensitive2}, {set3, wholeWord3, true}};
    for (size_t n = 0; n < 3; ++n) {
        settings.sets[n].text = sets[n].text;
        settings.sets[n].wholeWord = sets[n].wholeWord;
        settings.sets[n].caseSensitive = sets[n].caseSensitive;
        // BuildKeywordList splits the text at line ends and may switch wholeWord off when a
        // keyword holds a character that is no word character. A set asked for as whole words can
        // therefore still match as substrings, which the "a-b" case relies on.
        settings.sets[n].BuildKeywordList();
    }
    return settings;
}

// Only C is scanned here. The cases fix the precedence: language keywords come before user sets,
// so the substring "in" is not coloured inside "int" but is in "inx". The first of two sets
// holding the same word wins, and comments win over every set. A substring keyword ending in a
// quote consumes that quote, so no literal opens and the next line scans as plain.
TEST(SourceScanner, UserKeywordSets)
{
    struct SetCase {
        const char* what;
        SyntaxColorSettings settings;
        const char* text;
        Lines expected;
    } const cases[] = {
        {"whole words, case ignored", WithSets("Foo\nBar", true, false, "", true, false), "foo FOO foobar BAR",
         {"1{foo}P{ }1{FOO}P{ foobar }1{BAR}"}},
        {"whole words, case kept", WithSets("Foo", true, true, "", true, false), "foo Foo", {"P{foo }1{Foo}"}},
        {"the first set wins", WithSets("dup", true, false, "dup", true, false), "dup", {"1{dup}"}},
        {"substrings inside words", WithSets("", true, false, "ERR", false, true), "xERRy ERR err",
         {"P{x}2{ERR}P{y }2{ERR}P{ err}"}},
        {"substrings ignoring case", WithSets("", true, false, "err", false, false), "xErRy", {"P{x}2{ErR}P{y}"}},
        {"substrings between words", WithSets("", true, false, "->", false, true), "a->b", {"P{a}2{->}P{b}"}},
        {"a substring reaching past the word", WithSets("", true, false, "ab cd", false, true), "ab cd ef",
         {"2{ab cd}P{ ef}"}},
        {"language keywords come first", WithSets("int", true, false, "in", false, false), "int inx",
         {"K{int}P{ }2{in}P{x}"}},
        {"a keyword that is no word is matched as a substring", WithSets("a-b", true, false, "", true, false),
         "xa-by", {"P{x}1{a-b}P{y}"}},
        {"a substring keyword takes a quote with it", WithSets("", true, false, "x\"", false, true),
         "x\"y\nz", {"2{x\"}P{y}", "P{z}"}},
        {"the third set", WithSets("", true, false, "", true, false, "Baz"), "baz Baz", {"P{baz }3{Baz}"}},
        {"no keywords in comments", WithSets("foo", true, false, "bar", false, false), "// foo bar",
         {"C{// foo bar}"}},
    };
    for (const SetCase& c : cases) {
        // The settings are copied out of the const case, giving the scheme a settings object of
        // its own for the iteration.
        SyntaxColorSettings settings = c.settings;
        CSyntaxEdit scheme(settings);
        EXPECT_EQ(ColorText(c.text, LanguageInput(kLanguageC), scheme), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace lumo
