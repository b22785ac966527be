// The time index: the ".ttd" file form, its build by sampling one record per
// block, and the search by time with and without stepping off records that
// are no position in time.

#include "report/ReportFileSet.h"
#include "report/ReportFolder.h"
#include "report/ReportTimeIndex.h"
#include "report/TimeIndexFile.h"
#include "platform/FileIo.h"
#include "platform/Exceptions.h"

#include "mxgen/ReportWriter.h"
#include "mxgen/ScaleReport.h"
#include "support/HexFixture.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumo {
namespace {

using test::LoadHexFixture;
using test::RecordingNotifier;
using test::TempDir;

const std::vector<CMXReportTimeIndexItem> kFixtureItems = {
    {RecordNumber(0), 0x100},
    {RecordNumber(8192), 0x200000},
    {RecordNumber(0x100000000ull), 0xFFFF00000001ull},
};

TEST(TimeIndexFile, ReadsTheFixture)
{
    TempDir dir;
    test::WriteBytes(dir.File("a.ttd"), LoadHexFixture("time_index.hex"));
    EXPECT_EQ(ReadTimeIndexFile(dir.File("a.ttd")), kFixtureItems);
}

TEST(TimeIndexFile, WritesTheFixtureBytes)
{
    TempDir dir;
    std::vector<uint8_t> expected = LoadHexFixture("time_index.hex");
    WriteTimeIndexFile(dir.File("core.ttd"), kFixtureItems);
    EXPECT_EQ(test::ReadFileBytes(dir.File("core.ttd")), std::string(expected.begin(), expected.end()));
    std::vector<mxgen::TimeIndexEntry> entries;
    for (const auto& item : kFixtureItems)
        entries.push_back({item.record.Value(), item.time});
    mxgen::WriteTimeIndex(dir.File("gen.ttd"), entries);
    EXPECT_EQ(test::ReadFileBytes(dir.File("gen.ttd")), std::string(expected.begin(), expected.end()));
}

TEST(TimeIndexFile, TruncationAtEveryOffsetIsACleanError)
{
    TempDir dir;
    std::vector<uint8_t> bytes = LoadHexFixture("time_index.hex");
    for (size_t length = 0; length < bytes.size(); ++length) {
        test::WriteBytes(dir.File("cut.ttd"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
        EXPECT_THROW(ReadTimeIndexFile(dir.File("cut.ttd")), ArchiveException) << "cut at " << length;
    }
}

TEST(TimeIndexFile, RefusesMalformedFiles)
{
    struct Case {
        const char* name;
        size_t offset;
        std::vector<uint8_t> bytes;  // replaces the bytes at offset; empty: append one byte
    };
    const Case cases[] = {
        {"another marker", 0, {0xFE}},
        {"another block size", 4, {0x00, 0x10}},
        {"negative count", 8, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"count larger than the items", 8, {0x04}},
        {"items out of order", 28, {0x00, 0x00}},  // item 1's record becomes 0
        {"time wider than 48 bits", 58, {0x01}},   // item 2's time, byte 6
        {"bytes after the last item", 60, {}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = LoadHexFixture("time_index.hex");
        if (c.bytes.empty())
            bytes.push_back(0);
        for (size_t i = 0; i < c.bytes.size(); ++i)
            bytes[c.offset + i] = c.bytes[i];
        test::WriteBytes(dir.File("bad.ttd"), bytes);
        EXPECT_THROW(ReadTimeIndexFile(dir.File("bad.ttd")), ArchiveException) << c.name;
    }
    EXPECT_THROW(ReadTimeIndexFile(dir.File("missing.ttd")), FileException);
}

// A small report whose records are described by a script of kinds:
// 't' test point, 'p' performance, 'd' dump, 'a' analog notify, 'w' write
// variable, 'e' event. Record i of the script has time 1000 + 10 * i.
struct ScriptedReport {
    TempDir dir;
    std::string folder;
    ReportFileSet files;

    ScriptedReport(const std::string& script, uint64_t recordsPerFile = uint64_t(1) << 24, int format = 4)
    {
        folder = dir.File("Run.01");
        mxgen::ReportFolderOptions options;
        options.header.formatType = static_cast<uint32_t>(format);
        options.recordsPerFile = recordsPerFile;
        options.writeTimeIndex = false;
        {
            mxgen::ReportFolderWriter writer(folder, options);
            const mxgen::RecordEncoder& e = writer.Encoder();
            for (size_t i = 0; i < script.size(); ++i) {
                uint64_t time = 1000 + 10 * i;
                uint16_t step = static_cast<uint16_t>(i % 1000);
                switch (script[i]) {
                case 'p': writer.Add(e.Performance(1, 2)); break;
                case 'd': writer.Add(e.DumpChunk({1})[0]); break;
                case 'a': writer.Add(e.AnalogNotify(1, step, time, 0, 0)); break;
                case 'w': writer.Add(e.WriteVariable(1, step, time)); break;
                case 'e': writer.Add(e.Event(1, time)); break;
                default: writer.Add(e.TestPoint(1, step, time)); break;
                }
            }
        }
        EXPECT_TRUE(files.OpenFolder(folder, false, nullptr));
    }
};

std::string Repeat(char kind, size_t count)
{
    return std::string(count, kind);
}

TEST(TimeIndex, BlockStartingWithDumpRecordsTakesTheFirstTimedRecord)
{
    std::string script = Repeat('t', 8192);
    script += "ddp";  // (GCC 12 warns falsely about string&& + "ddp")
    ScriptedReport report(script + Repeat('t', 100));
    ReportTimeIndex index;
    index.Build(report.files, nullptr);
    ASSERT_EQ(index.Items().size(), 2u);
    EXPECT_EQ(index.Items()[1].record, RecordNumber(8192));
    EXPECT_EQ(index.Items()[1].time, 1000u + 10 * (8192 + 3));
}

TEST(TimeIndex, UntimedRunsReachIntoTheNextBlockButNotTheNextFile)
{
    // File 0: a block of performance records, then a timed block; file 1: untimed only.
    ScriptedReport report(Repeat('p', 8192 + 5) + Repeat('t', 8192 - 5) + Repeat('d', 300), 16384);
    ReportTimeIndex index;
    index.Build(report.files, nullptr);
    ASSERT_EQ(index.Items().size(), 2u);
    EXPECT_EQ(index.Items()[0], (CMXReportTimeIndexItem{RecordNumber(0), 1000u + 10 * (8192 + 5)}));
    EXPECT_EQ(index.Items()[1], (CMXReportTimeIndexItem{RecordNumber(8192), 1000u + 10 * (8192 + 5)}));
}

TEST(TimeIndex, BuildMatchesTheWriterAndStoresTheFile)
{
    TempDir dir;
    std::string folder = dir.File("Scale.A");
    mxgen::ScaleOptions options;
    options.records = 70000;
    options.recordsPerFile = 30000;  // blocks do not line up with file ends
    options.writeTimeIndex = true;
    mxgen::WriteScaleReport(folder, options);
    std::string written = test::ReadFileBytes(folder + "/Scale.A.ttd");

    ReportFileSet files;
    ASSERT_TRUE(files.OpenFolder(folder, false, nullptr));
    ReportTimeIndex index;
    RecordingNotifier notifier;
    ASSERT_TRUE(index.BuildAndStore(files, folder, nullptr, &notifier));
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(index.Items().size(), 10u);  // 4 + 4 + 2 blocks in files of 30000, 30000, 10000 records
    EXPECT_EQ(test::ReadFileBytes(folder + "/Scale.A.ttd"), written);
    EXPECT_TRUE(TimeIndexFitsFiles(index.Items(), files));
    EXPECT_EQ(ReadTimeIndexFile(TimeIndexFilePath(folder)), index.Items());
}

TEST(TimeIndex, FitsOnlyTheFilesItWasBuiltFor)
{
    ScriptedReport report(Repeat('t', 20000), 10000);
    std::vector<CMXReportTimeIndexItem> items = {{RecordNumber(0), 1}, {RecordNumber(8192), 2},
                                                 {RecordNumber(10000), 3}, {RecordNumber(18192), 4}};
    EXPECT_TRUE(TimeIndexFitsFiles(items, report.files));
    items[2].record = RecordNumber(16384);  // a block start of one long file, not of these
    EXPECT_FALSE(TimeIndexFitsFiles(items, report.files));
    items[2].record = RecordNumber(10000);
    items.push_back({RecordNumber(20000), 5});  // beyond the records
    EXPECT_FALSE(TimeIndexFitsFiles(items, report.files));
}

// What the search must find in a report whose timed records ascend: the last
// timed record not after the time (the first timed record when all are later).
std::optional<uint64_t> ExpectedRecord(ReportFileSet& files, uint64_t time, bool skip)
{
    const CMXReportField& field = files.Field();
    std::vector<MXRecord> all(files.TotalRecords());
    for (uint64_t n = 0; n < all.size(); ++n)
        files.ReadRecord(RecordNumber(n), all[n]);
    std::optional<uint64_t> found, firstTimed;
    for (uint64_t n = 0; n < all.size(); ++n) {
        if (IsUntimed(field.Kind(all[n])))
            continue;
        if (!firstTimed)
            firstTimed = n;
        if (all[n].TimeStamp() <= time)
            found = n;
    }
    if (!found)
        found = firstTimed;
    if (!found || !skip || !field.IsNoTimePosition(all[*found]))
        return found;
    for (uint64_t n = *found; n-- > 0;)
        if (!field.IsNoTimePosition(all[n]))
            return n;
    for (uint64_t n = *found + 1; n < all.size(); ++n)
        if (!field.IsNoTimePosition(all[n]))
            return n;
    return std::nullopt;
}

TEST(TimeIndex, FindByTimeAgreesWithAFullScan)
{
    // Several files, more than ten items, blocks with untimed and no-time-
    // position records in between.
    std::string script;
    for (int i = 0; i < 90000; ++i)
        script += "tttttpdtaewt"[i % 12];
    ScriptedReport report(script, 40000);
    ReportTimeIndex index;
    index.Build(report.files, nullptr);
    ASSERT_GT(index.Items().size(), 10u);
    for (uint64_t time : {0ull, 999ull, 1000ull, 1005ull, 1010ull, 81920ull + 1000, 400005ull, 900000ull, 1ull << 40})
        for (bool skip : {false, true}) {
            std::optional<RecordNumber> found = index.FindRecordByTime(report.files, time, skip);
            std::optional<uint64_t> expected = ExpectedRecord(report.files, time, skip);
            ASSERT_EQ(found.has_value(), expected.has_value()) << time << " skip " << skip;
            if (found) {
                EXPECT_EQ(found->Value(), *expected) << time << " skip " << skip;
            }
        }
}

TEST(TimeIndex, FindByTimeInSmallReports)
{
    struct Case {
        const char* script;
        uint64_t time;
        bool skip;
        std::optional<uint64_t> expected;
    };
    const Case cases[] = {
        {"tttt", 1015, false, 1},
        {"tttt", 0, false, 0},
        {"tttt", 5000, false, 3},
        {"pdtt", 0, false, 2},        // leading untimed records are ignored
        {"ttpd", 5000, false, 1},     // and trailing ones
        {"tat", 1010, false, 1},
        {"tat", 1010, true, 0},       // moves back off the analog notify record
        {"awt", 1000, true, 2},       // nothing earlier: forward
        {"aaw", 1015, true, std::nullopt},  // nothing at all: fails
        {"ppdd", 1000, false, std::nullopt},  // no timed record, no item
    };
    for (const Case& c : cases) {
        ScriptedReport report(c.script);
        ReportTimeIndex index;
        index.Build(report.files, nullptr);
        std::optional<RecordNumber> found = index.FindRecordByTime(report.files, c.time, c.skip);
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.script << " at " << c.time;
        if (found) {
            EXPECT_EQ(found->Value(), *c.expected) << c.script << " at " << c.time;
        }
    }
}

TEST(TimeIndex, FormatOneStepsOffEventsToo)
{
    ScriptedReport report("tet", uint64_t(1) << 24, 1);
    ReportTimeIndex index;
    index.Build(report.files, nullptr);
    EXPECT_EQ(index.FindRecordByTime(report.files, 1010, false), RecordNumber(1));
    EXPECT_EQ(index.FindRecordByTime(report.files, 1010, true), RecordNumber(0));
}

TEST(TimeIndex, ItemsOfAnotherReportFindNothingBeyondTheRecords)
{
    ScriptedReport report("tttt");
    ReportTimeIndex index;
    EXPECT_EQ(index.FindRecordByTime(report.files, 1000, false), std::nullopt);  // no items
    index.SetItems({{RecordNumber(8192), 5}});
    EXPECT_EQ(index.FindRecordByTime(report.files, 1000, false), std::nullopt);
}

TEST(TimeIndex, UnwritableTimeIndexFileLeavesTheReportWithoutIndex)
{
    ScriptedReport report("tttt");
    std::filesystem::create_directory(TimeIndexFilePath(report.folder));  // a folder in its place
    ReportTimeIndex index;
    RecordingNotifier notifier;
    EXPECT_FALSE(index.BuildAndStore(report.files, report.folder, nullptr, &notifier));
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("Run.01.ttd"), std::string::npos);
    EXPECT_TRUE(index.Items().empty());
    EXPECT_EQ(index.FindRecordByTime(report.files, 1000, false), std::nullopt);
    // No stray temporary file is left behind.
    size_t entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(report.folder))
        ++entries;
    EXPECT_EQ(entries, 2u);  // the data file and the folder named like the index
}

// A full disk: the user is told, the index is empty, the time index file of
// an earlier open stays as it was and no temporary file is left.
TEST(TimeIndex, AFullDiskLeavesTheOldFileAndNoTemporaryFile)
{
    ScriptedReport report("tttt");
    ReportTimeIndex index;
    ASSERT_TRUE(index.BuildAndStore(report.files, report.folder, nullptr, nullptr));
    const std::string before = test::ReadFileBytes(TimeIndexFilePath(report.folder));
    RecordingNotifier notifier;
    {
        ScopedFileFault full([](FileOperation operation, const std::string&) {
            return operation == FileOperation::Write ? ENOSPC : 0;
        });
        EXPECT_FALSE(index.BuildAndStore(report.files, report.folder, nullptr, &notifier));
    }
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find(std::strerror(ENOSPC)), std::string::npos) << notifier.messages[0];
    EXPECT_TRUE(index.Items().empty());
    EXPECT_EQ(test::ReadFileBytes(TimeIndexFilePath(report.folder)), before);
    size_t entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(report.folder))
        ++entries;
    EXPECT_EQ(entries, 2u);  // the data file and the time index
}

TEST(TimeIndex, LinkInPlaceOfTheFileIsReplacedNotFollowed)
{
    ScriptedReport report("tttt");
    std::string target = report.dir.File("elsewhere.txt");
    test::WriteBytes(target, {'k', 'e', 'e', 'p'});
    ASSERT_EQ(::symlink(target.c_str(), TimeIndexFilePath(report.folder).c_str()), 0);
    ReportTimeIndex index;
    ASSERT_TRUE(index.BuildAndStore(report.files, report.folder, nullptr, nullptr));
    EXPECT_EQ(test::ReadFileBytes(target), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(TimeIndexFilePath(report.folder)));
    EXPECT_EQ(ReadTimeIndexFile(TimeIndexFilePath(report.folder)).size(), 1u);
}

TEST(TimeIndex, TruncatedDataFileBuildsWhatItCan)
{
    ScriptedReport report(Repeat('t', 20000));
    std::string path = report.files.File(0).path;
    ASSERT_EQ(::truncate(path.c_str(), 512 + 16 * 9000), 0);  // the header still says 20000
    ReportTimeIndex index;
    index.Build(report.files, nullptr);
    ASSERT_EQ(index.Items().size(), 2u);
    EXPECT_EQ(index.FindRecordByTime(report.files, 1000 + 10 * 8500, false), RecordNumber(8500));
    EXPECT_EQ(index.FindRecordByTime(report.files, 1000 + 10 * 19000, false), RecordNumber(8999));
}

}  // namespace
}  // namespace lumo
