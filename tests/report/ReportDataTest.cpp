// Report data: record reads through the three sliding windows, rows with
// and without a filter index, opening and its failures.

#include "ReportDataTestSupport.h"

#include "project/CRAFilterMgr.h"
#include "project/CRAProfile.h"
#include "report/CMXReportData.h"
#include "report/ReportFolder.h"
#include "report/ReportRecordStream.h"

#include <random>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {
namespace {

using test::CountedTime;
using test::RecordingNotifier;
using test::TempDir;
using test::WriteCountedReport;

// files gives the record count of each data file in order; window is the window size passed to
// OpenFolder.
struct WindowCase {
    const char* name;
    std::vector<uint64_t> files;
    size_t window;
};

// Lets gtest print the case by its name in failure messages.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class ReportDataWindows : public ::testing::TestWithParam<WindowCase> {};

// Every read pattern (forwards, backwards, jumps of one, two and many
// windows, file boundaries) must give record n at number n.
TEST_P(ReportDataWindows, EveryRecordReadsBackAtItsNumber)
{
    TempDir dir;
    // Each written record n carries the time stamp CountedTime(n), so a record read back under the
    // wrong number shows up as a wrong time.
    WriteCountedReport(dir.File("R"), GetParam().files);
    CMXReportData data;
    ASSERT_TRUE(data.OpenFolder(nullptr, dir.File("R"), false, GetParam().window, nullptr));
    const uint64_t total = data.TotalRecords();

    // The read order is built in four passes: every number forwards, every number backwards, 2000
    // random numbers, then strides from 0 by one, two and three windows and by w - 1 and 2w + 1
    // (for w = 16: 0, 15, 30, ... and 0, 33, 66, ...).
    std::vector<uint64_t> order;
    for (uint64_t n = 0; n < total; ++n)
        order.push_back(n);
    // n-- > 0 tests before it decrements, so the loop visits total - 1 down to 0.
    for (uint64_t n = total; n-- > 0;)
        order.push_back(n);
    // A fixed seed keeps the random reads the same on every run.
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i)
        order.push_back(random() % total);
    const uint64_t w = GetParam().window;
    for (uint64_t jump : {w, 2 * w, 3 * w, w - 1, 2 * w + 1})
        for (uint64_t n = 0; n < total; n += jump)
            order.push_back(n);

    MXRecord record;
    for (uint64_t n : order) {
        ASSERT_TRUE(data.ReadRecord(RecordNumber(n), record)) << n;
        ASSERT_EQ(record.TimeStamp(), CountedTime(n)) << n;
    }
    // One past the last record and a number several windows further both fail rather than read
    // stale data.
    EXPECT_FALSE(data.ReadRecord(RecordNumber(total), record));
    EXPECT_FALSE(data.ReadRecord(RecordNumber(total + 5 * w), record));
}

// The cases cover a single record spilling into a second window, two equal files, small windows
// over many files including an empty one, and files of 40, 33 and 41 records with a window of 8.
INSTANTIATE_TEST_SUITE_P(Reports, ReportDataWindows,
                         ::testing::Values(WindowCase{"OneRecordIntoTheSecondWindow", {5121}, 5120},
                                           WindowCase{"TwoFilesOfHundred", {100, 100}, 5120},
                                           WindowCase{"SmallWindowsManyFiles", {37, 1, 64, 0, 100, 15}, 16},
                                           WindowCase{"WindowsEndAtFileEnds", {40, 33, 41}, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportDataWindowEdges, RecordAfterTheFirstWindowAndFirstOfTheSecondFile)
{
    TempDir dir;
    WriteCountedReport(dir.File("A"), {5121});
    WriteCountedReport(dir.File("B"), {100, 100});
    CMXReportData a, b;
    ASSERT_TRUE(a.OpenFolder(nullptr, dir.File("A"), false, CReportSharedBase::kReportWindow, nullptr));
    ASSERT_TRUE(b.OpenFolder(nullptr, dir.File("B"), false, CReportSharedBase::kReportWindow, nullptr));
    MXRecord record;
    ASSERT_TRUE(a.ReadRecord(RecordNumber(5120), record));
    EXPECT_EQ(record.TimeStamp(), CountedTime(5120));
    // The second file starts after the first file's 100 records; reading record 100 and then 99
    // crosses that border forwards and back.
    EXPECT_EQ(b.FileStart(1), RecordNumber(100));
    ASSERT_TRUE(b.ReadRecord(RecordNumber(100), record));
    EXPECT_EQ(record.TimeStamp(), CountedTime(100));
    ASSERT_TRUE(b.ReadRecord(RecordNumber(99), record));
    EXPECT_EQ(record.TimeStamp(), CountedTime(99));
}

// A file shorter than its header says counts the records it holds; the
// next file's records follow them.
TEST(ReportDataWindowEdges, ShortFileCountsTheRecordsItHolds)
{
    TempDir dir;
    WriteCountedReport(dir.File("R"), {1000, 50});
    std::string first = mxgen::DataFilePath(dir.File("R"), 0);
    // Leaves 600 whole 16-byte records plus 9 stray bytes in the first file; the partial record is
    // not counted, so the total is 600 + 50 = 650.
    ASSERT_EQ(::truncate(first.c_str(), 512 + 16 * 600 + 9), 0);
    CMXReportData data;
    ASSERT_TRUE(data.OpenFolder(nullptr, dir.File("R"), false, 64, nullptr));
    ASSERT_EQ(data.TotalRecords(), 650u);
    MXRecord record;
    ASSERT_TRUE(data.ReadRecord(RecordNumber(599), record));
    EXPECT_EQ(record.TimeStamp(), CountedTime(599));
    ASSERT_TRUE(data.ReadRecord(RecordNumber(600), record));
    // Record number 600 is now the second file's first record, which was written as record 1000
    // and carries that time.
    EXPECT_EQ(record.TimeStamp(), CountedTime(1000));
    EXPECT_FALSE(data.ReadRecord(RecordNumber(650), record));
    // Going back to the start after the second file still reads.
    EXPECT_TRUE(data.ReadRecord(RecordNumber(5), record));
}

// A file cut short after the report was opened: its missing records fail to
// read, the records of the next file still read.
TEST(ReportDataWindowEdges, FileCutAfterOpeningFailsOnlyItsMissingRecords)
{
    TempDir dir;
    WriteCountedReport(dir.File("R"), {1000, 50});
    CMXReportData data;
    ASSERT_TRUE(data.OpenFolder(nullptr, dir.File("R"), false, 64, nullptr));
    // The cut comes after opening, so the count taken at open stays 1050 and only the records
    // 600..999 that are gone fail.
    ASSERT_EQ(::truncate(mxgen::DataFilePath(dir.File("R"), 0).c_str(), 512 + 16 * 600), 0);
    ASSERT_EQ(data.TotalRecords(), 1050u);
    MXRecord record;
    EXPECT_TRUE(data.ReadRecord(RecordNumber(599), record));
    EXPECT_FALSE(data.ReadRecord(RecordNumber(600), record));
    EXPECT_FALSE(data.ReadRecord(RecordNumber(999), record));
    ASSERT_TRUE(data.ReadRecord(RecordNumber(1000), record));
    EXPECT_EQ(record.TimeStamp(), CountedTime(1000));
}

TEST(ReportDataRows, WithoutFilterRowsAreRecords)
{
    TempDir dir;
    WriteCountedReport(dir.File("R"), {30});
    CMXReportData data;
    ASSERT_TRUE(data.OpenFolder(nullptr, dir.File("R"), false, 8, nullptr));
    EXPECT_EQ(data.RowCount(), 30u);
    // Without a filter a row number is its record number, and row 30, one past the last, maps to
    // nothing.
    EXPECT_EQ(data.RowToRecord(RowNumber(29)), RecordNumber(29));
    EXPECT_EQ(data.RecordToRow(RecordNumber(7)), RowNumber(7));
    EXPECT_FALSE(data.RowToRecord(RowNumber(30)));
    MXRecord record;
    ASSERT_TRUE(data.ReadRow(RowNumber(12), record));
    EXPECT_EQ(record.TimeStamp(), CountedTime(12));
}

// A filter that keeps every third record: a third of the rows, record 9 at row 3.
TEST(ReportDataRows, FilterKeepingEveryThirdRecord)
{
    TempDir dir;
    // 30001 records in two files; keeping multiples of 3 from 0 to 30000 gives 30001 / 3 + 1 =
    // 10001 rows.
    WriteCountedReport(dir.File("R"), {20000, 10001});
    CMXReportData data;
    data.SetIndexTempFolder(dir.Path());
    ASSERT_TRUE(data.OpenFolder(nullptr, dir.File("R"), false, CReportSharedBase::kReportWindow, nullptr));
    auto hook = std::make_unique<test::ScriptedHook>();
    hook->keep = [](const FilterRecordContext& c) { return c.number.Value() % 3 == 0; };
    ASSERT_TRUE(data.SetViewFilter(std::move(hook)));
    // Setting the filter empties the rows until Load fills the filter index.
    EXPECT_EQ(data.RowCount(), 0u);
    ASSERT_EQ(data.Load(nullptr), 1);
    EXPECT_EQ(data.RowCount(), 30001u / 3 + 1);
    EXPECT_EQ(data.RecordToRow(RecordNumber(9)), RowNumber(3));
    EXPECT_FALSE(data.RecordToRow(RecordNumber(10)));
    EXPECT_EQ(data.RowToRecord(RowNumber(3)), RecordNumber(9));
    EXPECT_EQ(data.RowToRecord(RowNumber(10000)), RecordNumber(30000));
    EXPECT_FALSE(data.RowToRecord(RowNumber(10001)));
    MXRecord record;
    // Row 6667 is record 20001, the second record of the second file, since the first file holds
    // 20000.
    ASSERT_TRUE(data.ReadRow(RowNumber(6667), record));  // in the second file
    EXPECT_EQ(record.TimeStamp(), CountedTime(20001));
    // Forgetting the filter gives every record again.
    ASSERT_TRUE(data.SetViewFilter(nullptr));
    EXPECT_EQ(data.RowCount(), 30001u);
}

TEST(ReportDataOpen, MissingFolderAndFolderWithoutDataFilesAreOneMessageEach)
{
    TempDir dir;
    // A small generated project gives the manager something to open against; its report is not
    // used.
    test::ScaleFixture fixture([] {
        mxgen::ScaleOptions options;
        options.records = 100;
        return options;
    }());
    std::filesystem::create_directories(dir.File("Empty"));
    ::close(::creat(dir.File("Empty/AS00000000.DAT").c_str(), 0644));  // shorter than a header
    struct Case {
        std::string folder;
        int text;
    } cases[] = {{dir.File("Missing"), 29150}, {dir.File("Empty"), 20040}};
    for (const Case& c : cases) {
        RecordingNotifier notifier;
        CMXReportDataMgr mgr;
        ReportOpenOptions options;
        options.notifier = &notifier;
        EXPECT_FALSE(mgr.Open(c.folder, &fixture.project, options)) << c.folder;
        ASSERT_EQ(notifier.messages.size(), 1u) << c.folder;
        // A failed open leaves the manager closed with no rows.
        EXPECT_FALSE(mgr.IsOpen());
        EXPECT_EQ(mgr.Data().RowCount(), 0u);
        if (c.text == 29150) {
            EXPECT_NE(notifier.messages[0].find(c.folder), std::string::npos);
        }
    }
}

TEST(ReportDataOpen, ProjectWithoutTestEnvironmentFails)
{
    TempDir dir;
    WriteCountedReport(dir.File("R"), {10});
    // A default-constructed project has no environment for the report, so the open fails with
    // exactly one message.
    CRAProject empty;
    RecordingNotifier notifier;
    CMXReportDataMgr mgr;
    ReportOpenOptions options;
    options.notifier = &notifier;
    EXPECT_FALSE(mgr.Open(dir.File("R"), &empty, options));
    EXPECT_EQ(notifier.messages.size(), 1u);
}

// Opening twice reuses nothing: the time index file is written again and a
// new filter index is made and filled.
TEST(ReportDataOpen, SecondOpenRebuildsTimeIndexAndFilterIndex)
{
    mxgen::ScaleOptions scale;
    scale.records = 20000;
    test::ScaleFixture fixture(scale);
    // Turning on the sources part of the first filter makes each open build a filter hook through
    // makeFilterHook; hooksMade counts those calls.
    fixture.project.FirstProfile()->FilterMgr().Filter(0).SetOn(kFilterSources, true);
    int hooksMade = 0;
    ReportOpenOptions options;
    options.indexTempFolder = fixture.dir.Path();
    options.makeFilterHook = [&](CRARepViewFilter&, CMXReportDataMgr&) {
        ++hooksMade;
        return std::make_unique<KeepEveryRecordHook>();
    };
    const std::string ttd = TimeIndexFilePath(fixture.Report());
    CMXReportDataMgr mgr;
    ASSERT_TRUE(mgr.Open(fixture.Report(), &fixture.project, options));
    EXPECT_TRUE(mgr.IsFiltered());
    uint64_t rows = mgr.Data().RowCount();
    EXPECT_GT(rows, 0u);
    // The time index file is deleted between opens; the stat at 531 shows the second open wrote it
    // again.
    ASSERT_EQ(::unlink(ttd.c_str()), 0);
    ASSERT_TRUE(mgr.Open(fixture.Report(), &fixture.project, options));
    EXPECT_EQ(hooksMade, 2);
    struct stat st;
    EXPECT_EQ(::stat(ttd.c_str(), &st), 0);
    // The hook keeps every record, so both opens must give the same row count.
    EXPECT_EQ(mgr.Data().RowCount(), rows);
    EXPECT_TRUE(mgr.Data().FindRecordByTime(0, false).has_value());
    EXPECT_TRUE(mgr.Problems().empty());
}

TEST(ReportDataOpen, FilterWithoutRecordTestIsNamedAndReportUnfiltered)
{
    mxgen::ScaleOptions scale;
    scale.records = 500;
    test::ScaleFixture fixture(scale);
    // The functions filter is switched on but no makeFilterHook is given; the open still succeeds,
    // unfiltered, with all 500 rows and one recorded problem.
    fixture.project.FirstProfile()->FilterMgr().Filter(0).SetOn(kFilterFunctions, true);
    CMXReportDataMgr mgr;
    ASSERT_TRUE(mgr.Open(fixture.Report(), &fixture.project));
    EXPECT_FALSE(mgr.IsFiltered());
    EXPECT_EQ(mgr.Data().RowCount(), 500u);
    EXPECT_EQ(mgr.Problems().size(), 1u);
}

// The stream's forward lookup: across its blocks and files, again at the
// same number, never backwards, and not in a part of a file it cannot read
// (those a caller reads through the report data).
TEST(ReportRecordStreamSeek, FindsForwardRecordsAndRefusesWhatItCannotRead)
{
    constexpr uint64_t kBlock = ReportRecordStream::kBlockRecords;
    TempDir dir;
    // The first and third files run 10 and 3 records past one stream block, so seeks cross block
    // borders inside a file as well as file borders.
    WriteCountedReport(dir.File("R"), {kBlock + 10, 1000, kBlock + 3});
    CMXReportData data;
    ASSERT_TRUE(data.OpenFolder(nullptr, dir.File("R"), false, 64, nullptr));
    // Records 600.. of the second file go after opening.
    ASSERT_EQ(::truncate(mxgen::DataFilePath(dir.File("R"), 1).c_str(), 512 + 16 * 600), 0);
    // secondFile and third are the record numbers where the second and third files begin; total
    // counts all three.
    const uint64_t secondFile = kBlock + 10;
    const uint64_t third = secondFile + 1000;
    const uint64_t total = third + kBlock + 3;
    ASSERT_EQ(data.TotalRecords(), total);

    ReportRecordStream stream(data);
    struct Step {
        uint64_t number;
        bool found;
    };
    // Records secondFile + 600 up to third - 1 were cut from the second file after opening, so the
    // stream finds none of them, while the third file still reads.
    const Step steps[] = {
        {0, true},  {5, true},  {5, true},  {4, false},  // again at 5, never behind it
        {kBlock - 1, true}, {kBlock, true}, {kBlock + 9, true},  // a block border and a file's last record
        {secondFile, true}, {secondFile + 599, true}, {secondFile + 600, false}, {third - 1, false},
        {third + 1, true}, {third + kBlock + 1, true},  // a jump of a whole block
        {total - 1, true}, {total, false},
    };
    for (const Step& step : steps) {
        // Seek returns the record found or null; a found record must carry the time of the number
        // asked for.
        const MXRecord* record = stream.Seek(RecordNumber(step.number));
        ASSERT_EQ(record != nullptr, step.found) << step.number;
        if (record != nullptr) {
            EXPECT_EQ(record->TimeStamp(), CountedTime(step.number)) << step.number;
        }
    }
}

TEST(ReportRecordStreamSeek, NextGoesOnFromTheRecordFound)
{
    TempDir dir;
    WriteCountedReport(dir.File("R"), {100, 50});
    CMXReportData data;
    ASSERT_TRUE(data.OpenFolder(nullptr, dir.File("R"), false, 64, nullptr));
    ReportRecordStream stream(data);
    // After Seek(99), Next starts at record 99 itself and then crosses into the second file at 100
    // and 101.
    ASSERT_NE(stream.Seek(RecordNumber(99)), nullptr);
    MXRecord record;
    RecordNumber number;
    for (uint64_t expected : {99, 100, 101}) {
        ASSERT_TRUE(stream.Next(record, number));
        EXPECT_EQ(number.Value(), expected);
        EXPECT_EQ(record.TimeStamp(), CountedTime(expected));
    }
}

}  // namespace
}  // namespace lumo
