// Marks (".mk2", ".mrk"): the hand-built file, the placing of marks on
// records, conversion on first open written back in the file's own layout,
// and damaged files.

#include "ReportDataTestSupport.h"

#include "mxgen/SideFileWriter.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/FileIo.h"
#include "platform/ResourceTexts.h"
#include "platform/IProgress.h"
#include "report/CMarkData.h"
#include "report/CMXReportData.h"
#include "report/ReportFolder.h"
#include "support/HexFixture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lumo {
namespace {

using test::TempDir;

// Records at 0, 15 and 30 ms after the first (time stamps count 10 ns).
constexpr uint64_t kT0 = 1000;
constexpr uint64_t kMs = 100000;

void WriteMarkReport(const std::string& folder)
{
    test::WriteCountedReport(folder, {6}, 4, [](const mxgen::RecordEncoder& e, uint64_t n) -> mxgen::Record {
        switch (n) {
        case 0: return e.TestPoint(1, 1, kT0);
        case 1: return e.Performance(1000, 5);  // untimed: never marked
        case 2: return e.TestPoint(1, 2, kT0 + 15 * kMs);
        case 3: return e.DumpChunk({1})[0];
        case 4: return e.TestPoint(1, 3, kT0 + 30 * kMs);
        default: return e.TestPoint(1, 4, kT0 + 30 * kMs + 7);
        }
    });
}

mxgen::GenMarks UnplacedMarks()
{
    mxgen::GenMarks marks;
    marks.texts = {"ten", "twelve", "late"};
    marks.times = {10, 12, 100};
    marks.textIndexes = {0, 1, 2};
    marks.options = {4, 5, 6};
    return marks;
}

TEST(Marks, HandBuiltMk2File)
{
    ArchiveReader ar(test::LoadHexFixture("marks_mk2.hex"), "Run.mk2");
    CMarkData marks;
    marks.ReadMk2(ar);
    EXPECT_TRUE(ar.AtEnd());
    ASSERT_EQ(marks.Count(), 3u);
    EXPECT_EQ(marks.Texts(), (std::vector<std::string>{"Start", "Stop"}));
    EXPECT_EQ(marks.Times(), (std::vector<int64_t>{100, 200, 300}));
    EXPECT_EQ(marks.MarkText(RecordNumber(2)), "Start");
    EXPECT_EQ(marks.MarkText(RecordNumber(7)), "Stop");
    EXPECT_FALSE(marks.MarkText(RecordNumber(9)));  // its text index lies outside the texts
    EXPECT_FALSE(marks.MarkText(RecordNumber(3)));
    EXPECT_EQ(marks.MarkOption(RecordNumber(9)), 2);
    EXPECT_FALSE(marks.MarkOption(RecordNumber(8)));
}

// Marks at 10 and 12 ms both reach the record at 15 ms: the first is placed
// there with the record's time stamp, the second is removed; a mark after
// the last record keeps its millisecond time.
TEST(Marks, ConversionPlacesMarksOnTheFirstRecordThatReachesThem)
{
    TempDir dir;
    WriteMarkReport(dir.File("R"));
    CMXReportData data;
    ASSERT_TRUE(data.OpenFolder(nullptr, dir.File("R"), false, 4, nullptr));
    CMarkData marks;
    mxgen::GenMarks gen = UnplacedMarks();
    marks.Texts() = gen.texts;
    marks.Times() = gen.times;
    marks.TextIndexes() = gen.textIndexes;
    marks.Options() = gen.options;
    ASSERT_TRUE(marks.Convert(data, nullptr));
    EXPECT_EQ(marks.Records(), (std::vector<int64_t>{2}));
    EXPECT_EQ(marks.Times(), (std::vector<int64_t>{int64_t(kT0 + 15 * kMs), 100}));
    EXPECT_EQ(marks.TextIndexes(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(marks.Options(), (std::vector<int32_t>{4, 6}));
    EXPECT_EQ(marks.MarkText(RecordNumber(2)), "ten");
    EXPECT_TRUE(marks.Changed());

    CancelAtProgress cancel(0);
    CMarkData again;
    again.Times() = {10};
    again.TextIndexes() = {0};
    EXPECT_FALSE(again.Convert(data, &cancel));
    EXPECT_TRUE(again.Records().empty());
    EXPECT_EQ(again.Times(), (std::vector<int64_t>{10}));
}

class MarksFirstOpen : public ::testing::TestWithParam<bool> {};

// The file converted on first open is written back in its own layout; the
// next open finds records and does not convert again.
TEST_P(MarksFirstOpen, ConvertedAndWrittenBackInItsOwnLayout)
{
    const bool mk2 = GetParam();
    test::ScaleFixture fixture([] {
        mxgen::ScaleOptions options;
        options.records = 10;
        return options;
    }());
    const std::string report = fixture.workspace.environmentFolder + "/Marked";
    WriteMarkReport(report);
    const std::string path = SideFilePath(report, mk2 ? ".mk2" : ".mrk");
    const std::string other = SideFilePath(report, mk2 ? ".mrk" : ".mk2");
    mxgen::WriteMarksFile(path, UnplacedMarks(), mk2);

    CMXReportDataMgr mgr;
    ReportOpenOptions options;
    options.indexTempFolder = fixture.dir.Path();
    ASSERT_TRUE(mgr.Open(report, &fixture.project, options));
    EXPECT_TRUE(mgr.Problems().empty());
    EXPECT_EQ(mgr.Marks().Records(), (std::vector<int64_t>{2}));
    EXPECT_EQ(mgr.Marks().FileLayout(), mk2 ? CMarkData::Layout::Mk2 : CMarkData::Layout::Mrk);
    EXPECT_TRUE(test::ReadFileBytes(other).empty());
    {
        ArchiveReader ar(path);
        CMarkData stored;
        mk2 ? stored.ReadMk2(ar) : stored.ReadMrk(ar);
        EXPECT_EQ(stored.Records(), (std::vector<int64_t>{2}));
        EXPECT_EQ(stored.Times()[0], int64_t(kT0 + 15 * kMs));
        EXPECT_EQ(stored.Options(), mk2 ? (std::vector<int32_t>{4, 6}) : (std::vector<int32_t>{0, 0}));
    }
    // Marks placed already are taken as they are.
    mxgen::GenMarks placed = UnplacedMarks();
    placed.records = {0};
    mxgen::WriteMarksFile(path, placed, mk2);
    const std::string before = test::ReadFileBytes(path);
    mgr.ReloadMarks();
    EXPECT_EQ(mgr.Marks().Records(), (std::vector<int64_t>{0}));
    EXPECT_EQ(mgr.Marks().MarkText(RecordNumber(0)), "ten");
    EXPECT_EQ(test::ReadFileBytes(path), before);
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// When the converted marks cannot be written (a full disk), the file stays
// as it was, no temporary file is left, and the marks are still placed for
// this open.
TEST(Marks, FailedWriteBackLeavesTheFileIntact)
{
    TempDir dir;
    WriteMarkReport(dir.File("Run"));
    const std::string path = SideFilePath(dir.File("Run"), ".mk2");
    mxgen::WriteMarksFile(path, UnplacedMarks(), true);
    const std::string before = test::ReadFileBytes(path);
    const std::vector<std::string> files = FolderNames(dir.File("Run"));
    CMXReportData data;
    ASSERT_TRUE(data.OpenFolder(nullptr, dir.File("Run"), false, 4, nullptr));
    CMarkData marks;
    std::string problem;
    {
        ScopedFileFault full([](FileOperation operation, const std::string&) {
            return operation == FileOperation::Write ? ENOSPC : 0;
        });
        EXPECT_TRUE(marks.Load(dir.File("Run"), data, nullptr, problem));
    }
    EXPECT_EQ(problem, ResFormat(29153, {path, path + ": " + std::strerror(ENOSPC)}));
    EXPECT_EQ(marks.Records(), (std::vector<int64_t>{2}));
    EXPECT_EQ(test::ReadFileBytes(path), before);
    EXPECT_EQ(FolderNames(dir.File("Run")), files);
}

// A read error while the marks are placed keeps nothing of the half-done
// placing: the file stays unplaced (the next open places them again) and
// the marks stay as read, with the reason as the problem.
TEST(Marks, AReadErrorWhilePlacingKeepsTheMarksUnplaced)
{
    TempDir dir;
    WriteMarkReport(dir.File("Run"));
    const std::string path = SideFilePath(dir.File("Run"), ".mk2");
    mxgen::WriteMarksFile(path, UnplacedMarks(), true);
    const std::string before = test::ReadFileBytes(path);
    CMXReportData data;
    ASSERT_TRUE(data.OpenFolder(nullptr, dir.File("Run"), false, 4, nullptr));
    CMarkData marks;
    std::string problem;
    {
        ScopedFileFault failing([](FileOperation operation, const std::string& file) {
            return operation == FileOperation::Read && file.find(".DAT") != std::string::npos ? EIO : 0;
        });
        EXPECT_TRUE(marks.Load(dir.File("Run"), data, nullptr, problem));
    }
    EXPECT_NE(problem.find("could not be placed"), std::string::npos) << problem;
    EXPECT_NE(problem.find(std::strerror(EIO)), std::string::npos) << problem;
    EXPECT_TRUE(marks.Records().empty());
    EXPECT_EQ(marks.Times(), UnplacedMarks().times);
    EXPECT_EQ(test::ReadFileBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MarksFirstOpen, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Mk2" : "Mrk"); });

// A damaged marks file leaves the marks empty with one named problem; every
// cut of a valid file is damage, and the report opens anyway.
TEST(Marks, EveryCutOfAMarksFileLeavesTheMarksEmpty)
{
    TempDir dir;
    WriteMarkReport(dir.File("Run"));
    CMXReportData data;
    ASSERT_TRUE(data.OpenFolder(nullptr, dir.File("Run"), false, 4, nullptr));
    struct Layout {
        const char* extension;
        std::vector<uint8_t> bytes;
    };
    mxgen::GenMarks placed = UnplacedMarks();
    placed.records = {0, 2};
    lumo::ArchiveWriter mrk;
    mxgen::WriteMarksMrk(mrk, placed);
    for (const Layout& layout : {Layout{".mk2", test::LoadHexFixture("marks_mk2.hex")}, Layout{".mrk", mrk.Bytes()}}) {
        const std::string path = SideFilePath(dir.File("Run"), layout.extension);
        for (size_t cut = 0; cut < layout.bytes.size(); ++cut) {
            test::WriteBytes(path, std::vector<uint8_t>(layout.bytes.begin(), layout.bytes.begin() + long(cut)));
            CMarkData marks;
            std::string problem;
            EXPECT_FALSE(marks.Load(dir.File("Run"), data, nullptr, problem)) << layout.extension << cut;
            EXPECT_TRUE(marks.IsEmpty());
            EXPECT_NE(problem.find(layout.extension), std::string::npos);
        }
        test::WriteBytes(path, layout.bytes);
        CMarkData marks;
        std::string problem;
        EXPECT_TRUE(marks.Load(dir.File("Run"), data, nullptr, problem));
        EXPECT_TRUE(problem.empty());
        EXPECT_EQ(marks.Count(), 3u);
        std::remove(path.c_str());
    }
}

TEST(Marks, DamagedFileOnOpenIsOneProblemAndTheReportIsUsable)
{
    test::ScaleFixture fixture([] {
        mxgen::ScaleOptions options;
        options.records = 3000;
        return options;
    }());
    std::vector<uint8_t> bytes = test::LoadHexFixture("marks_mk2.hex");
    bytes.resize(bytes.size() - 3);
    test::WriteBytes(SideFilePath(fixture.Report(), ".mk2"), bytes);
    CMXReportDataMgr mgr;
    ReportOpenOptions options;
    options.indexTempFolder = fixture.dir.Path();
    ASSERT_TRUE(mgr.Open(fixture.Report(), &fixture.project, options));
    ASSERT_EQ(mgr.Problems().size(), 1u);
    EXPECT_NE(mgr.Problems()[0].find(".mk2"), std::string::npos);
    EXPECT_TRUE(mgr.Marks().IsEmpty());
    EXPECT_EQ(mgr.Data().RowCount(), 3000u);
    DecodedRecord record;
    EXPECT_TRUE(mgr.Data().DecodeRow(RowNumber(2999), record));
}

}  // namespace
}  // namespace lumo
