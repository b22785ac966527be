// The records inside the host's settings: the stored export settings and
// their version gates, the column sets, the on/off export setting, the
// import setting file, the extension's own record and the default columns.

#include "SettingsTestSupport.h"
#include "app/CRAEnvDataEx.h"
#include "app/HostSettingsFile.h"
#include "mxgen/HostSettingsWriter.h"
#include "mxgen/LumoSettingsWriter.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "platform/ResourceTexts.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lumo {
namespace {

// Export setting i + 1 carries one column of kind 1000 + i, so a setting
// taken from the file is told from its template.
std::vector<mxgen::ExportSettingOptions> MarkedExportSettings()
{
    // Thirteen settings, one per stored export setting; words 1 to 5 and word6 = 6 are alike in
    // all of them and only the column kind differs, so setting 4 (i = 3) carries kind 1003, the
    // value the test below expects when that setting is taken from the file.
    std::vector<mxgen::ExportSettingOptions> settings(13);
    for (size_t i = 0; i < settings.size(); ++i) {
        settings[i].words = {1, 2, 3, 4, 5};
        settings[i].word6 = 6;
        settings[i].columns = {{static_cast<int32_t>(1000 + i), "file", true}};
    }
    return settings;
}

// Each case writes all 13 marked settings at one version and reads them at the same version; the
// mask names the settings that version's record holds. At 124 the mask "1101100000000" takes
// settings 1, 2, 4 and 5 from the file and leaves 3 and 6 to 13 at their templates; setting 13 is
// read only from 156 on.
TEST(SettingsExportGates, EachVersionStoresAndTakesItsExportSettings)
{
    // The template of each of the 13 settings in order; settings 12 and 13 both use template L, so
    // either one, left unread, is compared with the columns of L.
    const ExportTemplate templates[13] = {ExportTemplate::A, ExportTemplate::B, ExportTemplate::C, ExportTemplate::D,
                                          ExportTemplate::E, ExportTemplate::F, ExportTemplate::G, ExportTemplate::H,
                                          ExportTemplate::I, ExportTemplate::J, ExportTemplate::K, ExportTemplate::L,
                                          ExportTemplate::L};
    struct Case {
        int32_t version;
        const char* fromFile;  // '1': setting i + 1 is taken from the file, '0': at its template
    } const cases[] = {
        {116, "1101000000000"}, {123, "1101000000000"}, {124, "1101100000000"}, {131, "1101100000000"},
        {132, "1101100000000"}, {136, "1101101000000"}, {137, "1111111000000"}, {144, "1111111100000"},
        {150, "1111111110000"}, {155, "1111111110000"}, {156, "1111111111111"}, {162, "1111111111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ArchiveWriter writer;
        // Writer and reader get the same version, so the writer picks the records that go into the
        // bytes and the reader must consume exactly those; AtEnd fails if the read skips a record
        // of that version.
        mxgen::WriteStoredExportSettings(writer, MarkedExportSettings(), c.version);
        ArchiveReader ar(writer.Bytes(), "export settings");
        CRAEnvData env;
        env.ReadStoredExportSettings(ar, c.version);
        EXPECT_TRUE(ar.AtEnd()) << "records of the version left unread";
        for (int i = 0; i < 13; ++i) {
            const CRepoExpCSVSetting& setting = env.ExportSetting(i);
            // Every setting is expected to carry the version given to the read, whether it was
            // taken from the file or left at its template.
            EXPECT_EQ(setting.SettingsVersion(), c.version);
            if (c.fromFile[i] == '1') {
                ASSERT_EQ(setting.Columns().size(), 1u) << "setting " << i + 1;
                EXPECT_EQ(setting.Columns()[0]->kind, 1000 + i);
            } else {
                // A setting missing from the record keeps its template: the same column count and
                // the same first column kind as ExportTemplateColumns of its template.
                EXPECT_EQ(setting.Columns().size(), ExportTemplateColumns(templates[i]).size()) << "setting " << i + 1;
                EXPECT_EQ(setting.Columns()[0]->kind, ExportTemplateColumns(templates[i])[0].kind);
            }
        }
        // word6 of setting 1 is expected only above 116: at 116 it reads 0 although that setting's
        // columns come from the file, and from 123 on it reads the 6 written by
        // MarkedExportSettings.
        EXPECT_EQ(env.ExportSetting(0).exportWord6, c.version > 116 ? 6 : 0);
    }
}

// Fourteen sets are written at each record version, and ColumnSetFirstRecordVersion(i) is the
// first record version that stores set i, so the versions 90 to 103 step across those gates.
TEST(SettingsColumnSets, TheRecordVersionDecidesWhichSetsAreStored)
{
    for (int32_t recordVersion : {90, 91, 99, 100, 101, 102, 103}) {
        SCOPED_TRACE(recordVersion);
        mxgen::ColumnSettingOptions options;
        options.recordVersion = recordVersion;
        for (int i = 0; i < 14; ++i)
            options.sets.push_back({mxgen::ColumnSetCurrentVersion(i), {{i, "c", true, {40 + i, 1, 2, 3}}}});
        // Set 2 gets version 55 instead of its current version; even where the record version
        // stores it, the reader is expected to hand back DefaultSet(1).
        options.sets[1].version = 55;  // a set of another version takes its default
        ArchiveWriter writer;
        mxgen::WriteColumnSettingRecord(writer, options);
        ArchiveReader ar(writer.Bytes(), "column sets");
        CRAColSetting sets;
        sets.Read(ar);
        EXPECT_TRUE(ar.AtEnd());
        for (int i = 0; i < 14; ++i) {
            // The same gate the writer uses; a set that is not stored, or that has a foreign
            // version, must equal its default.
            const bool stored = recordVersion >= mxgen::ColumnSetFirstRecordVersion(i);
            if (!stored || i == 1) {
                EXPECT_EQ(sets.Set(i), CRAColSetting::DefaultSet(i)) << "set " << i + 1;
                continue;
            }
            // A stored set keeps its one column: kind i, width 40 + i and layoutWord4 3 from {40 +
            // i, 1, 2, 3}, so set 5 (i = 4) reads kind 4 and width 44.
            ASSERT_EQ(sets.Set(i).columns.size(), 1u) << "set " << i + 1;
            EXPECT_EQ(sets.Set(i).columns[0].kind, i);
            EXPECT_EQ(sets.Set(i).columns[0].width, 40 + i);
            EXPECT_EQ(sets.Set(i).columns[0].layoutWord4, 3);
        }
        // Written back, the record reads alike.
        ArchiveWriter again;
        sets.Write(again);
        ArchiveReader back(again.Bytes(), "again");
        CRAColSetting copy;
        copy.Read(back);
        // The second read is compared with the first and not with the options, so the defaults put
        // in for sets that were not stored must also come through Write and Read unchanged.
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(copy.Set(i), sets.Set(i));
    }
}

TEST(SettingsOnOffExport, OlderRecordsHoldTheCodesBeforeTheSeparator)
{
    for (int32_t version : {100, 101}) {
        SCOPED_TRACE(version);
        mxgen::OnOffExportOptions options;
        options.recordVersion = version;
        options.words = {4, 5, 6};
        options.separator = "\t";
        // At version 100 the last two encoding words are written as 0 and at 101 as 3 and 4, while
        // 65001 and 2 are written at both versions.
        options.encoding = {65001, 2, version > 100 ? 3 : 0, version > 100 ? 4 : 0};
        ArchiveWriter writer;
        mxgen::WriteOnOffExportRecord(writer, options);
        ArchiveReader ar(writer.Bytes(), "on/off");
        CMXTPOnOffExportSetting setting;
        setting.Read(ar);
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(setting.words, options.words);
        EXPECT_EQ(setting.separator, "\t");
        // The expected encoding is built from the written words, so version 100 expects {65001, 2,
        // 0, 0} and version 101 expects {65001, 2, 3, 4}.
        EXPECT_EQ(setting.encoding, (CEncoding{65001, 2, options.encoding[2], options.encoding[3]}));
    }
}

// Each format version keeps a different share of the written format. 199 keeps 7, 8, 9 and leaves
// the rest at 0, false, 1 and ""; 200 adds 10, 11 and true; 201 adds 12 and "fmt"; 202 yields a
// default CSrcDataFormat. The 99 shows up in no expected value.
TEST(SettingsImportSetting, SourceDataFormatVersions)
{
    struct Case {
        int32_t version;
        CSrcDataFormat expected;
    };
    const Case cases[] = {
        {199, CSrcDataFormat{7, 8, 9, 0, 0, false, 1, ""}},
        {200, CSrcDataFormat{7, 8, 9, 10, 11, true, 1, ""}},
        {201, CSrcDataFormat{7, 8, 9, 10, 11, true, 12, "fmt"}},
        {202, CSrcDataFormat{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        mxgen::ImportSettingOptions options;
        options.words = {1, 2, 3, 4, 5, 6, 7, 8};
        options.texts = {"a", "bc"};
        options.format = {c.version, {7, 8, 9}, 99, 10, 11, true, 12, "fmt"};
        ArchiveWriter writer;
        mxgen::WriteImportSetting(writer, options);
        ArchiveReader ar(writer.Bytes(), "import");
        CImpRepoSetting setting;
        setting.format.word1 = 77;  // a version 202 format is reset, not kept
        setting.Read(ar);
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(setting.words, options.words);
        EXPECT_EQ(setting.texts, options.texts);
        EXPECT_EQ(setting.format, c.expected);

        const std::vector<uint8_t>& full = writer.Bytes();
        // Every prefix shorter than the full record, down to zero bytes, must make Read throw
        // ArchiveException, so a cut anywhere in the words, the texts or the format is reported
        // and never taken as a complete setting.
        for (size_t cut = 0; cut < full.size(); ++cut) {
            ArchiveReader shortReader(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<ptrdiff_t>(cut)),
                                      "cut");
            CImpRepoSetting partial;
            EXPECT_THROW(partial.Read(shortReader), ArchiveException) << "cut at " << cut;
        }
    }
}

// ImportPath is MX70RepoImpSetting.prf in the MX-Lumo folder of the temporary root. ReadHost reads
// a host record built in memory from default options, so in the tests below only the import
// setting file on disk differs.
class SettingsImportFile : public ::testing::Test {
protected:
    std::string ImportPath() const { return m_root.File("MX-Lumo", "MX70RepoImpSetting.prf"); }
    HostSettingsRead ReadHost(CRAEnvData& env)
    {
        ArchiveReader ar(mxgen::HostSettingsBytes(mxgen::HostSettingsOptions{}), "host");
        return ReadHostSettings(ar, env);
    }
    test::ScopedSettingsRoot m_root;
};

TEST_F(SettingsImportFile, IsReadWhileTheHostFileIsRead)
{
    // The folder is created first, because the root's folders may not exist yet.
    std::filesystem::create_directories(m_root.Folder("MX-Lumo"));
    mxgen::ImportSettingOptions options;
    options.words = {8, 7, 6, 5, 4, 3, 2, 1};
    options.texts = {"C:\\import"};
    mxgen::WriteImportSettingFile(ImportPath(), options);
    CRAEnvData env;
    // A complete host read also brings in the words and texts of the import setting file.
    ASSERT_EQ(ReadHost(env).outcome, HostSettingsOutcome::Complete);
    EXPECT_EQ(env.ImportSetting().words, options.words);
    EXPECT_EQ(env.ImportSetting().texts, options.texts);
}

TEST_F(SettingsImportFile, ADamagedOrUnopenableFileEndsTheHostRead)
{
    std::filesystem::create_directories(m_root.Folder("MX-Lumo"));
    mxgen::ImportSettingOptions options;
    options.words = {8, 7, 6, 5, 4, 3, 2, 1};
    ArchiveWriter writer;
    mxgen::WriteImportSetting(writer, options);
    // Only the first 20 bytes of a full import setting go into the file, so reading it breaks off
    // partway through.
    std::vector<uint8_t> cut(writer.Bytes().begin(), writer.Bytes().begin() + 20);
    test::WriteFileBytes(ImportPath(), std::string(cut.begin(), cut.end()));

    CRAEnvData env;
    EXPECT_EQ(ReadHost(env).outcome, HostSettingsOutcome::BrokenOff);
    // The words read before the cut are expected to stay, so words[2] still holds the 6 written at
    // that position.
    EXPECT_EQ(env.ImportSetting().words[2], 6);  // what was read stays
    EXPECT_EQ(env.UseCoreTableSetting(), 1);      // after the import setting: default

    std::filesystem::remove(ImportPath());
    // A directory at the import path is also expected to end the host read with BrokenOff.
    std::filesystem::create_directory(ImportPath());  // exists, but is no file
    CRAEnvData other;
    EXPECT_EQ(ReadHost(other).outcome, HostSettingsOutcome::BrokenOff);
}

TEST(SettingsExtension, SecondRecordRoundTripAndItsLimits)
{
    CRAEnvDataEx env;
    // A fresh extension holds 100000 before any read.
    EXPECT_EQ(env.ExtensionValue(), 100000);

    // Our own writer: a version below 262, the value, 7 column sets.
    ArchiveWriter writer;
    // The record is written by hand: version 261 as int32, the value as int64, a set count of 7,
    // then for each set an int32 version 100 + i, an int32 column count and that many columns.
    // Only set 4 (i = 3) has a column: kind 5, width 77.
    writer.WriteInt32(261);
    writer.WriteInt64(1234567890123);
    writer.WriteInt32(7);
    for (int i = 0; i < 7; ++i) {
        writer.WriteInt32(100 + i);
        writer.WriteInt32(i == 3 ? 1 : 0);
        if (i == 3) {
            CRepoWndCol column(5, "five", true);
            column.width = 77;
            column.Write(writer);
        }
    }
    ArchiveReader ar(writer.Bytes(), "extension");
    env.ReadExtension(ar);
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(env.ExtensionValue(), 1234567890123);
    ASSERT_EQ(env.ExtensionColumnSet(3).columns.size(), 1u);
    EXPECT_EQ(env.ExtensionColumnSet(3).columns[0].width, 77);
    EXPECT_EQ(env.ExtensionColumnSet(6).version, 106);

    ArchiveWriter again;
    env.WriteExtension(again);
    // WriteExtension must reproduce the bytes exactly, version 261 included, and not just values
    // that read back alike.
    EXPECT_EQ(again.Bytes(), writer.Bytes());

    ArchiveWriter newer;
    // A record whose version is 262 holds nothing after the version; reading it returns the value
    // to 100000 and leaves set 4 with no columns.
    newer.WriteInt32(262);
    ArchiveReader newerReader(newer.Bytes(), "newer");
    env.ReadExtension(newerReader);
    EXPECT_EQ(env.ExtensionValue(), 100000);
    EXPECT_TRUE(env.ExtensionColumnSet(3).columns.empty());

    ArchiveWriter six;
    // Version 200 with a count of 6 and no set bytes after it must throw ArchiveException.
    six.WriteInt32(200);
    six.WriteInt64(1);
    six.WriteInt32(6);
    ArchiveReader sixReader(six.Bytes(), "six");
    EXPECT_THROW(env.ReadExtension(sixReader), ArchiveException);
}

TEST(SettingsDefaults, DefaultColumnsAndTheirColourColumns)
{
    CRAEnvDataEx env;
    const auto& columns = env.ColorColumns();
    // There are 30 default colour columns and exactly one of them is hidden: index 2, kind 85.
    ASSERT_EQ(columns.size(), 30u);
    size_t visible = 0;
    for (const CRepoWndColorCol& column : columns)
        visible += column.visible ? 1 : 0;
    EXPECT_EQ(visible, 29u);
    EXPECT_EQ(columns[2].kind, 85);
    EXPECT_FALSE(columns[2].visible);

    struct Case {
        size_t index;
        int32_t kind, width, format, subFormat;
        ColorRef color;
    } const cases[] = {
        {0, 0, 80, 1, 0, 0x0000C8},  {1, 77, 42, 0, 0, 0},        {2, 85, 250, 0, 0, 0},
        {9, 5, 80, 1, 0, 0xC86400},  {10, 6, 100, 1, 1, 0x326400}, {11, 7, 60, 1, 1, 0x00C8C8},
        {16, 27, 50, 2, 0, 0x64C8C8}, {19, 30, 50, 2, 0, 0xC832C8}, {20, 31, 50, 1, 2, 0x00C864},
        {21, 32, 50, 1, 2, 0x006464}, {23, 10, 300, 0, 0, 0xC800C8}, {29, 68, 80, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const CRepoWndColorCol& column = columns[c.index];
        EXPECT_EQ(column.kind, c.kind);
        EXPECT_EQ(column.width, c.width);
        EXPECT_EQ(column.valueFormat, c.format);
        EXPECT_EQ(column.valueSubFormat, c.subFormat);
        EXPECT_EQ(static_cast<ColorRef>(column.textColor), c.color);
        // In every case layoutWord4 is 2, colorWord1 is 0, the title is ResText of the matching
        // default column's titleId, and the match text is empty.
        EXPECT_EQ(column.layoutWord4, 2);
        EXPECT_EQ(column.colorWord1, 0);
        EXPECT_EQ(column.titleId, DefaultRecordListColumns()[c.index].titleId);
        EXPECT_EQ(column.title, ResText(column.titleId));
        EXPECT_TRUE(column.matchText.empty());
    }
    EXPECT_EQ(columns[0].title, "No.");
    // Kind 45 has a colour; 46 and the negative kind -1 both give 0.
    EXPECT_EQ(DefaultColumnColor(45), 0x0000C8u);
    EXPECT_EQ(DefaultColumnColor(46), 0u);
    EXPECT_EQ(DefaultColumnColor(-1), 0u);
}

TEST(SettingsDefaults, ExportTemplateAFollowsTheDefaultColumns)
{
    const auto templateA = ExportTemplateColumns(ExportTemplate::A);
    // Template A holds the default record-list columns, in the same order and in the same number.
    ASSERT_EQ(templateA.size(), DefaultRecordListColumns().size());
    for (size_t i = 0; i < templateA.size(); ++i)
        EXPECT_EQ(templateA[i].kind, DefaultRecordListColumns()[i].kind) << i;
    EXPECT_EQ(templateA[0].Title(), "No.");
    EXPECT_EQ(templateA[16].Title(), "L-Ch1");

    CRAEnvData env;
    // A fresh CRAEnvData has 15 export settings, two more than the 13 the stored record above
    // covers. Setting 1 has 30 columns, as many as template A. Every setting starts with zero
    // export words and only visible columns.
    const size_t sizes[15] = {30, 21, 12, 10, 13, 10, 10, 5, 8, 6, 6, 14, 14, 6, 4};
    for (int i = 0; i < 15; ++i) {
        const CRepoExpCSVSetting& setting = env.ExportSetting(i);
        EXPECT_EQ(setting.Columns().size(), sizes[i]) << "export setting " << i + 1;
        EXPECT_EQ(setting.exportWords, (std::array<int32_t, 5>{}));
        for (const auto& column : setting.Columns())
            EXPECT_TRUE(column->visible);
    }
}

}  // namespace
}  // namespace lumo
