#pragma once
// The syntax scanner of the source views: walks one line from the state the
// line before left (open comment or literal) and gives every character its
// colour type: keywords, comments, string and character literals, the user
// keyword sets and an optional keyword group.
//
// Lines are given with their line end (LF, CR or CR LF), which the scanner
// sees like any other character: a backslash before it continues a line
// comment. All tests read the parse text, in which every pair of adjacent
// backslashes is two blanks, so an escaped backslash never escapes a quote.

#include "source/ColorRun.h"
#include "source/KeywordGroup.h"
#include "source/LanguageKeywords.h"
#include "source/UserKeywordMatcher.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

class SourceLineScanner {
public:
    SourceLineScanner(ScanLanguage language, const UserKeywordMatcher& keywords)
        : m_language(language), m_keywords(&keywords)
    {
    }

    // Scans a line that starts with the carry state (ScanCarry bits) and
    // answers the state for the next line. With runs, appends the runs of the
    // whole line (line end included); without, only the state is worked out.
    uint32_t ScanLine(std::u16string_view line, uint32_t carry, const KeywordGroup* group, ColorRuns* runs);

private:
    class RunTracker;

    std::u16string_view ParseText(std::u16string_view line);
    size_t ScanWord(std::u16string_view text, size_t start, bool heldReset, const KeywordGroup* group,
                    bool& pendingReset, RunTracker& out);

    ScanLanguage m_language;
    const UserKeywordMatcher* m_keywords;
    std::u16string m_parse;  // reused between lines
};

}  // namespace lumo
