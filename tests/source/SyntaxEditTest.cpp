// The colour scheme of the source views: colour lookup by scheme mode, its
// record in the host's settings file, the user keyword sets, word characters
// and the font size table.

#include "mxgen/HostSettingsWriter.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "source/CSyntaxEdit.h"
#include "source/FontSizes.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

// Custom colours that differ from every fixed one.
SyntaxColorSettings CustomColors()
{
    // Each colour gets its own repeated byte, so any looked-up value shows which field it came
    // from. The order of these assignments is not the order of the type indices.
    SyntaxColorSettings s;
    s.executedStep = 0x010101;
    s.step = 0x020202;
    s.stepMark1 = 0x030303;
    s.uncheckedStep = 0x040404;
    s.stepMark2 = 0x050505;
    s.keyword = 0x060606;
    s.comment = 0x070707;
    s.literal = 0x080808;
    s.inactiveCode = 0x090909;
    s.lineNumber = 0x0A0A0A;
    s.text = 0x0B0B0B;
    s.background = 0x0C0C0C;
    s.sets[0].color = 0x0D0D0D;
    s.sets[1].color = 0x0E0E0E;
    s.sets[2].color = 0x0F0F0F;
    return s;
}

// Modes 1 and 2 give fixed colours whatever the settings hold. Mode 3 uses only background (type
// 0), line number (type 5) and text for everything else. Any other mode, 0, 4 or -1 alike, takes
// custom colours by type: 0 background, 1 text, 2 keyword, 3 comment, 4 literal, 5 line number, 6
// executed step, 7 step, 8 and 9 the step marks, 10 unchecked step, 11 inactive code, and 12 to 14
// the sets. Type 15 or a negative type gives 255 outside mode 3.
TEST(SyntaxEditColors, LookupByModeAndType)
{
    SyntaxColorSettings settings = CustomColors();
    CSyntaxEdit scheme(settings);
    struct Case {
        int mode;
        int type;
        ColorRef expected;
    } const cases[] = {
        {1, 0, Rgb(255, 255, 255)}, {1, 1, Rgb(0, 0, 0)},       {1, 3, Rgb(0, 176, 0)},   {1, 7, Rgb(176, 0, 0)},
        {1, 9, Rgb(255, 165, 0)},   {1, 12, Rgb(0, 128, 128)},  {1, 14, Rgb(128, 128, 0)}, {1, 15, 255},
        {1, -1, 255},               {2, 3, Rgb(128, 128, 128)}, {2, 7, Rgb(0, 176, 0)},   {2, 6, Rgb(0, 0, 176)},
        {2, 5, Rgb(32, 128, 120)},  {2, 15, 255},
        // mode 3: background, line numbers, and the text colour for all else
        {3, 0, 0x0C0C0C},           {3, 5, 0x0A0A0A},           {3, 2, 0x0B0B0B},         {3, 6, 0x0B0B0B},
        {3, 15, 0x0B0B0B},          {3, -3, 0x0B0B0B},
        // any other mode: the custom colours
        {0, 0, 0x0C0C0C},           {0, 1, 0x0B0B0B},           {0, 2, 0x060606},         {0, 3, 0x070707},
        {0, 4, 0x080808},           {0, 5, 0x0A0A0A},           {0, 6, 0x010101},         {0, 7, 0x020202},
        {0, 8, 0x030303},           {0, 9, 0x050505},           {0, 10, 0x040404},        {0, 11, 0x090909},
        {0, 12, 0x0D0D0D},          {0, 13, 0x0E0E0E},          {0, 14, 0x0F0F0F},        {0, 15, 255},
        {4, 2, 0x060606},           {-1, 11, 0x090909},
    };
    for (const Case& c : cases) {
        // The mode is state of the scheme, so it is set again before every lookup.
        scheme.SetMode(c.mode);
        EXPECT_EQ(scheme.ColorOf(c.type), c.expected) << "mode " << c.mode << " type " << c.type;
    }
}

// With default settings the scheme starts in mode 1, and for every type the mode-0 colour equals
// the mode-1 colour, so switching to custom colours changes nothing until one is edited.
TEST(SyntaxEditColors, DefaultCustomColoursAreTheModeOneColoursWithBlackText)
{
    SyntaxColorSettings settings;
    CSyntaxEdit scheme(settings);
    EXPECT_EQ(scheme.Mode(), 1);
    for (int type = 0; type < kColorTypeCount; ++type) {
        scheme.SetMode(1);
        const ColorRef fixed = scheme.ColorOf(type);
        scheme.SetMode(0);
        EXPECT_EQ(scheme.ColorOf(type), fixed) << "type " << type;
    }
    EXPECT_EQ(settings.reserved[0], 0xFFFFFF);
    EXPECT_TRUE(settings.sets[0].wholeWord);
    EXPECT_FALSE(settings.sets[0].caseSensitive);
}

// The record is written in mode 4 and read into fresh settings. Unchecked step and inactive code
// colours are not stored and come back as defaults. Reading rebuilds the keyword lists, which is
// where set 1 loses wholeWord to the plus sign.
TEST(SyntaxEditRecord, RoundTripKeepsEveryStoredField)
{
    SyntaxColorSettings settings = CustomColors();
    settings.reserved[3] = 42;
    settings.sets[0].text = "alpha\r\nbeta";
    settings.sets[0].caseSensitive = true;
    settings.sets[1].text = "a+b";
    settings.sets[2].text = "日本";
    settings.sets[2].wholeWord = false;
    CSyntaxEdit scheme(settings);
    scheme.SetMode(4);
    ArchiveWriter writer;
    scheme.Write(writer);

    SyntaxColorSettings readSettings;
    CSyntaxEdit read(readSettings);
    ArchiveReader ar(writer.Bytes(), "scheme");
    read.Read(ar);
    // AtEnd shows the reader consumed exactly the whole record.
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(read.Mode(), 4);
    for (int type = 0; type < kColorTypeCount; ++type) {
        const bool stored = type != static_cast<int>(ColorType::UncheckedStep) &&
                            type != static_cast<int>(ColorType::InactiveCode);
        const ColorRef expected = stored ? settings.CustomColor(type) : SyntaxColorSettings{}.CustomColor(type);
        EXPECT_EQ(readSettings.CustomColor(type), expected) << "type " << type;
    }
    EXPECT_EQ(readSettings.reserved[3], 42);
    EXPECT_EQ(readSettings.sets[0].keywords, (std::vector<UserKeyWork>{{"alpha", 5}, {"beta", 4}}));
    EXPECT_TRUE(readSettings.sets[0].caseSensitive);
    EXPECT_TRUE(readSettings.sets[0].wholeWord);
    EXPECT_FALSE(readSettings.sets[1].wholeWord);  // "+" is no word character
    EXPECT_EQ(readSettings.sets[2].text, "日本");
    EXPECT_EQ(readSettings.sets[2].keywords.size(), 1u);
}

TEST(SyntaxEditRecord, StepMarkTwoIsStoredFromVersion102)
{
    // A version 101 record has no second step mark, so reading leaves the value already in the
    // settings untouched. From 102 onward the written 0x123456 replaces it. The options put the
    // executed step at colour index 0 and the background at index 8.
    for (int32_t version : {101, 102}) {
        SCOPED_TRACE(version);
        mxgen::SyntaxEditOptions options;
        options.recordVersion = version;
        options.mode = 3;
        options.stepMark2 = 0x123456;
        ArchiveWriter writer;
        mxgen::WriteSyntaxEditRecord(writer, options);
        SyntaxColorSettings settings;
        settings.stepMark2 = 0xABCDEF;
        CSyntaxEdit scheme(settings);
        ArchiveReader ar(writer.Bytes(), "scheme");
        scheme.Read(ar);
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(scheme.Mode(), 3);
        EXPECT_EQ(settings.stepMark2, version >= 102 ? 0x123456u : 0xABCDEFu);
        EXPECT_EQ(settings.executedStep, options.colors[0]);
        EXPECT_EQ(settings.background, options.colors[8]);
    }
}

TEST(SyntaxEditRecord, EveryCutIsACleanError)
{
    mxgen::SyntaxEditOptions options;
    options.sets[1].text = "one\ntwo";
    ArchiveWriter writer;
    mxgen::WriteSyntaxEditRecord(writer, options);
    const std::vector<uint8_t>& full = writer.Bytes();
    // Every proper prefix, from zero bytes up to one byte short, must make Read throw
    // ArchiveException. The second set has text, so some cuts fall inside keyword text.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SyntaxColorSettings settings;
        CSyntaxEdit scheme(settings);
        ArchiveReader ar(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<ptrdiff_t>(cut)), "cut");
        EXPECT_THROW(scheme.Read(ar), ArchiveException) << "cut at " << cut;
    }
}

// CR and LF each end a keyword, so CR LF and blank lines yield no empty words. Spaces and tabs
// stay inside a keyword, and each length is the word's byte count.
TEST(SyntaxEditKeywords, TextIsCutAtEveryLineEnd)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
    } const cases[] = {
        {"", {}},
        {"\r\n", {}},
        {"one", {"one"}},
        {"one\r\ntwo", {"one", "two"}},
        {"\n\none\r\r two \n", {"one", " two "}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"x\ty", {"x\ty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<UserKeyWork> keywords = SplitKeywordText(c.text);
        ASSERT_EQ(keywords.size(), c.words.size());
        for (size_t i = 0; i < keywords.size(); ++i) {
            EXPECT_EQ(keywords[i].word, c.words[i]);
            EXPECT_EQ(keywords[i].length, c.words[i].size());
        }
    }
}

// BuildKeywordList only ever turns wholeWord off. It does so when any keyword holds a non-word
// character, a byte above 127 included, and leaves it unchanged for empty text.
TEST(SyntaxEditKeywords, WholeWordMatchingNeedsWordCharactersOnly)
{
    struct Case {
        const char* text;
        bool wholeWordBefore;
        bool wholeWordAfter;
    } const cases[] = {
        {"abc\n#if\n_x9\nZ", true, true},
        {"", true, true},
        {"two words", true, false},
        {"a-b", true, false},
        {"caf\xC3\xA9", true, false},  // a character above 127
        {"ok\n@", true, false},
        {"abc", false, false},  // never switched on by the rule
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UserKeywordSet set;
        set.text = c.text;
        set.wholeWord = c.wholeWordBefore;
        set.BuildKeywordList();
        EXPECT_EQ(set.wholeWord, c.wholeWordAfter);
    }
}

TEST(SyntaxEditKeywords, WordCharacters)
{
    // Word characters are ASCII letters, digits, the underscore and '#'. The neighbours of each
    // range and every non-ASCII code point are not word characters.
    for (char32_t c : {U'#', U'0', U'9', U'A', U'Z', U'a', U'z', U'_'})
        EXPECT_TRUE(IsWordChar(c)) << static_cast<uint32_t>(c);
    for (char32_t c : {U' ', U'-', U'$', U'@', U'[', U'`', U'{', U'/', U':', U'\u00E9', U'\u65E5'})
        EXPECT_FALSE(IsWordChar(c)) << static_cast<uint32_t>(c);
}

// ResetRunState sets the current colour back to 1 and clears the pending reset. It then sets both
// flags from the settings as they stand at the call, counting a set only when its text is
// non-empty.
TEST(SyntaxEditKeywords, RunStateKnowsWhichKindsOfSetsArePresent)
{
    SyntaxColorSettings settings;
    CSyntaxEdit scheme(settings);
    scheme.Run().currentColor = 7;
    scheme.Run().pendingReset = true;
    scheme.ResetRunState();
    EXPECT_FALSE(scheme.Run().hasSubstringSets);
    EXPECT_FALSE(scheme.Run().hasWholeWordSets);
    EXPECT_FALSE(scheme.Run().pendingReset);
    EXPECT_EQ(scheme.Run().currentColor, 1);

    settings.sets[1].text = "word";
    settings.sets[2].wholeWord = false;  // empty text: does not count
    scheme.ResetRunState();
    EXPECT_TRUE(scheme.Run().hasWholeWordSets);
    EXPECT_FALSE(scheme.Run().hasSubstringSets);
    settings.sets[2].text = "sub";
    scheme.ResetRunState();
    EXPECT_TRUE(scheme.Run().hasSubstringSets);
}

TEST(SyntaxEditFont, PointsByIndex)
{
    // Negative indices give 0, indices 0 to 16 read a table, and any index past 16 gives 16, the
    // same as index 7.
    const std::pair<int, int> cases[] = {{-5, 0}, {-1, 0}, {0, 6},  {1, 8},  {3, 10},  {7, 16},
                                         {14, 36}, {15, 48}, {16, 72}, {17, 16}, {20, 16}, {1000, 16}};
    for (auto [index, points] : cases)
        EXPECT_EQ(FontPointsForIndex(index), points) << "index " << index;
}

}  // namespace
}  // namespace lumo
