// The scale report writer: a realistic mix of records that the readers take
// apart again, several data files, and a derived report that differs in the
// asked fraction of records.

#include "report/CMXReportField.h"
#include "report/DataFile.h"
#include "report/ReportFileSet.h"

#include "mxgen/ScaleReport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>

namespace lumo {
namespace {

using test::TempDir;

// Opens the folder on construction; ForEach reads each data file in turn up to the record count
// its header gives and requires that none ended early.
struct Stream {
    ReportFileSet files;

    explicit Stream(const std::string& folder) { EXPECT_TRUE(files.OpenFolder(folder, false, nullptr)); }

    template <typename Visit>
    void ForEach(Visit visit)
    {
        for (size_t f = 0; f < files.FileCount(); ++f) {
            SequentialRecordReader reader(files.File(f).path, files.File(f).recordCount);
            MXRecord record;
            while (reader.Next(record))
                visit(record);
            EXPECT_FALSE(reader.ShortFile());
        }
    }
};

// 200000 records at 65536 per file make three full files and one of 3392 records, hence four
// files.
TEST(ReportFileScale, MixOfRecordsWithNestedCallsOnTwoCores)
{
    TempDir dir;
    mxgen::ScaleOptions options;
    options.records = 200000;
    options.recordsPerFile = 65536;
    mxgen::ScaleResult result = mxgen::WriteScaleReport(dir.File("R"), options);
    EXPECT_EQ(result.records, 200000u);
    EXPECT_EQ(result.files, 4u);
    std::vector<mxgen::ScaleFunction> functions = mxgen::ScaleFunctions(options);
    EXPECT_GE(functions.size(), 300u);

    // Step key of entry and exit steps -> function.
    Stream stream(dir.File("R"));
    ASSERT_EQ(stream.files.TotalRecords(), 200000u);
    const CMXReportField& field = stream.files.Field();
    std::map<uint64_t, int> entries, exits;
    for (size_t i = 0; i < functions.size(); ++i) {
        // The function's source number is shifted by 4 to match what the field reports, then
        // composed with mask 0x3FFF0 so its step keys equal those read from records.
        uint32_t key = ComposeSourceKey(functions[i].sourceNumber << 4, 0x80000010, 0x3FFF0);
        entries[field.StepKey(key, functions[i].entryStep)] = static_cast<int>(i);
        exits[field.StepKey(key, functions[i].exitStep)] = static_cast<int>(i);
    }

    std::map<RecordKind, uint64_t> kinds;
    std::map<int, uint64_t> cores;
    std::map<std::pair<int, uint32_t>, std::vector<int>> stacks;  // (core, task) -> calls
    std::map<int, uint32_t> taskOfCore;
    uint64_t lastTime = 0, mismatches = 0, calls = 0;
    size_t deepest = 0;
    // Untimed kinds are counted and then skipped before the time check, since only timed records
    // must ascend across all files.
    stream.ForEach([&](const MXRecord& record) {
        RecordKind kind = field.Kind(record);
        ++kinds[kind];
        if (IsUntimed(kind))
            return;
        EXPECT_GE(record.TimeStamp(), lastTime);
        lastTime = record.TimeStamp();
        int core = field.CoreNumber(record);
        ++cores[core];
        // An event switches its core's current task to the data word, so later calls land on that
        // (core, task) stack.
        if (kind == RecordKind::Event) {
            taskOfCore[core] = field.DataWord(record);
            return;
        }
        if (kind != RecordKind::TestPoint)
            return;
        auto& stack = stacks[{core, taskOfCore[core]}];
        uint64_t key = field.StepKey(record);
        // An entry pushes its function; an exit must pop the same function from the top of its own
        // stack, otherwise it counts as a mismatch and the stack is left as it was.
        if (auto in = entries.find(key); in != entries.end()) {
            stack.push_back(in->second);
            deepest = std::max(deepest, stack.size());
            ++calls;
        } else if (auto out = exits.find(key); out != exits.end()) {
            if (stack.empty() || stack.back() != out->second)
                ++mismatches;
            else
                stack.pop_back();
        }
    });
    for (RecordKind kind : {RecordKind::TestPoint, RecordKind::Event, RecordKind::Performance, RecordKind::Dump,
                            RecordKind::Variable, RecordKind::WriteVariable, RecordKind::AnalogNotify})
        EXPECT_GT(kinds[kind], 0u) << static_cast<int>(kind);
    EXPECT_EQ(kinds[RecordKind::Variable], kinds[RecordKind::Dump]);
    EXPECT_EQ(cores.size(), 2u);
    EXPECT_EQ(mismatches, 0u);
    EXPECT_GE(deepest, 4u);
    EXPECT_GT(calls, 10000u);
}

// At a rate of 0.02, about 2000 of the 100000 records must differ, within ±400, and the count must
// equal what the writer reports as changed.
TEST(ReportFileScale, DerivedReportDiffersInTheAskedFraction)
{
    TempDir dir;
    mxgen::ScaleOptions options;
    options.records = 100000;
    options.diffRate = 0.02;
    options.derivedFolder = dir.File("B");
    mxgen::ScaleResult result = mxgen::WriteScaleReport(dir.File("A"), options);
    Stream a(dir.File("A")), b(dir.File("B"));
    ASSERT_EQ(a.files.TotalRecords(), b.files.TotalRecords());
    std::vector<MXRecord> first;
    a.ForEach([&](const MXRecord& record) { first.push_back(record); });
    uint64_t n = 0, differing = 0;
    // Records are compared by position n, so a differing record may change only its step and must
    // keep its time and source.
    b.ForEach([&](const MXRecord& record) {
        if (record.bytes != first[n].bytes) {
            ++differing;
            EXPECT_EQ(record.TimeStamp(), first[n].TimeStamp());
            EXPECT_EQ(a.files.Field().SourceNumber(record), a.files.Field().SourceNumber(first[n]));
            EXPECT_NE(a.files.Field().StepNumber(record), a.files.Field().StepNumber(first[n]));
        }
        ++n;
    });
    EXPECT_EQ(differing, result.changedRecords);
    EXPECT_NEAR(static_cast<double>(differing) / 100000, 0.02, 0.004);
}

// Every format's reports must open with the header's effective format equal to the one written and
// with no record read as Other.
TEST(ReportFileScale, EveryFormatOpens)
{
    for (int format = 1; format <= 5; ++format) {
        TempDir dir;
        mxgen::ScaleOptions options;
        options.records = 20000;
        options.formatType = format;
        options.sources = format == 2 ? 10 : 24;
        mxgen::WriteScaleReport(dir.File("R"), options);
        Stream stream(dir.File("R"));
        EXPECT_EQ(stream.files.Header().EffectiveFormatType(), format);
        uint64_t other = 0;
        stream.ForEach([&](const MXRecord& record) { other += stream.files.Field().Kind(record) == RecordKind::Other; });
        EXPECT_EQ(other, 0u) << format;
    }
}

// The reader stops at the count it is given, 900, not at the file's 1000 records: one record at
// 700 plus 199 more, leaving the position at 900.
TEST(ReportFileScale, SequentialReaderSeeksAndStopsAtTheCount)
{
    TempDir dir;
    mxgen::ScaleOptions options;
    options.records = 1000;
    mxgen::WriteScaleReport(dir.File("R"), options);
    Stream stream(dir.File("R"));
    MXRecord expected;
    ASSERT_TRUE(stream.files.ReadRecord(RecordNumber(700), expected));
    SequentialRecordReader reader(stream.files.File(0).path, 900, 64);
    reader.Seek(700);
    MXRecord record;
    ASSERT_TRUE(reader.Next(record));
    EXPECT_EQ(record.bytes, expected.bytes);
    uint64_t more = 0;
    while (reader.Next(record))
        ++more;
    EXPECT_EQ(more, 199u);  // up to the count, not the file's end
    EXPECT_EQ(reader.Position(), 900u);
    // With a count of 2000, reading from 990 yields only the 10 records the file has, and the
    // shortfall is reported.
    SequentialRecordReader beyond(stream.files.File(0).path, 2000, 64);
    beyond.Seek(990);
    uint64_t read = 0;
    while (beyond.Next(record))
        ++read;
    EXPECT_EQ(read, 10u);
    EXPECT_TRUE(beyond.ShortFile());
}

}  // namespace
}  // namespace lumo
