#pragma once
// The colours of the source views as the host's settings keep them, and the
// colour types by which the views ask for a colour.

#include "source/ColorRef.h"
#include "source/KeywordText.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

enum class ColorType : int {
    Background = 0,
    PlainText = 1,
    Keyword = 2,
    Comment = 3,
    Literal = 4,
    LineNumber = 5,
    ExecutedStep = 6,
    Step = 7,
    StepMark1 = 8,
    StepMark2 = 9,
    UncheckedStep = 10,
    InactiveCode = 11,
    UserSet1 = 12,
    UserSet2 = 13,
    UserSet3 = 14,
};
inline constexpr int kColorTypeCount = 15;

// English name of a colour type ("background", "user keyword set 1", ...).
const char* ColorTypeName(int type);

// A user keyword set: its words are coloured with the set's colour, either as
// whole words or wherever they occur inside the text.
struct UserKeywordSet {
    ColorRef color = 0;
    std::string text;           // the keywords, one per line
    bool caseSensitive = false;
    bool wholeWord = true;
    std::vector<UserKeyWork> keywords;  // built from text

    // Splits the text into its keywords and clears the whole-word flag when a
    // keyword could never be matched as a whole word.
    void BuildKeywordList();
};

// An empty set with its colour: no keywords, case-insensitive, whole words.
inline UserKeywordSet DefaultKeywordSet(ColorRef color)
{
    UserKeywordSet set;
    set.color = color;
    return set;
}

inline constexpr int kUserKeywordSetCount = 3;
inline constexpr int kReservedColorWords = 16;

inline constexpr std::array<int32_t, kReservedColorWords> DefaultReservedWords()
{
    std::array<int32_t, kReservedColorWords> words{};
    words.fill(0xFFFFFF);
    return words;
}

// The colour settings record, in its member order.
struct SyntaxColorSettings {
    ColorRef executedStep = Rgb(0, 0, 176);
    ColorRef step = Rgb(176, 0, 0);
    ColorRef stepMark1 = Rgb(176, 0, 176);
    ColorRef uncheckedStep = Rgb(128, 128, 128);
    ColorRef stepMark2 = Rgb(255, 165, 0);
    ColorRef keyword = Rgb(0, 176, 176);
    ColorRef comment = Rgb(0, 176, 0);
    ColorRef literal = Rgb(128, 0, 0);
    ColorRef inactiveCode = Rgb(128, 128, 128);
    ColorRef lineNumber = Rgb(32, 128, 120);
    ColorRef text = Rgb(0, 0, 0);  // the window-text colour of the desktop
    ColorRef background = Rgb(255, 255, 255);
    std::array<int32_t, kReservedColorWords> reserved = DefaultReservedWords();
    std::array<UserKeywordSet, kUserKeywordSetCount> sets = {
        DefaultKeywordSet(Rgb(0, 128, 128)),
        DefaultKeywordSet(Rgb(128, 0, 128)),
        DefaultKeywordSet(Rgb(128, 128, 0)),
    };

    void ResetToDefaults() { *this = SyntaxColorSettings{}; }
    // The colour the settings give a type (the custom colour); 255 for a type
    // outside 0 to 14.
    ColorRef CustomColor(int type) const;
};

// Which kinds of user keyword sets take part in colouring: a set counts when
// its keyword text is not empty, as a whole-word set or a substring set.
struct KeywordSetKinds {
    bool substring = false;
    bool wholeWord = false;
};
KeywordSetKinds PresentKeywordSetKinds(const SyntaxColorSettings& settings);

}  // namespace lumo
