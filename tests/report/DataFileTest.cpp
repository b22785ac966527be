// Data files and their headers: the hand-built fixtures, truncation at every
// offset, and the inputs an open must refuse with one clear message.

#include "report/CMXReportHeader.h"
#include "report/DumpChunk.h"
#include "report/ReportFileSet.h"
#include "report/ReportFolder.h"
#include "platform/ResourceTexts.h"

#include "mxgen/ReportWriter.h"
#include "support/HexFixture.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <filesystem>
#include <cstring>
#include <gtest/gtest.h>

namespace lumo {
namespace {

using test::LoadHexFixture;
using test::RecordingNotifier;
using test::TempDir;

// Writes the fixture, or its first length bytes, under the first data file name. The default
// SIZE_MAX never truncates, so the whole fixture is written.
std::string WriteFixture(const TempDir& dir, const std::string& fixture, size_t length = SIZE_MAX)
{
    std::vector<uint8_t> bytes = LoadHexFixture(fixture);
    if (length < bytes.size())
        bytes.resize(length);
    std::string path = dir.File("AS00000000.DAT");
    test::WriteBytes(path, bytes);
    return path;
}

// Reads one record by its global number. A failed read is reported with that number, and an empty
// record is still returned so the caller can continue.
MXRecord Read(ReportFileSet& files, uint64_t n)
{
    MXRecord record;
    EXPECT_TRUE(files.ReadRecord(RecordNumber(n), record)) << "record " << n;
    return record;
}

TEST(DataFile, FormatOneFixture)
{
    TempDir dir;
    // The fixture consists of a 512-byte header followed by four 16-byte records; the later record
    // counts depend on this layout.
    ASSERT_EQ(LoadHexFixture("report_format1.hex").size(), 512u + 4 * 16);
    WriteFixture(dir, "report_format1.hex");
    ReportFileSet files;
    RecordingNotifier notifier;
    // A successful open posts nothing to the notifier; any message would mean the header was
    // refused or flagged.
    ASSERT_TRUE(files.OpenFolder(dir.Path(), false, &notifier));
    EXPECT_TRUE(notifier.messages.empty());
    const CMXReportHeader& header = files.Header();
    EXPECT_EQ(header.Version(), 0x400u);
    // The version prints with its last two hex digits as separate parts, so 0x400 reads as
    // Ver.4.0.0.
    EXPECT_EQ(header.VersionText(), "Ver.4.0.0");
    EXPECT_EQ(header.EffectiveFormatType(), 1);
    EXPECT_TRUE(header.ExtendedType());
    EXPECT_TRUE(header.MultiCore());
    EXPECT_EQ(header.PerformanceScale(), 50u);
    EXPECT_EQ(header.StartTime(), 1600000000);
    EXPECT_EQ(files.TotalRecords(), 4u);

    const CMXReportField& field = files.Field();
    MXRecord tp = Read(files, 0);
    EXPECT_EQ(field.Kind(tp), RecordKind::TestPoint);
    EXPECT_EQ(field.SourceNumber(tp), 0x50u);
    EXPECT_EQ(field.StepNumber(tp), 0x123);
    EXPECT_EQ(field.CoreNumber(tp), 2);
    EXPECT_EQ(tp.TimeStamp(), 0x123456789Aull);

    DumpChunkAssembler chunk;
    // A dump spreads over several records: Add returns false while more pieces are expected and
    // true once the last arrives. The assembled bytes then run across both records, 13 in all.
    EXPECT_FALSE(chunk.Add(field, Read(files, 1)));
    EXPECT_TRUE(chunk.Add(field, Read(files, 2)));
    EXPECT_EQ(chunk.Data(), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB,
                                                  0xCC, 0xDD}));

    MXRecord event = Read(files, 3);
    EXPECT_EQ(field.Kind(event), RecordKind::Event);
    EXPECT_EQ(field.DataWord(event), 0x2Au);
    MXRecord beyond;
    // Record 4 lies one past the last record, so the read fails without throwing.
    EXPECT_FALSE(files.ReadRecord(RecordNumber(4), beyond));
}

TEST(DataFile, FormatFourFixtureWithUnknownDataSize)
{
    TempDir dir;
    WriteFixture(dir, "report_format4.hex");
    ReportFileSet files;
    ASSERT_TRUE(files.OpenFolder(dir.Path(), false, nullptr));
    const CMXReportHeader& header = files.Header();
    EXPECT_EQ(header.VersionText(), "Ver.4.1.0");
    // This fixture's header leaves the data size unset, so the record count comes from the file
    // length: the bytes after the 512-byte header, divided by 16.
    EXPECT_EQ(files.TotalRecords(), 8u);  // from the file length
    EXPECT_EQ(header.StartTime(), 0);     // not valid in the file
    EXPECT_TRUE(header.StartTimeValid());
    EXPECT_EQ(header.PerformanceScale(), 100u);
    EXPECT_EQ(header.PerformancePeriodOverride(), 250u);
    EXPECT_FALSE(header.ExtendedType());

    const CMXReportField& field = files.Field();
    const RecordKind kinds[] = {RecordKind::Performance, RecordKind::TestPoint, RecordKind::Variable,
                                RecordKind::Dump,        RecordKind::Event,     RecordKind::WriteVariable,
                                RecordKind::AnalogNotify, RecordKind::TestPoint};
    // Record kinds are decoded with the format-4 field layout; the file holds one record of each
    // kind, in this order.
    for (uint64_t n = 0; n < 8; ++n)
        EXPECT_EQ(field.Kind(Read(files, n)), kinds[n]) << "record " << n;
    MXRecord numbered = Read(files, 2);
    EXPECT_TRUE(field.IsNumbered(numbered));
    EXPECT_EQ(field.StepNumber(numbered), 7);
    MXRecord performance = Read(files, 0);
    EXPECT_EQ(performance.Word32(0), 100000u);
    EXPECT_EQ(performance.Word32(8), 5000u);
    DumpChunkAssembler value;
    EXPECT_TRUE(value.Add(field, Read(files, 3)));
    EXPECT_EQ(value.ShortValue(), (std::vector<uint8_t>{0xBE, 0xBA, 0xFE, 0xCA}));
    EXPECT_EQ(field.DataWord(Read(files, 4)), 3u);
    MXRecord analog = Read(files, 6);
    EXPECT_TRUE(field.Flag(analog, 8));
    EXPECT_TRUE(field.Flag(analog, 10));
    EXPECT_EQ(field.SecondAnalogInput(analog), 0x80);
    // StepKey is a single integer for the test-point record 1, checked against a fixed value.
    EXPECT_EQ(field.StepKey(Read(files, 1)), 0x450123ull);
}

// A fixture cut at every length opens cleanly or fails with one message;
// it counts the records it still holds, whatever its header claims, and
// every one of them reads, none beyond.
TEST(DataFile, TruncationAtEveryOffset)
{
    for (const char* fixture : {"report_format1.hex", "report_format4.hex"}) {
        size_t full = LoadHexFixture(fixture).size();
        // The loop includes length == full, so the complete fixture is also checked along with
        // every cut.
        for (size_t length = 0; length <= full; ++length) {
            TempDir dir;
            std::string path = WriteFixture(dir, fixture, length);
            ReportFileSet files;
            RecordingNotifier notifier;
            bool opened = files.Open({path}, false, &notifier);
            // Below 512 bytes the header itself is incomplete, so the open fails with exactly one
            // message and leaves no file in the set.
            if (length < 512) {
                EXPECT_FALSE(opened) << fixture << " cut at " << length;
                EXPECT_EQ(notifier.messages.size(), 1u) << fixture << " cut at " << length;
                EXPECT_EQ(files.FileCount(), 0u);
                continue;
            }
            ASSERT_TRUE(opened) << fixture << " cut at " << length;
            // Only whole records count: a cut at 575 bytes of format 1 leaves (575 − 512) / 16 = 3
            // records, and the partial fourth is ignored.
            uint64_t present = (length - 512) / 16;
            EXPECT_EQ(files.TotalRecords(), present) << fixture << " cut at " << length;
            // The loop also tries the first missing record number, which must fail; every record
            // before it must succeed.
            for (uint64_t n = 0; n <= present; ++n) {
                MXRecord record;
                EXPECT_EQ(files.ReadRecord(RecordNumber(n), record), n < present)
                    << fixture << " cut at " << length << ", record " << n;
            }
        }
    }
}

// One header variant for VersionAcceptance: its stored version, format-type field and format-valid
// flag, with the expected acceptance and effective format type.
struct HeaderCase {
    const char* name;
    uint32_t version;
    uint32_t formatType;
    bool formatValid;
    bool accepted;
    int effectiveFormat;
};

TEST(DataFile, VersionAcceptance)
{
    const HeaderCase cases[] = {
        {"0x300 without format type", 0x300, 0, true, true, 6},
        {"0x200 format 3 with format-valid flag", 0x200, 3, true, true, 3},
        {"0x200 format 3 without format-valid flag", 0x200, 3, false, false, 3},
        {"0x200 format 6 with format-valid flag", 0x200, 6, true, false, 6},
        {"0x200 without format type", 0x200, 0, true, false, 6},
        {"0x10000 format 4", 0x10000, 4, false, true, 4},
        {"0x10001 format 4 with format-valid flag", 0x10001, 4, true, true, 4},
        {"0x10001 format 4 without format-valid flag", 0x10001, 4, false, false, 4},
    };
    for (const HeaderCase& c : cases) {
        TempDir dir;
        mxgen::ReportFolderOptions options;
        options.header.version = c.version;
        options.header.formatType = c.formatType;
        options.header.formatValid = c.formatValid;
        options.writeTimeIndex = false;
        {
            // The writer sits in its own scope so that its destructor finishes the folder's files
            // before they are opened.
            mxgen::ReportFolderWriter writer(dir.Path(), options);
            writer.Add(mxgen::RecordEncoder(4).TestPoint(1, 2, 3));
        }
        ReportFileSet files;
        RecordingNotifier notifier;
        // In non-quiet mode, an unacceptable version or format combination fails the open and
        // posts exactly one message, which names the data file.
        EXPECT_EQ(files.OpenFolder(dir.Path(), false, &notifier), c.accepted) << c.name;
        EXPECT_EQ(notifier.messages.size(), c.accepted ? 0u : 1u) << c.name;
        if (c.accepted) {
            EXPECT_EQ(files.Header().EffectiveFormatType(), c.effectiveFormat) << c.name;
            // An effective format of 6 still decodes records with the format-4 masks.
            if (c.effectiveFormat == 6) {  // the layout stays format 4's
                EXPECT_EQ(files.Field().SourceNumberMask(), 0x3FFF0u) << c.name;
            }
        } else {
            EXPECT_NE(notifier.messages[0].find("AS00000000.DAT"), std::string::npos) << c.name;
        }
        // Quiet operation accepts any version and says nothing.
        RecordingNotifier quiet;
        // The same ReportFileSet is reopened in quiet mode; quiet opens accept every case in the
        // table and post nothing.
        EXPECT_TRUE(files.OpenFolder(dir.Path(), true, &quiet)) << c.name;
        EXPECT_TRUE(quiet.messages.empty()) << c.name;
    }
}

TEST(DataFile, StoredVersionIsNormalised)
{
    // Stored versions of 0, 0x100 and 0x20000 are all read back as 0x290, while 0x400 is kept as
    // it is.
    for (auto [stored, normalised] : {std::pair{0u, 0x290u}, {0x100u, 0x290u}, {0x20000u, 0x290u}, {0x400u, 0x400u}}) {
        TempDir dir;
        mxgen::ReportFolderOptions options;
        options.header.version = stored;
        // Here the writer is a temporary, so it is finished at the end of this statement, before
        // the open below.
        mxgen::ReportFolderWriter(dir.Path(), options).Add(mxgen::RecordEncoder(4).TestPoint(1, 2, 3));
        ReportFileSet files;
        ASSERT_TRUE(files.OpenFolder(dir.Path(), true, nullptr));
        EXPECT_EQ(files.Header().Version(), normalised) << stored;
    }
}

TEST(DataFile, BadFoldersAndHeaders)
{
    TempDir dir;
    RecordingNotifier notifier;
    ReportFileSet files;

    // A folder that does not exist and one without data files: no data files.
    EXPECT_FALSE(files.OpenFolder(dir.File("missing"), false, &notifier));
    EXPECT_FALSE(files.OpenFolder(dir.Path(), false, &notifier));
    // A file shorter than a header is not a data file at all.
    test::WriteBytes(dir.File("AS00000000.DAT"), std::vector<uint8_t>(511, 0));
    EXPECT_FALSE(files.OpenFolder(dir.Path(), false, &notifier));
    ASSERT_EQ(notifier.messages.size(), 3u);
    EXPECT_EQ(notifier.messages[0], ResText(20040));
    EXPECT_EQ(notifier.messages[2], ResText(20040));

    // A foreign file of header size: the header cannot be read.
    std::vector<uint8_t> foreign = LoadHexFixture("report_format4.hex");
    // Changing one of the header's opening bytes keeps the file at full size but makes it
    // unreadable as a header. The message then reports a foreign file rather than a missing one.
    foreign[12] = '_';
    test::WriteBytes(dir.File("AS00000000.DAT"), foreign);
    notifier.messages.clear();
    EXPECT_FALSE(files.OpenFolder(dir.Path(), false, &notifier));
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("not a test report data file"), std::string::npos);
    EXPECT_EQ(files.FileCount(), 0u);
    // Quiet: no message, still refused.
    notifier.messages.clear();
    // Quiet mode suppresses the message but does not turn this failure into success.
    EXPECT_FALSE(files.OpenFolder(dir.Path(), true, &notifier));
    EXPECT_TRUE(notifier.messages.empty());
}

// A header that claims more data than its file holds: the file counts the
// records it holds, whatever the claim (a claim of 2^40 bytes in a file of
// eight records must not make anything size its work by 2^36 records).
TEST(DataFile, ShorterThanItsHeaderSaysCountsTheRecordsItHolds)
{
    // Each claimed size, including the all-ones maximum, is larger than the data in the file.
    for (uint64_t claimed : {uint64_t(256), uint64_t(1) << 24, uint64_t(1) << 32, uint64_t(1) << 40, ~uint64_t(0)}) {
        TempDir dir;
        std::vector<uint8_t> bytes = LoadHexFixture("report_format4.hex");
        // The data size field sits at byte 16 of the header and is copied in host byte order.
        std::memcpy(bytes.data() + 16, &claimed, sizeof claimed);
        // Seven trailing bytes are less than one 16-byte record, so they must not add a ninth
        // record.
        bytes.resize(bytes.size() + 7, 0);  // and a piece of a ninth record
        test::WriteBytes(dir.File("AS00000000.DAT"), bytes);
        ReportFileSet files;
        ASSERT_TRUE(files.OpenFolder(dir.Path(), false, nullptr));
        EXPECT_EQ(files.TotalRecords(), 8u) << claimed;
        MXRecord record;
        EXPECT_TRUE(files.ReadRecord(RecordNumber(7), record));
        EXPECT_FALSE(files.ReadRecord(RecordNumber(8), record));
        std::vector<MXRecord> block(16);
        // A block read of 16 records from the start returns only the 8 records the file actually
        // holds.
        EXPECT_EQ(files.ReadRecords(0, 0, block.size(), block.data()), 8u);
    }
}

// A header that claims less than its file holds (a report still being
// recorded) is taken at its word.
TEST(DataFile, LongerThanItsHeaderSaysCountsTheClaim)
{
    TempDir dir;
    std::vector<uint8_t> bytes = LoadHexFixture("report_format4.hex");
    // This is the low byte of the data size. 48 / 16 gives 3 records, even though the file holds
    // 8.
    bytes[16] = 0x30;  // data size 48: three of its eight records
    test::WriteBytes(dir.File("AS00000000.DAT"), bytes);
    ReportFileSet files;
    ASSERT_TRUE(files.OpenFolder(dir.Path(), false, nullptr));
    EXPECT_EQ(files.TotalRecords(), 3u);
}

TEST(DataFile, RecordCountFollowsFileLengthWhenDataSizeIsZero)
{
    // With the data size left at zero, the count comes from the length. For 1000000 bytes that is
    // (1000000 − 512) / 16 = 62468 whole records, and the leftover bytes are ignored.
    for (auto [length, records] : {std::pair<uint64_t, uint64_t>{512 + 16 * 1000, 1000}, {1000000, 62468}}) {
        TempDir dir;
        std::vector<uint8_t> bytes = LoadHexFixture("report_format4.hex");
        bytes.resize(length, 0);
        test::WriteBytes(dir.File("AS00000000.DAT"), bytes);
        ReportFileSet files;
        ASSERT_TRUE(files.OpenFolder(dir.Path(), false, nullptr));
        EXPECT_EQ(files.TotalRecords(), records) << length;
    }
}

TEST(DataFile, FreshHeaderDefaults)
{
    CMXReportHeader header;
    // A new header fills its 16-byte signature, a zero data size and version 0x410. The
    // format-type field reads zero while the field descriptor still uses format 4 with multi-core
    // set.
    EXPECT_EQ(std::string(header.Raw().signature, 16), "PLKC-MX-DATA.   ");
    EXPECT_EQ(header.DataSize(), 0u);
    EXPECT_EQ(header.Raw().writtenOne, 1u);
    EXPECT_EQ(header.Version(), 0x410u);
    EXPECT_EQ(header.FormatTypeField(), 0u);
    EXPECT_EQ(header.Flags(), 0x04u);
    EXPECT_EQ(header.Field().FormatType(), 4);
    EXPECT_TRUE(header.Field().MultiCore());
    // The version text shows the last two hex digits as separate parts and prints everything above
    // them as the first part: 0x10000 gives Ver.100.0.0 and 0x5 gives Ver.0.0.5.
    EXPECT_EQ(VersionText(0x10000), "Ver.100.0.0");
    EXPECT_EQ(VersionText(0x5), "Ver.0.0.5");
}

TEST(DataFile, SetFormatTypeReconfiguresTheDescriptor)
{
    CMXReportHeader header;
    // SetFormatType writes the stored field and also rebuilds the descriptor's masks, so format 2
    // uses a different source-number mask from format 4.
    header.SetFormatType(2);
    EXPECT_EQ(header.Field().SourceNumberMask(), 0x1FFF0u);
    EXPECT_EQ(header.FormatTypeField(), 2u);
}

TEST(DataFile, GlobalNumbersAcrossSeveralFiles)
{
    TempDir dir;
    mxgen::ReportFolderOptions options;
    // With 100 records per file, 250 records are split into files of 100, 100 and 50 records.
    options.recordsPerFile = 100;
    {
        mxgen::ReportFolderWriter writer(dir.Path(), options);
        for (uint32_t i = 0; i < 250; ++i)
            writer.Add(writer.Encoder().TestPoint(1, static_cast<uint16_t>(i), 1000 + i));
    }
    ReportFileSet files;
    ASSERT_TRUE(files.OpenFolder(dir.Path(), false, nullptr));
    ASSERT_EQ(files.FileCount(), 3u);
    EXPECT_EQ(files.TotalRecords(), 250u);
    EXPECT_EQ(files.File(2).first, RecordNumber(200));
    EXPECT_EQ(files.File(2).recordCount, 50u);
    EXPECT_EQ(files.FileOf(RecordNumber(99)), 0u);
    EXPECT_EQ(files.FileOf(RecordNumber(100)), 1u);
    // FileOf maps a global record number to the index of its file; a number past the last record
    // has no file.
    EXPECT_EQ(files.FileOf(RecordNumber(250)), std::nullopt);
    for (uint64_t n : {0u, 99u, 100u, 199u, 200u, 249u})
        EXPECT_EQ(files.Field().StepNumber(Read(files, n)), n) << n;

    // A file of the set that grows (a report still being recorded).
    files.AddFile(files.File(0).path, 120);
    EXPECT_EQ(files.File(1).first, RecordNumber(120));
    EXPECT_EQ(files.TotalRecords(), 270u);
}

TEST(DataFile, ListingKeepsLongEnoughDataFilesInNameOrder)
{
    TempDir dir;
    std::vector<uint8_t> data = LoadHexFixture("report_format4.hex");
    // The names differ only in case, so the listing must match the name pattern without regard to
    // case.
    for (const char* name : {"AS00000002.DAT", "as00000001.dat", "AS00000000.DAT"})
        test::WriteBytes(dir.File(name), data);
    test::WriteBytes(dir.File("AS00000003.DAT"), std::vector<uint8_t>(100, 0));  // too short
    test::WriteBytes(dir.File("AS0000004.DAT"), data);                           // 7 digits
    test::WriteBytes(dir.File("XS00000005.DAT"), data);
    std::filesystem::create_directory(dir.File("AS00000009.DAT"));
    // Only three files qualify: names with AS and eight digits, regular files, and files at least
    // a header long. They are listed in numeric order regardless of case; the short file, the
    // seven-digit name, the wrong prefix and the directory are all skipped.
    std::vector<std::string> listed = ListDataFiles(dir.Path());
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], dir.File("AS00000000.DAT"));
    EXPECT_EQ(listed[1], dir.File("as00000001.dat"));
    EXPECT_EQ(listed[2], dir.File("AS00000002.DAT"));
}

TEST(DataFile, GapInFileNumbersReadsTheListedFiles)
{
    TempDir dir;
    mxgen::RecordEncoder encoder(4);
    for (auto [number, step] : {std::pair{0u, 10}, {2u, 20}}) {
        // Only files 0 and 2 are written, so the number sequence has a gap; each file gets default
        // header options and one test point.
        mxgen::DataFileWriter file(mxgen::DataFilePath(dir.Path(), number), mxgen::DataHeaderOptions{});
        file.Add(encoder.TestPoint(1, static_cast<uint16_t>(step), 100));
    }
    ReportFileSet files;
    ASSERT_TRUE(files.OpenFolder(dir.Path(), false, nullptr));
    ASSERT_EQ(files.TotalRecords(), 2u);
    // Record 1 is the only record in file 2, so reading it proves the gap does not shift record
    // numbers.
    EXPECT_EQ(files.Field().StepNumber(Read(files, 1)), 20);
}

TEST(DataFile, FolderFileNames)
{
    EXPECT_EQ(DataFileName(12), "AS00000012.DAT");
    EXPECT_EQ(ReportFolderName("C:\\data\\Run.01\\"), "Run.01");
    EXPECT_EQ(TimeIndexFilePath("/data/Run.01"), "/data/Run.01/Run.01.ttd");
    EXPECT_EQ(SideFilePath("/data/Run.01", ".tps"), "/data/Run.01/Run.tps");
    EXPECT_EQ(SideFilePath("/data/Run", ".mk2"), "/data/Run/Run.mk2");
}

}  // namespace
}  // namespace lumo
