#pragma once
// Helpers of the colouring tests: a line's runs shown as text, one letter per
// colour type with the characters it covers ("K{int}P{ x;}"), and a whole
// text coloured line by line.

#include "platform/Utf.h"
#include "source/CSyntaxEdit.h"
#include "source/SourceColorizer.h"
#include "source/SourceText.h"

#include <string>
#include <vector>

namespace lumo::test {

// B background, P plain, K keyword, C comment, L literal, N line number,
// E executed step, S step, M mark 1, X mark 2, U unchecked, I inactive,
// 1 to 3 the user keyword sets.
inline char ColorLetter(ColorType type)
{
    static constexpr char kLetters[] = "BPKCLNESMXUI123";
    const int index = static_cast<int>(type);
    return index >= 0 && index < kColorTypeCount ? kLetters[index] : '?';
}

// The runs as text; a gap or overlap between runs, or runs that do not cover
// the line, show as "<gap>" or "<short>".
inline std::string ShowRuns(std::u16string_view line, const ColorRuns& runs)
{
    std::string shown;
    uint32_t next = 0;
    for (const ColorRun& run : runs) {
        if (run.start != next || run.length == 0)
            shown += "<gap>";
        shown += ColorLetter(run.type);
        shown += "{" + Utf16ToUtf8(line.substr(run.start, run.length)) + "}";
        next = run.start + run.length;
    }
    if (next != line.size())
        shown += "<short>";
    return shown;
}

// Colours a UTF-8 text ("\n" between lines) and shows every line.
inline std::vector<std::string> ColorText(const std::string& text, const SourceColorInput& input,
                                          const CSyntaxEdit& scheme)
{
    const SourceText source(Utf8ToUtf16(text));
    SourceColorizer colorizer(source, scheme, input);
    colorizer.Prepare();
    std::vector<std::string> lines;
    colorizer.ColorLines(0, source.LineCount(), [&](int64_t line, const ColorRuns& runs) {
        lines.push_back(ShowRuns(source.LineContent(line), runs));
    });
    return lines;
}

inline SourceColorInput LanguageInput(SourceLanguageKind kind)
{
    SourceColorInput input;
    input.languageKind = kind;
    return input;
}

}  // namespace lumo::test
