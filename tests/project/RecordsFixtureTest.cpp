// Settings records read from bytes worked out by hand from the record tables.

#include "project/records/CRAAutoInsertSettings.h"
#include "project/records/CRANetSettings.h"
#include "project/records/CUndManager.h"
#include "RecordsTestSupport.h"
#include "support/HexFixture.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

using test::LoadHexFixture;
using test::ReadWhole;

TEST(RecordsFixture, AutoInsertSettingsReadsEveryField)
{
    // ReadWhole also checks that the fixture holds no bytes after the record.
    auto s = ReadWhole<CRAAutoInsertSettings>(LoadHexFixture("records_auto_insert.hex"));
    EXPECT_EQ(s.version, 105);
    // Each word holds its own number, so a field read from the wrong place shows up as a mismatch.
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(s.Word(n), n) << "word " << n;
    EXPECT_EQ(s.wordList, (std::vector<int32_t>{10, 11}));

    const CMXInsertMarker& marker = s.insertMarker;
    EXPECT_EQ(marker.words, (std::array<int32_t, 4>{21, 22, 23, 24}));
    ASSERT_EQ(marker.info.entries.size(), 2u) << "the entry of kind 1 is dropped";
    auto entry = marker.info.entries.begin();
    EXPECT_EQ(entry->first, "TP");
    // The TP entry's three values are compared as one CIMTPParam.
    EXPECT_EQ(std::get<CIMTPParam>(entry->second), (CIMTPParam{0x10, 7, 8}));
    ++entry;
    EXPECT_EQ(entry->first, "Var");
    const auto& var = std::get<CIMVarTPParam>(entry->second);
    EXPECT_EQ(var.param, (CIMTPParam{0x200, 9, 10}));
    EXPECT_EQ(var.text, "x");
    EXPECT_EQ(var.words1, (std::array<int32_t, 2>{0x21, 0x22}));
    EXPECT_EQ(var.words2, (std::array<int32_t, 4>{0x23, 0x24, 0x25, 0x26}));
    // Only the ends of the two blocks are checked: the first byte of one and the last byte of the
    // other.
    EXPECT_EQ(var.block128.front(), 0x5A);
    EXPECT_EQ(var.block256.back(), 0xA5);

    const CRAAnalyzePreProcess& pre = s.PreProcess();
    EXPECT_TRUE(s.InactiveCodeSwitch());
    EXPECT_TRUE(s.UsesOwnInactiveCodeSwitch());
    EXPECT_EQ(pre.text, "abc");
    // Words 2 to 14 hold 0x100 plus their number, except word 13, which reads back as 0x101 and is
    // checked on its own.
    for (int n = 2; n <= 14; ++n)
        if (n != 13) {
            EXPECT_EQ(pre.Word(n), 0x100 + n) << "pre-process word " << n;
        }
    EXPECT_EQ(pre.Word(13), 0x101);
    EXPECT_EQ(pre.textLists[0], (std::vector<std::string>{"D"}));
    // Seven predefined values; index 2 and index 6 are compared, and index 6 is named
    // "__cplusplus".
    ASSERT_EQ(pre.predefinedValues.size(), 7u);
    EXPECT_EQ(pre.predefinedValues[2], (CRAAnalyzePreProcess::PredefinedValue{199901, 0}));
    EXPECT_EQ(pre.predefinedValues[6], (CRAAnalyzePreProcess::PredefinedValue{199711, 1}));
    EXPECT_EQ(CRAAnalyzePreProcess::PredefinedName(6), "__cplusplus");

    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(s.coverage.Word(n), 0x200 + n) << "coverage word " << n;
    EXPECT_EQ(s.coverage.texts, (std::vector<std::string>{"cov"}));

    const CStepAttrMarkerSettings& attr = s.stepAttrMarkers;
    EXPECT_EQ(attr.word1, 0x301);
    EXPECT_EQ(attr.word2, 0x302);
    EXPECT_EQ(attr.word3, 0x303);
    EXPECT_EQ(attr.markers, (std::vector<CStepAttrMarkerSettings::Marker>{{1, "A", 3, 2}, {5, "", 6, 7}}));
}

TEST(RecordsFixture, NetSettingsVersion112)
{
    auto s = ReadWhole<CRANetSettings>(LoadHexFixture("records_net_settings.hex"));
    EXPECT_EQ(s.version, 112);
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(s.Word(n), n) << "word " << n;
    // Words 15 to 19 read as zero from this version 112 record.
    for (int n = 15; n <= 19; ++n)
        EXPECT_EQ(s.Word(n), 0) << "word " << n;
    EXPECT_EQ(s.blockA.front(), 0xA1);
    EXPECT_EQ(s.blockA.back(), 0xA2);
    EXPECT_EQ(s.blockB, (std::array<uint8_t, 3>{0xB1, 0xB2, 0xB3}));
    EXPECT_EQ(s.table.front(), 0xC1);
    EXPECT_EQ(s.table.back(), 0xC2);
    EXPECT_EQ(s.blockC, (std::array<uint8_t, 3>{2, 3, 4}));
    // Word 11 is read back both as a byte and as a short.
    EXPECT_EQ(s.word11Byte, 0x0C);
    EXPECT_EQ(s.word11Short, 0x0E0D);
    EXPECT_EQ(s.valueA, 0x1234);
    EXPECT_EQ(s.valueB, 63) << "31 from a record older than 115 reads as 63";
    EXPECT_EQ(s.modelText, "MX70");
}

TEST(RecordsFixture, SourceAnalysisDatabase)
{
    auto und = ReadWhole<CUndManager>(LoadHexFixture("records_source_analysis_db.hex"));
    EXPECT_EQ(und.version, 102);
    EXPECT_EQ(und.databaseText, "db");
    ASSERT_EQ(und.entries.size(), 1u);
    const CUndManager::Entry& entry = *und.entries[0];
    EXPECT_EQ(entry.texts, (std::vector<std::string>{"a"}));
    EXPECT_EQ(entry.pairs, (std::vector<std::pair<std::string, std::string>>{{"k", "v"}}));
    EXPECT_EQ(entry.encoding, (CEncoding{1, 2, 3, 4}));
    EXPECT_EQ(entry.word, 42);
    ASSERT_EQ(entry.groups.size(), 1u);
    EXPECT_EQ(entry.groups[0]->name, "g");
    // FindItem searches the items of the entry's groups; the item it finds points back to its
    // owning group, and an unknown name gives null.
    const CUndManager::Item* bar = und.FindItem("bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->word, 6);
    EXPECT_EQ(bar->owner, entry.groups[0].get());
    EXPECT_EQ(und.FindItem("baz"), nullptr);
}

}  // namespace
}  // namespace lumo
