/*
 * Reduces one line to the code a preprocessor would see, starting from the comment or literal
 * state carried in from the line before, so that conditional directives can be recognised. Blanks
 * are removed everywhere first. A single pass then drops comments and the contents of literals,
 * keeps their quotes, and stops at the line end or at a line comment.
 */
#include "source/DirectiveLine.h"

#include "source/ScanCarry.h"

namespace lumo {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\f' || c == u'\v'; }

bool IsEscapable(char16_t c) { return c == u'\\' || c == u'"' || c == u'\''; }

}  // namespace

NormalisedDirective NormaliseDirectiveLine(std::u16string_view line, uint32_t carry)
{
    NormalisedDirective result;
    // A line that lies inside a carried line comment holds no code.
    if (carry & ScanCarry::kLineComment)
        return result;
    std::u16string text;
    text.reserve(line.size());
    for (char16_t c : line)
        if (!IsBlank(c))
            text.push_back(c);

    bool inComment = (carry & ScanCarry::kBlockComment) != 0;
    // A carried literal reopens with its own quote, so the close on this line is found.
    char16_t quote = (carry & ScanCarry::kString) ? u'"' : (carry & ScanCarry::kCharLiteral) ? u'\'' : u'\0';
    bool carried = inComment || quote != u'\0';
    std::u16string& code = result.code;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
        if (c == u'\r' || c == u'\n')
            break;
        if (inComment) {
            if (c == u'*' && next == u'/') {
                inComment = false;
                ++i;
                // A carried block comment ending here is flagged the same way as a carried
                // literal.
                result.carriedEnded |= carried;
                carried = false;
            }
            continue;
        }
        if (quote != u'\0') {
            // A backslash hides a following quote or backslash, so "a\"b" closes only at its last
            // quote.
            if (c == u'\\' && IsEscapable(next)) {
                ++i;
            } else if (c == quote) {
                quote = u'\0';
                // Example: with kString carried, the line x"#if gives the code "#if": the x is
                // skipped inside the literal, and the quote closes it and clears the code.
                if (carried) {
                    // Its opening quote lies on an earlier line: keep nothing of it.
                    result.carriedEnded = true;
                    carried = false;
                    code.clear();
                } else {
                    code.push_back(c);
                }
            }
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            code.push_back(c);
        } else if (c == u'/' && next == u'/') {
            break;
        } else if (c == u'/' && next == u'*') {
            inComment = true;
            ++i;
        } else {
            code.push_back(c);
        }
    }
    return result;
}

bool IsConditionalDirective(std::u16string_view code)
{
    if (code.empty() || code[0] != u'#')
        return false;
    const std::u16string_view word = code.substr(1);
    // These are prefix tests on the blank-free code, so "# if X" (now "#ifX") and "#ifdef" both
    // count.
    return word.starts_with(u"if") || word.starts_with(u"elif") || word.starts_with(u"else") ||
           word.starts_with(u"endif");
}

}  // namespace lumo
