/*
 * Lookups over the colour settings record. ColorTypeName names a colour type, and CustomColor maps
 * a type number to the matching member of the record. BuildKeywordList splits a set's keyword
 * text, and PresentKeywordSetKinds reports which kinds of sets are active.
 */
#include "source/SyntaxColorSettings.h"

namespace lumo {

namespace {

constexpr ColorRef kOutOfRangeColor = 255;

}  // namespace

const char* ColorTypeName(int type)
{
    // The names are listed in ColorType order, so the index equals the enum value.
    static constexpr const char* kNames[kColorTypeCount] = {
        "background", "plain text", "keyword", "comment", "literal",
        "line number", "executed step", "step", "step mark 1", "step mark 2",
        "unchecked step", "inactive code", "user keyword set 1", "user keyword set 2", "user keyword set 3"};
    // Any type outside 0 to 14 is named "unknown".
    return type >= 0 && type < kColorTypeCount ? kNames[type] : "unknown";
}

void UserKeywordSet::BuildKeywordList()
{
    keywords = SplitKeywordText(text);
    // The whole-word flag is only ever cleared here, never set, so a set the user chose as
    // substring stays substring.
    if (wholeWord && !AllWholeWords(keywords))
        wholeWord = false;
}

KeywordSetKinds PresentKeywordSetKinds(const SyntaxColorSettings& settings)
{
    KeywordSetKinds kinds;
    for (const UserKeywordSet& set : settings.sets) {
        // A set with empty keyword text takes no part, whatever its flags say.
        if (set.text.empty())
            continue;
        // Each non-empty set sets the flag of its kind, so both flags can end up true.
        if (set.wholeWord)
            kinds.wholeWord = true;
        else
            kinds.substring = true;
    }
    return kinds;
}

ColorRef SyntaxColorSettings::CustomColor(int type) const
{
    // The cases cover 0 to 14, with UserSet1 to UserSet3 read from sets[0] to sets[2]. Any other
    // number falls through to 255.
    switch (static_cast<ColorType>(type)) {
    case ColorType::Background: return background;
    case ColorType::PlainText: return text;
    case ColorType::Keyword: return keyword;
    case ColorType::Comment: return comment;
    case ColorType::Literal: return literal;
    case ColorType::LineNumber: return lineNumber;
    case ColorType::ExecutedStep: return executedStep;
    case ColorType::Step: return step;
    case ColorType::StepMark1: return stepMark1;
    case ColorType::StepMark2: return stepMark2;
    case ColorType::UncheckedStep: return uncheckedStep;
    case ColorType::InactiveCode: return inactiveCode;
    case ColorType::UserSet1: return sets[0].color;
    case ColorType::UserSet2: return sets[1].color;
    case ColorType::UserSet3: return sets[2].color;
    }
    return kOutOfRangeColor;
}

}  // namespace lumo
