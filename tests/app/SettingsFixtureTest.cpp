// The hand-built host settings file of version 162 (tests/data), whose bytes
// were worked out from the host's file layout, read to known values.

#include "SettingsTestSupport.h"
#include "app/CRAEnvData.h"
#include "app/HostSettingsFile.h"
#include "platform/ArchiveReader.h"
#include "support/HexFixture.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(SettingsFixture, HostFileOfVersion162ReadsToKnownValues)
{
    // The settings root stays scoped for the whole test, so the import setting checked near the
    // end keeps its default.
    test::ScopedSettingsRoot root;
    // The reader works over the bytes of the hex fixture. The second argument gives the archive a
    // name.
    ArchiveReader ar(test::LoadHexFixture("host_settings_v162.hex"), "host_settings_v162");
    CRAEnvData env;
    HostSettingsRead read = ReadHostSettings(ar, env);
    ASSERT_EQ(read.outcome, HostSettingsOutcome::Complete) << read.error;
    // AtEnd after a complete read means every byte of the fixture was consumed, with no field left
    // unread.
    EXPECT_TRUE(ar.AtEnd());

    EXPECT_EQ(env.SettingsVersion(), 162);
    EXPECT_EQ(env.RomPath(), CRAEnvData::DefaultRomPath());  // "D:\r.rom" is not taken
    EXPECT_EQ(env.ColumnWidthTable(1), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(env.ColumnWidthTable(3), (std::vector<int32_t>{30}));
    EXPECT_EQ(env.TabSize(), 8);
    EXPECT_EQ(env.LineNumbers(), 1);
    EXPECT_EQ(env.HostWord(7), 7);
    EXPECT_EQ(env.HostWord(8), 1);

    const CRepoExpCSVSetting& first = env.ExportSetting(0);
    // Only the first export setting carries a column. Settings 2 to 13 come through empty, while
    // setting 14 is stored later in the file.
    EXPECT_EQ(first.exportWords, (std::array<int32_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(first.exportWord6, 6);
    ASSERT_EQ(first.Columns().size(), 1u);
    EXPECT_EQ(first.Columns()[0]->kind, 0);
    EXPECT_EQ(first.Columns()[0]->title, "No");
    EXPECT_TRUE(first.Columns()[0]->visible);
    for (int i = 1; i < 13; ++i)
        EXPECT_TRUE(env.ExportSetting(i).Columns().empty()) << "export setting " << i + 1;

    const CSyntaxEdit& scheme = env.ColorScheme();
    EXPECT_EQ(scheme.Mode(), 0);
    EXPECT_EQ(scheme.ColorOf(ColorType::ExecutedStep), 0x0000FFu);
    EXPECT_EQ(scheme.ColorOf(ColorType::Step), 0x00FF00u);
    EXPECT_EQ(scheme.ColorOf(ColorType::StepMark1), 0xFF0000u);
    EXPECT_EQ(scheme.ColorOf(ColorType::Keyword), 0x111111u);
    EXPECT_EQ(scheme.ColorOf(ColorType::Comment), 0x222222u);
    EXPECT_EQ(scheme.ColorOf(ColorType::Literal), 0x333333u);
    EXPECT_EQ(scheme.ColorOf(ColorType::LineNumber), 0x444444u);
    EXPECT_EQ(scheme.ColorOf(ColorType::PlainText), 0x555555u);
    EXPECT_EQ(scheme.ColorOf(ColorType::Background), 0x666666u);
    EXPECT_EQ(scheme.ColorOf(ColorType::StepMark2), 0x777777u);
    EXPECT_EQ(scheme.ColorOf(ColorType::UncheckedStep), Rgb(128, 128, 128));  // not stored
    EXPECT_EQ(scheme.ColorOf(ColorType::UserSet1), 0x0A0B0Cu);
    const SyntaxColorSettings& colors = env.ColorSettings();
    // The reserved block is read through to its last entry, which stays zero.
    EXPECT_EQ(colors.reserved[15], 0);
    EXPECT_EQ(colors.sets[0].keywords, (std::vector<UserKeyWork>{{"ab", 2}, {"cd", 2}}));
    EXPECT_TRUE(colors.sets[0].caseSensitive);
    EXPECT_TRUE(colors.sets[0].wholeWord);
    EXPECT_EQ(colors.sets[1].keywords, (std::vector<UserKeyWork>{{"x y", 3}}));
    EXPECT_FALSE(colors.sets[1].wholeWord);
    EXPECT_TRUE(colors.sets[2].keywords.empty());

    EXPECT_EQ(env.FontSizeIndex(), 20);
    EXPECT_EQ(env.FontPoints(), 16);
    // The fixture stores exactly 30 columns, the only count taken as the file's own. Column i has
    // kind i and width 0x20 + i, so column 5 has width 0x25, which is 37. Only column 1 is hidden,
    // and every title id is the same.
    ASSERT_EQ(env.RecordListColumns().size(), 30u);
    for (int32_t i = 0; i < 30; ++i) {
        const RecordListColumn& column = env.RecordListColumns()[static_cast<size_t>(i)];
        EXPECT_EQ(column.kind, i);
        EXPECT_EQ(column.width, 0x20 + i);
        EXPECT_EQ(column.visible, i != 1);
        EXPECT_EQ(column.titleId, 21390);
    }
    // Host switches, words, the font and the triples are checked in the order they appear in the
    // file.
    EXPECT_TRUE(env.HostSwitch(1));
    EXPECT_EQ(env.HostWord(12), 12);
    EXPECT_EQ(env.HostWord(13), 0);
    EXPECT_EQ(env.HostWord(15), 15);
    EXPECT_EQ(env.FontFace(), "Mono");
    EXPECT_EQ(env.CharacterSet(), 1);
    EXPECT_EQ(env.HostWord(19), 19);
    // Each triple is two integers around a floating-point value. Entries 0 and 3 are checked with
    // different signs in the middle.
    EXPECT_EQ(env.HostTripleAt(0), (HostTriple{0x21, 1.0, 0x22}));
    EXPECT_EQ(env.HostTripleAt(3), (HostTriple{0x27, -1.0, 0x28}));
    EXPECT_FALSE(env.HostSwitch(2));
    EXPECT_EQ(env.HostWord(21), 21);

    const CRAColSetting& sets = env.ColumnSets();
    // Sets 0, 2 and 4 are checked. Sets 2 and 4 equal the built-in defaults for their index.
    EXPECT_EQ(sets.RecordVersion(), 90);
    ASSERT_EQ(sets.Set(0).columns.size(), 1u);
    EXPECT_EQ(sets.Set(0).columns[0].kind, 1);
    EXPECT_EQ(sets.Set(0).columns[0].title, "S");
    EXPECT_EQ(sets.Set(0).columns[0].width, 80);
    EXPECT_EQ(sets.Set(2), CRAColSetting::DefaultSet(2));
    EXPECT_EQ(sets.Set(4), CRAColSetting::DefaultSet(4));

    EXPECT_EQ(env.HostWord(23), 23);
    // The stored word goes through the same range rule as in HostWordsAreAdjustedAsTheHostDoes,
    // which gives 10000000.
    EXPECT_EQ(env.HostWord(24), 10000000);
    EXPECT_EQ(env.HostWord(27), 27);
    const CMXTPOnOffExportSetting& onOff = env.OnOffExportSetting();
    EXPECT_EQ(onOff.words, (std::array<int32_t, 3>{7, 8, 9}));
    EXPECT_EQ(onOff.encoding.first, 932);
    EXPECT_EQ(onOff.encoding.second, 1);
    EXPECT_EQ(onOff.separator, ",");
    EXPECT_EQ(env.ImportSetting(), CImpRepoSetting{});
    EXPECT_EQ(env.HostWord(31), 31);
    // A stored value of 0 switches the core table off, although a new CRAEnvData defaults to 1.
    EXPECT_EQ(env.UseCoreTableSetting(), 0);
    EXPECT_FALSE(env.UseCoreTable());
    EXPECT_EQ(env.Locale(), 0x0411);
    EXPECT_EQ(env.HostWord(33), 33);
    // The fourteenth export setting comes after the core table and locale fields. Its single
    // column is hidden.
    ASSERT_EQ(env.ExportSetting(13).Columns().size(), 1u);
    EXPECT_EQ(env.ExportSetting(13).Columns()[0]->kind, 99);
    EXPECT_EQ(env.ExportSetting(13).Columns()[0]->title, "Q");
    EXPECT_FALSE(env.ExportSetting(13).Columns()[0]->visible);
    EXPECT_TRUE(env.ExportSetting(14).Columns().empty());
    // A stored analyzer value of 1 switches the analyzer option on.
    EXPECT_EQ(env.AnalyzerSetting(), 1);
    EXPECT_TRUE(env.AnalyzerOption());
    EXPECT_TRUE(env.HostSwitch(3));
}

}  // namespace
}  // namespace lumo
