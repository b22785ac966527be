// Reading the host's environment settings file: versions, the refused
// column-width table, the record list columns, the ROM path rule and
// truncated files.

#include "SettingsTestSupport.h"
#include "app/CRAEnvData.h"
#include "app/HostSettingsFile.h"
#include "mxgen/HostSettingsWriter.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/ResourceTexts.h"

#include <functional>
#include <gtest/gtest.h>

namespace lumo {
namespace {

using mxgen::HostSettingsOptions;

// The read's outcome together with whether the reader consumed every byte it was given.
struct ReadResult {
    HostSettingsRead read;
    bool atEnd = false;
};

ReadResult ReadBytes(const std::vector<uint8_t>& bytes, CRAEnvData& env)
{
    ArchiveReader ar(bytes, "MX70Settings.prf");
    // atEnd is read only after ReadHostSettings returns, so it reflects where the read stopped.
    ReadResult result{ReadHostSettings(ar, env), false};
    result.atEnd = ar.AtEnd();
    return result;
}

// A file whose every used setting differs from its default.
HostSettingsOptions ChangedOptions(int32_t version)
{
    HostSettingsOptions o;
    o.version = version;
    o.tabSize = 8;
    o.lineNumbers = 1;
    o.fontSizeIndex = 6;
    o.fontFace = "Mono";
    o.characterSet = 1;
    o.useCoreTable = 0;
    o.analyzer = 1;
    o.locale = 0x0411;
    o.colorScheme.mode = 2;
    // The export settings are resized so that index 13, the fourteenth setting, exists. Its column
    // kind 4242 marks a value that can only have come from the file.
    o.exportSettings.resize(15);
    o.exportSettings[13].columns = {{4242, "From file", false}};
    return o;
}

// Bytes up to the end of the ROM path and download folder texts.
size_t LengthThroughTexts(const HostSettingsOptions& options)
{
    // The head of the file is rebuilt with the same writer: the version, one host word and the two
    // texts. The size of these bytes is the offset where the texts end, used as a cut point below.
    ArchiveWriter head;
    head.WriteInt32(options.version);
    head.WriteInt32(options.hostWordBase + 1);
    head.WriteString(options.romPath);
    head.WriteString(options.downloadFolder);
    return head.Bytes().size();
}

class HostSettingsTest : public ::testing::Test {
protected:
    test::ScopedSettingsRoot m_root;  // no import setting file unless a test writes one
};

struct VersionCase {
    int32_t version;
    HostSettingsOutcome outcome;
    bool analyzerInFile;
    bool export14InFile;
    bool ownColumns;
    bool word12InFile;
};

TEST_F(HostSettingsTest, EachVersionReadsItsOwnFields)
{
    // Only versions 158, 159, 160 and 162 are read. Export setting 14 is present from 159, the
    // analyzer from 160, and word 12 and the file's own columns only in 162.
    const VersionCase cases[] = {
        {157, HostSettingsOutcome::VersionNotTaken, false, false, false, false},
        {158, HostSettingsOutcome::Complete, false, false, false, false},
        {159, HostSettingsOutcome::Complete, false, true, false, false},
        {160, HostSettingsOutcome::Complete, true, true, false, false},
        {161, HostSettingsOutcome::VersionNotTaken, false, false, false, false},
        {162, HostSettingsOutcome::Complete, true, true, true, true},
        {163, HostSettingsOutcome::VersionNotTaken, false, false, false, false},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.version);
        HostSettingsOptions options = ChangedOptions(c.version);
        CRAEnvData env;
        ReadResult result = ReadBytes(mxgen::HostSettingsBytes(options), env);
        EXPECT_EQ(result.read.outcome, c.outcome) << result.read.error;
        const bool read = c.outcome == HostSettingsOutcome::Complete;
        if (read) {
            EXPECT_TRUE(result.atEnd) << "the reader stopped before the end of the file";
        }
        // When a version is refused, every setting keeps the default of a new CRAEnvData. These
        // defaults are tab 4, no line numbers, font size 3, an empty face, character set 128, core
        // table 1 and scheme mode 1.
        EXPECT_EQ(env.TabSize(), read ? 8 : 4);
        EXPECT_EQ(env.LineNumbers(), read ? 1 : 0);
        EXPECT_EQ(env.FontSizeIndex(), read ? 6 : 3);
        EXPECT_EQ(env.FontFace(), read ? "Mono" : "");
        EXPECT_EQ(env.CharacterSet(), read ? 1 : 128);
        EXPECT_EQ(env.UseCoreTableSetting(), read ? 0 : 1);
        EXPECT_EQ(env.Locale(), read ? 0x0411 : CRAEnvData::DefaultLocale());
        EXPECT_EQ(env.ColorScheme().Mode(), read ? 2 : 1);
        EXPECT_EQ(env.AnalyzerSetting(), c.analyzerInFile ? 1 : 0);
        EXPECT_EQ(env.HostWord(12), c.word12InFile ? options.hostWordBase + 12 : 0);
        // Switch 3 is set only by a version-162 file.
        EXPECT_EQ(env.HostSwitch(3), c.version == 162);
        EXPECT_EQ(env.HostWord(33), read ? options.hostWordBase + 33 : 0);
        const auto& export14 = env.ExportSetting(13).Columns();
        if (c.export14InFile) {
            ASSERT_EQ(export14.size(), 1u);
            EXPECT_EQ(export14[0]->kind, 4242);
        } else {
            EXPECT_EQ(export14.size(), 6u);  // template M
        }
        if (c.ownColumns)
            EXPECT_EQ(env.RecordListColumns()[1].width, options.columns[1].width);
        else
            EXPECT_EQ(env.RecordListColumns(), DefaultRecordListColumns());
    }
}

TEST_F(HostSettingsTest, ANineEntryThirdWidthTableStopsTheReadAfterIt)
{
    // The third width table is written with 8, 9 and 10 entries. Only 9 entries makes the read
    // break off, and 8 or 10 entries read through to the end.
    for (size_t entries : {8u, 9u, 10u}) {
        SCOPED_TRACE(entries);
        HostSettingsOptions options = ChangedOptions(162);
        options.widthTables[2] = std::vector<int32_t>(entries, 55);
        CRAEnvData env;
        ReadResult result = ReadBytes(mxgen::HostSettingsBytes(options), env);
        if (entries != 9) {
            EXPECT_EQ(result.read.outcome, HostSettingsOutcome::Complete);
            EXPECT_EQ(env.TabSize(), 8);
            continue;
        }
        EXPECT_EQ(result.read.outcome, HostSettingsOutcome::BrokenOff);
        // What came before the table is kept ...
        EXPECT_EQ(env.HostWord(2), options.hostWordBase + 2);
        // The option's widthTables[2] is read back as ColumnWidthTable(3). It is kept with all
        // nine entries.
        EXPECT_EQ(env.ColumnWidthTable(3).size(), 9u);
        EXPECT_EQ(env.RomPath(), options.romPath);
        // ... everything after it keeps its default.
        EXPECT_TRUE(env.ColumnWidthTable(5).empty());
        EXPECT_EQ(env.TabSize(), 4);
        EXPECT_EQ(env.LineNumbers(), 0);
        EXPECT_EQ(env.RecordListColumns(), DefaultRecordListColumns());
        EXPECT_EQ(env.UseCoreTableSetting(), 1);
        EXPECT_EQ(env.AnalyzerSetting(), 0);
        EXPECT_EQ(env.FontFace(), "");
    }
}

// Older versions and version 162 with 29, 31 or 0 columns all still read to the end. The stored
// columns are consumed but not taken, and the defaults remain.
TEST_F(HostSettingsTest, OwnRecordListColumnsOnlyFromVersion162WithExactly30)
{
    struct Case {
        int32_t version;
        int count;
        bool own;
    } const cases[] = {{162, 30, true}, {162, 29, false}, {162, 31, false}, {162, 0, false},
                       {160, 30, false}, {158, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " with " << c.count);
        HostSettingsOptions options = ChangedOptions(c.version);
        options.columns = mxgen::SampleRecordColumns(c.count);
        CRAEnvData env;
        ReadResult result = ReadBytes(mxgen::HostSettingsBytes(options), env);
        ASSERT_EQ(result.read.outcome, HostSettingsOutcome::Complete) << result.read.error;
        EXPECT_TRUE(result.atEnd);
        // BuildColorColumns copies the column widths, so the colour columns must show the same
        // widths as the file.
        env.BuildColorColumns();
        if (!c.own) {
            EXPECT_EQ(env.RecordListColumns(), DefaultRecordListColumns());
            continue;
        }
        ASSERT_EQ(env.RecordListColumns().size(), 30u);
        for (size_t i = 0; i < 30; ++i) {
            const RecordListColumn& column = env.RecordListColumns()[i];
            EXPECT_EQ(column.kind, options.columns[i].kind);
            EXPECT_EQ(column.width, options.columns[i].width);
            EXPECT_EQ(column.visible, options.columns[i].visible);
            EXPECT_EQ(column.titleId, options.columns[i].titleId);
            EXPECT_EQ(env.ColorColumns()[i].width, options.columns[i].width);
        }
    }
}

TEST_F(HostSettingsTest, TheRomPathIsTheProgramFoldersAfterACompleteRead)
{
    HostSettingsOptions options = ChangedOptions(160);
    CRAEnvData env;
    ASSERT_EQ(ReadBytes(mxgen::HostSettingsBytes(options), env).read.outcome, HostSettingsOutcome::Complete);
    // After a complete read, the file's ROM path and download folder are replaced by paths under
    // the program's folder.
    EXPECT_EQ(env.RomPath(), ExecutableFolder() + "dload/DSPTRC.ROM");
    EXPECT_EQ(env.DownloadFolder(), ExecutableFolder() + "dload");

    // Cut right after the two texts: the file's values stay.
    std::vector<uint8_t> bytes = mxgen::HostSettingsBytes(options);
    // The bytes are cut where the two texts end. The read breaks off there, so the replacement
    // never happens and the file's texts remain.
    bytes.resize(LengthThroughTexts(options));
    CRAEnvData cut;
    EXPECT_EQ(ReadBytes(bytes, cut).read.outcome, HostSettingsOutcome::BrokenOff);
    EXPECT_EQ(cut.RomPath(), options.romPath);
    EXPECT_EQ(cut.DownloadFolder(), options.downloadFolder);
}

TEST_F(HostSettingsTest, HostWordsAreAdjustedAsTheHostDoes)
{
    struct Case {
        int32_t word24;
        int32_t expected;
    } const cases[] = {{99999, 10000000}, {100000, 100000}, {10000000, 10000000}, {10000001, 10000000}, {-5, 10000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word24);
        HostSettingsOptions options = ChangedOptions(162);
        options.hostWord24 = c.word24;
        CRAEnvData env;
        ASSERT_EQ(ReadBytes(mxgen::HostSettingsBytes(options), env).read.outcome, HostSettingsOutcome::Complete);
        EXPECT_EQ(env.HostWord(24), c.expected);
        // Words 8, 13 and 14 take fixed values whatever the file holds. Words 23 and 31 pass
        // through unchanged.
        EXPECT_EQ(env.HostWord(8), 1);
        EXPECT_EQ(env.HostWord(13), 0);
        EXPECT_EQ(env.HostWord(14), 0);
        EXPECT_EQ(env.HostWord(23), options.hostWordBase + 23);
        EXPECT_EQ(env.HostWord(31), options.hostWordBase + 31);
    }
}

// Every cut of a valid file breaks off cleanly, and a setting once read stays
// read in every longer cut: what was read is kept, the rest is at its default.
TEST_F(HostSettingsTest, ATruncatedFileKeepsWhatWasReadAtEveryCut)
{
    HostSettingsOptions options = ChangedOptions(162);
    const std::vector<uint8_t> full = mxgen::HostSettingsBytes(options);

    // A firstCut of 0 means the setting has not been seen yet. That value is unambiguous because a
    // cut of 0 is an empty file, from which nothing can be read.
    struct Watch {
        const char* name;
        std::function<bool(const CRAEnvData&)> fromFile;
        size_t firstCut = 0;
    };
    std::vector<Watch> watches = {
        {"tab size", [](const CRAEnvData& e) { return e.TabSize() == 8; }},
        {"line numbers", [](const CRAEnvData& e) { return e.LineNumbers() == 1; }},
        {"colour scheme", [](const CRAEnvData& e) { return e.ColorScheme().Mode() == 2; }},
        {"font size", [](const CRAEnvData& e) { return e.FontSizeIndex() == 6; }},
        {"columns", [&](const CRAEnvData& e) { return e.RecordListColumns()[0].width == options.columns[0].width; }},
        {"font face", [](const CRAEnvData& e) { return e.FontFace() == "Mono"; }},
        {"use core table", [](const CRAEnvData& e) { return e.UseCoreTableSetting() == 0; }},
        {"locale", [](const CRAEnvData& e) { return e.Locale() == 0x0411; }},
        {"analyzer", [](const CRAEnvData& e) { return e.AnalyzerSetting() == 1; }},
    };
    // Every cut is a proper prefix of the full file, so each must report a broken-off read rather
    // than a complete one.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        std::vector<uint8_t> bytes(full.begin(), full.begin() + static_cast<ptrdiff_t>(cut));
        CRAEnvData env;
        ReadResult result;
        ASSERT_NO_THROW(result = ReadBytes(bytes, env)) << "cut at " << cut;
        ASSERT_EQ(result.read.outcome, HostSettingsOutcome::BrokenOff) << "cut at " << cut;
        for (Watch& watch : watches) {
            const bool read = watch.fromFile(env);
            if (read && watch.firstCut == 0)
                watch.firstCut = cut;
            // Once a setting has been seen at some cut, it must still be read at every longer cut.
            ASSERT_TRUE(!watch.firstCut || read) << watch.name << " lost at cut " << cut;
        }
        // From the end of the texts onward, the file's ROM path must survive, because a broken-off
        // read never replaces it.
        if (cut >= LengthThroughTexts(options)) {
            ASSERT_EQ(env.RomPath(), options.romPath) << "cut at " << cut;
        }
    }
    CRAEnvData env;
    ASSERT_EQ(ReadBytes(full, env).read.outcome, HostSettingsOutcome::Complete);
    size_t previous = 0;
    for (const Watch& watch : watches) {
        EXPECT_TRUE(watch.fromFile(env)) << watch.name;
        // First cuts must rise strictly in list order, so the list matches the file's field order.
        // A setting first read only by the full file leaves firstCut at 0 and fails this check.
        EXPECT_GT(watch.firstCut, previous) << watch.name << " is read in file order";
        previous = watch.firstCut;
    }
}

TEST_F(HostSettingsTest, AMissingFileChangesNothing)
{
    CRAEnvData env;
    // The path points into the scoped settings root, where no test has written the file.
    HostSettingsRead read = ReadHostSettingsFile(m_root.File("MX70EV", "MX70Settings.prf"), env);
    EXPECT_EQ(read.outcome, HostSettingsOutcome::Missing);
    EXPECT_EQ(env.TabSize(), 4);
    EXPECT_EQ(env.RecordListColumns(), DefaultRecordListColumns());
}

TEST_F(HostSettingsTest, AVersionNotReadResetsWhatAnEarlierReadTook)
{
    CRAEnvData env;
    ASSERT_EQ(ReadBytes(mxgen::HostSettingsBytes(ChangedOptions(162)), env).read.outcome,
              HostSettingsOutcome::Complete);
    ASSERT_EQ(env.TabSize(), 8);
    // A refused version read into the same object resets what the earlier read set. This covers
    // the tab size, the columns and export setting 14, which goes back to six columns.
    EXPECT_EQ(ReadBytes(mxgen::HostSettingsBytes(ChangedOptions(161)), env).read.outcome,
              HostSettingsOutcome::VersionNotTaken);
    EXPECT_EQ(env.TabSize(), 4);
    EXPECT_EQ(env.RecordListColumns(), DefaultRecordListColumns());
    EXPECT_EQ(env.ExportSetting(13).Columns().size(), 6u);
}

}  // namespace
}  // namespace lumo
