// The export setting record and the column items of the host's lists.

#include "filter/CRepoExpCSVSetting.h"
#include "mxgen/HostSettingsWriter.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

// Five words, word six set to 16, and three columns, the last with kind -1 and an empty title.
mxgen::ExportSettingOptions SampleOptions()
{
    mxgen::ExportSettingOptions options;
    options.words = {11, 12, 13, 14, 15};
    options.word6 = 16;
    options.columns = {{3, "Step", true}, {77, "Kern", false}, {-1, "", true}};
    return options;
}

TEST(ExportSetting, WordSixIsStoredFromSettingsVersion117)
{
    // The versions sit on both sides of 117. Versions 100 and 116 neither write nor read word six,
    // so it reads as 0, while 117 and 162 read back 16.
    for (int32_t version : {100, 116, 117, 162}) {
        SCOPED_TRACE(version);
        ArchiveWriter writer;
        mxgen::WriteExportSettingRecord(writer, SampleOptions(), version);
        ArchiveReader ar(writer.Bytes(), "export");
        CRepoExpCSVSetting setting(ExportTemplate::B);
        setting.SetSettingsVersion(version);
        setting.Read(ar);
        // AtEnd shows that the reader consumed exactly the bytes written for that version.
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(setting.exportWords, (std::array<int32_t, 5>{11, 12, 13, 14, 15}));
        EXPECT_EQ(setting.exportWord6, version > 116 ? 16 : 0);
        ASSERT_EQ(setting.Columns().size(), 3u);
        EXPECT_EQ(setting.Columns()[1]->kind, 77);
        EXPECT_EQ(setting.Columns()[1]->title, "Kern");
        EXPECT_FALSE(setting.Columns()[1]->visible);
        EXPECT_EQ(setting.Columns()[2]->kind, -1);
    }
}

TEST(ExportSetting, WritingAlwaysStoresWordSixAndReadsBack)
{
    CRepoExpCSVSetting setting(ExportTemplate::H);
    setting.exportWords = {1, 2, 3, 4, 5};
    setting.exportWord6 = 6;
    ArchiveWriter writer;
    setting.Write(writer);
    // words 1 to 5, then word 6, then the column count
    const std::vector<uint8_t>& bytes = writer.Bytes();
    // Each word takes four bytes with its low byte first. The five words fill bytes 0 to 19, word
    // six starts at byte 20, and the column count starts at 24.
    ASSERT_GE(bytes.size(), 28u);
    EXPECT_EQ(bytes[20], 6);
    EXPECT_EQ(bytes[24], 5);  // template H has five columns
    ArchiveReader ar(writer.Bytes(), "export");
    // The copy starts from template A, but Read replaces its columns with the five written from
    // template H.
    CRepoExpCSVSetting copy(ExportTemplate::A);
    copy.SetSettingsVersion(117);
    copy.Read(ar);
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(copy.exportWord6, 6);
    ASSERT_EQ(copy.Columns().size(), setting.Columns().size());
    for (size_t i = 0; i < copy.Columns().size(); ++i)
        EXPECT_TRUE(copy.Columns()[i]->SameItem(*setting.Columns()[i]));
}

TEST(ExportSetting, ReadingReplacesTheColumnsEvenWhenItBreaksOff)
{
    ArchiveWriter writer;
    mxgen::WriteExportSettingRecord(writer, SampleOptions(), 162);
    const std::vector<uint8_t>& full = writer.Bytes();
    // Every prefix shorter than the whole record must throw. Fewer than three columns after the
    // throw shows that a broken-off read never ends with the full sample set.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        ArchiveReader ar(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<ptrdiff_t>(cut)), "cut");
        CRepoExpCSVSetting setting(ExportTemplate::A);
        setting.SetSettingsVersion(162);
        EXPECT_THROW(setting.Read(ar), ArchiveException) << "cut at " << cut;
        EXPECT_LT(setting.Columns().size(), 3u) << "cut at " << cut;
    }
}

TEST(ExportSetting, ResetToTemplateKeepsTheWordsAndCopiesAreDeep)
{
    CRepoExpCSVSetting setting(ExportTemplate::N);
    ASSERT_EQ(setting.Columns().size(), 4u);
    EXPECT_EQ(setting.Columns()[2]->kind, 101);
    setting.exportWords[0] = 9;
    setting.ClearColumns();
    setting.AppendColumn(CRepoColItem(5, "x", false));
    CRepoExpCSVSetting copy = setting;
    // The reset brings back template N's four columns but leaves exportWords untouched.
    setting.ResetToTemplate();
    EXPECT_EQ(setting.exportWords[0], 9);
    EXPECT_EQ(setting.Columns().size(), 4u);
    // The copy made before the reset still holds its own single column, so copying does not share
    // column items.
    ASSERT_EQ(copy.Columns().size(), 1u);
    EXPECT_EQ(copy.Columns()[0]->title, "x");
}

TEST(ExportSetting, ColumnItemRecordsRoundTrip)
{
    CRepoWndColorCol color(31, "A-Ch1", true);
    color.width = 50;
    color.valueFormat = 1;
    color.valueSubFormat = 2;
    color.layoutWord4 = 2;
    color.titleId = 21354;
    color.textColor = 0x00C864;
    // The non-ASCII match text checks that text survives the round trip unchanged.
    color.matchText = "überall";
    ArchiveWriter writer;
    color.Write(writer);
    ArchiveReader ar(writer.Bytes(), "colour column");
    CRepoWndColorCol back;
    back.Read(ar);
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(back, color);

    // A default-built colour column has no kind, is hidden, and uses value format 2, no title id
    // and a white background.
    CRepoWndColorCol fresh;
    EXPECT_EQ(fresh.kind, -1);
    EXPECT_FALSE(fresh.visible);
    EXPECT_EQ(fresh.valueFormat, 2);
    EXPECT_EQ(fresh.titleId, -1);
    EXPECT_EQ(fresh.backColor, 0xFFFFFF);
}

}  // namespace
}  // namespace lumo
