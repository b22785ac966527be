/*
 * Gives the colour of each colour type under the scheme's mode, and reads and writes the scheme's
 * record. Every function here goes through the settings pointer, so it must refer to live
 * settings. Read and Write must keep the same field order.
 */
#include "source/CSyntaxEdit.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"

#include <array>

namespace lumo {

namespace {

// Returned by modes 1 and 2 for a type outside their tables.
constexpr ColorRef kOutOfRangeColor = 255;

// The fixed colours of modes 1 and 2, by colour type.
constexpr std::array<ColorRef, kColorTypeCount> kMode1Colors = {
    Rgb(255, 255, 255), Rgb(0, 0, 0),       Rgb(0, 176, 176),   Rgb(0, 176, 0),     Rgb(128, 0, 0),
    Rgb(32, 128, 120),  Rgb(0, 0, 176),     Rgb(176, 0, 0),     Rgb(176, 0, 176),   Rgb(255, 165, 0),
    Rgb(128, 128, 128), Rgb(128, 128, 128), Rgb(0, 128, 128),   Rgb(128, 0, 128),   Rgb(128, 128, 0)};
// Mode 2 greys the comments and shows steps in green.
constexpr std::array<ColorRef, kColorTypeCount> kMode2Colors = {
    Rgb(255, 255, 255), Rgb(0, 0, 0),       Rgb(0, 176, 176),   Rgb(128, 128, 128), Rgb(128, 0, 0),
    Rgb(32, 128, 120),  Rgb(0, 0, 176),     Rgb(0, 176, 0),     Rgb(176, 0, 176),   Rgb(255, 165, 0),
    Rgb(128, 128, 128), Rgb(128, 128, 128), Rgb(0, 128, 128),   Rgb(128, 0, 128),   Rgb(128, 128, 0)};

bool IsColorType(int type) { return type >= 0 && type < kColorTypeCount; }

ColorRef ReadColor(ArchiveReader& ar) { return ar.ReadUInt32(); }

}  // namespace

ColorRef CSyntaxEdit::ColorOf(int type) const
{
    const SyntaxColorSettings& settings = *m_settings;
    switch (m_mode) {
    case 1:
        return IsColorType(type) ? kMode1Colors[static_cast<size_t>(type)] : kOutOfRangeColor;
    case 2:
        return IsColorType(type) ? kMode2Colors[static_cast<size_t>(type)] : kOutOfRangeColor;
    case 3:
        // Mode 3 sets apart only the background and the line numbers; every other type, keywords
        // and steps included, gets the text colour.
        if (type == static_cast<int>(ColorType::Background))
            return settings.background;
        if (type == static_cast<int>(ColorType::LineNumber))
            return settings.lineNumber;
        return settings.text;
    default:
        return settings.CustomColor(type);
    }
}

void CSyntaxEdit::Read(ArchiveReader& ar)
{
    SyntaxColorSettings& s = *m_settings;
    // The version read decides only whether the step mark 2 colour follows. A record older than
    // kStepMark2Version leaves that colour at its current value.
    const int32_t version = ar.ReadInt32();
    m_mode = ar.ReadInt32();
    // Nine colours in this fixed order, then the reserved words and the keyword sets, just as
    // Write puts them.
    for (ColorRef* color : {&s.executedStep, &s.step, &s.stepMark1, &s.keyword, &s.comment, &s.literal,
                            &s.lineNumber, &s.text, &s.background})
        *color = ReadColor(ar);
    for (int32_t& word : s.reserved)
        word = ar.ReadInt32();
    for (UserKeywordSet& set : s.sets) {
        set.color = ReadColor(ar);
        set.text = ar.ReadString();
        set.caseSensitive = ar.ReadBool();
        set.wholeWord = ar.ReadBool();
    }
    if (version >= kStepMark2Version)
        s.stepMark2 = ReadColor(ar);
    // Keyword lists are rebuilt only after all the sets are read, from the text just loaded.
    for (UserKeywordSet& set : s.sets)
        set.BuildKeywordList();
}

void CSyntaxEdit::Write(ArchiveWriter& ar) const
{
    const SyntaxColorSettings& s = *m_settings;
    // Always writes the current version, so a record written here always carries step mark 2 at
    // its end.
    ar.WriteInt32(kRecordVersion);
    ar.WriteInt32(m_mode);
    for (ColorRef color : {s.executedStep, s.step, s.stepMark1, s.keyword, s.comment, s.literal, s.lineNumber,
                           s.text, s.background})
        ar.WriteUInt32(color);
    for (int32_t word : s.reserved)
        ar.WriteInt32(word);
    for (const UserKeywordSet& set : s.sets) {
        ar.WriteUInt32(set.color);
        ar.WriteString(set.text);
        ar.WriteBool(set.caseSensitive);
        ar.WriteBool(set.wholeWord);
    }
    ar.WriteUInt32(s.stepMark2);
}

void CSyntaxEdit::ResetRunState()
{
    // All run fields return to their defaults, the current colour included, before the keyword-set
    // kinds are found anew.
    m_run = RunState{};
    const KeywordSetKinds kinds = PresentKeywordSetKinds(*m_settings);
    m_run.hasSubstringSets = kinds.substring;
    m_run.hasWholeWordSets = kinds.wholeWord;
}

}  // namespace lumo
