/*
 * Colours one source line at a time with a small state machine. ScanLine walks the parse text and
 * keeps the ScanCarry bits (open string, character literal, verbatim string, block comment, line
 * comment), which decide how each character is read. It hands each colour change to a RunTracker,
 * which appends a run whenever the colour actually changes. ScanWord handles each word found at a
 * plain position. The carry answered for one line must be passed in for the next. m_parse is
 * reused, so the view ParseText answers is valid only until the next line is scanned.
 */
#include "source/SourceLineScanner.h"

#include "source/KeywordText.h"
#include "source/ScanCarry.h"

#include <optional>

namespace lumo {

using namespace ScanCarry;

// Turns colour switches into runs: a run ends where the colour changes.
class SourceLineScanner::RunTracker {
public:
    RunTracker(ColorRuns* runs, ColorType color) : m_runs(runs), m_color(color) {}

    // A switch to the current colour is ignored, so adjacent pieces of the same colour become one
    // run. For example, plain at 0, keyword at 3 and plain again at 6 give the runs (0,3) and
    // (3,3); the last run is closed by Finish.
    void SwitchTo(ColorType color, size_t at)
    {
        if (color == m_color)
            return;
        // Without a run list, only the current colour and its start are tracked.
        if (m_runs)
            AppendColorRun(*m_runs, m_start, static_cast<uint32_t>(at) - m_start, m_color);
        m_color = color;
        m_start = static_cast<uint32_t>(at);
    }
    void Finish(size_t end)
    {
        if (m_runs)
            AppendColorRun(*m_runs, m_start, static_cast<uint32_t>(end) - m_start, m_color);
    }

private:
    ColorRuns* m_runs;
    ColorType m_color;
    uint32_t m_start = 0;
};

namespace {

constexpr size_t kNoPosition = std::u16string_view::npos;

// User set colours follow InactiveCode in the enum: set 1 gives UserSet1 (12) and set 3 gives
// UserSet3 (14). A set number of 0 is never passed, because callers treat 0 as no match.
ColorType UserSetColor(int set) { return static_cast<ColorType>(static_cast<int>(ColorType::InactiveCode) + set); }

// A backslash as the last character, or before the line end.
bool EndsWithBackslash(std::u16string_view text)
{
    // LF is stripped first and CR second, so a backslash before an LF, a CR or a CR LF ending all
    // count.
    if (!text.empty() && text.back() == u'\n')
        text.remove_suffix(1);
    if (!text.empty() && text.back() == u'\r')
        text.remove_suffix(1);
    return !text.empty() && text.back() == u'\\';
}

}  // namespace

std::u16string_view SourceLineScanner::ParseText(std::u16string_view line)
{
    // Without a backslash pair the line itself is used and no copy is made. Blanking keeps the
    // length unchanged, so positions in the parse text equal positions in the line. The search
    // resumes after each pair, so in three backslashes the first two are blanked and the third
    // still escapes what follows.
    size_t pair = line.find(u"\\\\");
    if (pair == kNoPosition)
        return line;
    m_parse.assign(line);
    while (pair != kNoPosition) {
        m_parse[pair] = u' ';
        m_parse[pair + 1] = u' ';
        pair = m_parse.find(u"\\\\", pair + 2);
    }
    return m_parse;
}

uint32_t SourceLineScanner::ScanLine(std::u16string_view line, uint32_t carry, const KeywordGroup* group,
                                     ColorRuns* runs)
{
    // Only the block-comment bit survives an empty line; all other carry bits are dropped.
    if (line.empty())
        return carry & kBlockComment;
    const std::u16string_view text = ParseText(line);
    const size_t n = text.size();
    // Without runs, words matter only when a substring keyword may cover a
    // quote or comment start.
    const bool classifyWords = runs != nullptr || m_keywords->HasSubstringSets();
    // The tracker starts in the colour the incoming carry implies, so a line that opens inside a
    // block comment is coloured as comment from position 0.
    RunTracker out(runs, ScanCarry::ColorOf(carry));
    bool pendingReset = false;       // the next plain character goes back to plain text
    size_t openingStar = kNoPosition;  // the "*" of a "/*" opened on this line
    size_t i = 0;
    while (i < n) {
        const char16_t c = text[i];
        // Checked at the top of the loop so that a line comment carried in from a
        // backslash-continued line swallows the whole line.
        if (carry & kLineComment)
            break;
        if (carry & kVerbatimString) {
            if (c == u'"') {
                // Inside a verbatim string, a doubled quote stands for one quote character and is
                // skipped as a pair.
                if (i + 1 < n && text[i + 1] == u'"') {
                    i += 2;
                    continue;
                }
                carry &= ~kVerbatimString;
                // The closing quote keeps the literal colour. The switch back to plain happens at
                // the next plain position, through pendingReset.
                pendingReset = true;
            }
            ++i;
            continue;
        }
        if (carry & (kString | kCharLiteral)) {
            const char16_t quote = (carry & kString) ? u'"' : u'\'';
            // A quote after a backslash is escaped. Because backslash pairs are already blanked, a
            // quote after "\\" still closes the literal.
            if (c == quote && !(i > 0 && text[i - 1] == u'\\')) {
                carry &= ~(kString | kCharLiteral);
                pendingReset = true;
            }
            ++i;
            continue;
        }
        if (carry & kBlockComment) {
            // The closing "/" must follow a "*" other than the one that opened the comment on this
            // line.
            if (c == u'/' && i > 0 && text[i - 1] == u'*' && i - 1 != openingStar) {
                carry &= ~kBlockComment;
                pendingReset = true;
            }
            ++i;
            continue;
        }
        const char16_t next = i + 1 < n ? text[i + 1] : u'\0';
        if (c == u'/' && next == u'/') {
            // The pending reset is dropped because the comment colour takes over directly at this
            // position.
            pendingReset = false;
            out.SwitchTo(ColorType::Comment, i);
            carry |= kLineComment;
            break;
        }
        // '@' directly before '"' starts a verbatim string only for C#. The step of 2 keeps that
        // quote from being read as the closing one.
        if (c == u'"' || c == u'\'' || (c == u'@' && next == u'"' && m_language == ScanLanguage::CSharp)) {
            pendingReset = false;
            out.SwitchTo(ColorType::Literal, i);
            carry |= c == u'@' ? kVerbatimString : c == u'"' ? kString : kCharLiteral;
            i += c == u'@' ? 2 : 1;
            continue;
        }
        if (c == u'/' && next == u'*') {
            pendingReset = false;
            out.SwitchTo(ColorType::Comment, i);
            carry |= kBlockComment;
            openingStar = i + 1;
            i += 2;
            continue;
        }
        // A plain position.
        const bool heldReset = pendingReset;
        pendingReset = false;
        if (IsWordChar(c)) {
            // When words are not classified, only the word's end matters, so the whole word is
            // skipped in one step.
            if (!classifyWords) {
                while (i < n && IsWordChar(text[i]))
                    ++i;
                continue;
            }
            i = ScanWord(text, i, heldReset, group, pendingReset, out);
            continue;
        }
        // A substring keyword may also start at a non-word character.
        if (m_keywords->HasSubstringSets()) {
            const UserKeywordMatcher::Match match = m_keywords->SubstringAt(text, i);
            if (match.set != 0) {
                out.SwitchTo(UserSetColor(match.set), i);
                i += match.length;
                pendingReset = true;
                continue;
            }
        }
        // The colour returns to plain only where a reset is owed. Otherwise the current colour
        // simply continues.
        if (heldReset)
            out.SwitchTo(ColorType::PlainText, i);
        ++i;
    }
    // The last run reaches the end of the line, line end included.
    out.Finish(n);
    // Outside C#, a backslash at the line end carries a line comment on to the next line. In every
    // other case the line-comment bit ends with the line, while open literals and block comments
    // are carried either way.
    if (m_language != ScanLanguage::CSharp && EndsWithBackslash(text))
        return carry;
    return carry & ~kLineComment;
}

// A word at a plain position: a language keyword, a word of the group, a
// word of a whole-word set, or plain text in which substring keywords are
// looked for. Answers the position after what it consumed (a substring
// keyword may reach past the word's end; the scan goes on after it).
size_t SourceLineScanner::ScanWord(std::u16string_view text, size_t start, bool heldReset, const KeywordGroup* group,
                                   bool& pendingReset, RunTracker& out)
{
    // The word runs from the first word character to the last adjacent one; the character at start
    // is already known to be a word character.
    size_t end = start + 1;
    while (end < text.size() && IsWordChar(text[end]))
        ++end;
    const std::u16string_view word = text.substr(start, end - start);
    std::optional<ColorType> wordColor;
    // Precedence is language keyword, then the group, then a whole-word set. A user set therefore
    // never recolours a language keyword.
    if (IsLanguageKeyword(m_language, word))
        wordColor = ColorType::Keyword;
    else if (group != nullptr && group->Matches(word))
        wordColor = group->color;
    else if (int set = m_keywords->HasWholeWordSets() ? m_keywords->WholeWordSet(word) : 0)
        wordColor = UserSetColor(set);
    if (wordColor) {
        out.SwitchTo(*wordColor, start);
        pendingReset = true;
        return end;
    }
    if (heldReset)
        out.SwitchTo(ColorType::PlainText, start);
    if (!m_keywords->HasSubstringSets())
        return end;
    // Each position in the word is tried for a substring keyword. A match may reach past end; the
    // position after it is answered and the scan continues from there.
    size_t position = start;
    while (position < end) {
        // After a substring match ends inside the word, the remaining characters go back to plain
        // text.
        if (pendingReset) {
            out.SwitchTo(ColorType::PlainText, position);
            pendingReset = false;
        }
        const UserKeywordMatcher::Match match = m_keywords->SubstringAt(text, position);
        if (match.set == 0) {
            ++position;
            continue;
        }
        out.SwitchTo(UserSetColor(match.set), position);
        position += match.length;
        pendingReset = true;
    }
    return position;
}

}  // namespace lumo
