// Derived report data: graph bins, variable values assembled from dump
// chunks, events, and the monitor data's own locks.

#include "ReportDataTestSupport.h"

#include "report/CEventReportData.h"
#include "report/CMXMonitData.h"
#include "report/CVarReportData.h"
#include "report/GraphBins.h"

namespace lumo {
namespace {

using test::TempDir;

// Copies only the generated bytes into an MXRecord, so every record fed to the report classes
// below comes straight from the encoder's byte layout.
MXRecord ToRecord(const mxgen::Record& record)
{
    MXRecord out;
    out.bytes = record.bytes;
    return out;
}

// One graph input: the time that picks a bin and the value that the bin aggregates.
struct Sample {
    uint64_t time;
    int64_t value;
};

// One graph case: samples are fed in list order, and each sample's position in the list becomes
// the record number a bin keeps as its first or last record.
struct BinCase {
    const char* name;
    size_t bins;
    std::vector<Sample> samples;
    // Per bin: used, min, last, max, first record, last record (records are sample indexes).
    std::vector<std::array<int64_t, 6>> expected;
    // The bin index CurrentBin() must report once every sample has gone in.
    size_t current;
};

// Makes gtest name a failing case by its name field rather than by a byte dump.
void PrintTo(const BinCase& c, std::ostream* os) { *os << c.name; }

class MonitDataGraph : public ::testing::TestWithParam<BinCase> {};

// As the cases read, Start(1000, n, 10.0) makes bin 0 cover times 1000..1009 and each later bin
// the next ten. A sample at 1025 falls (1025 - 1000) / 10 = 2 bins on. One at 1100 is ten bins on,
// which in a ring of three lands in bin 1.
TEST_P(MonitDataGraph, Bins)
{
    GraphBins<int64_t> graph(1000);
    graph.Start(1000, GetParam().bins, 10.0);
    int64_t index = 0;
    for (const Sample& sample : GetParam().samples)
        graph.AddSample(sample.time, sample.value, index++);
    ASSERT_EQ(graph.Bins().size(), GetParam().expected.size());
    // Unused bins are expected as all zeros, written {} in the table.
    for (size_t b = 0; b < graph.Bins().size(); ++b) {
        const GraphBin<int64_t>& bin = graph.Bins()[b];
        // Packs the fields in the order of BinCase::expected, so one comparison shows the whole
        // bin when it differs.
        std::array<int64_t, 6> got{bin.used, bin.minimum, bin.last, bin.maximum, bin.firstRecord, bin.lastRecord};
        EXPECT_EQ(got, GetParam().expected[b]) << "bin " << b;
    }
    EXPECT_EQ(graph.CurrentBin(), GetParam().current);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonitDataGraph,
    ::testing::Values(
        // Three samples in the first bin (times 1000..1009).
        BinCase{"OneBin", 3, {{1000, 5}, {1003, -2}, {1009, 7}}, {{1, -2, 7, 7, 0, 2}, {}, {}}, 0},
        // Two bins ahead: the skipped bin takes the previous level.
        BinCase{"SkippedBinHoldsTheLevel", 4, {{1001, 5}, {1025, 9}},
                {{1, 5, 5, 5, 0, 0}, {1, 5, 5, 5, 0, 0}, {1, 9, 9, 9, 1, 1}, {}}, 2},
        // A sample before the current bin is ignored.
        BinCase{"EarlierSampleIgnored", 2, {{1015, 1}, {1004, 8}}, {{}, {1, 1, 1, 1, 0, 0}}, 1},
        // Far ahead (k >= n): every bin holds the level, the ring wraps.
        BinCase{"FarAheadFillsEveryBin", 3, {{1000, 4}, {1100, 6}},
                {{1, 4, 4, 4, 0, 0}, {1, 6, 6, 6, 1, 1}, {1, 4, 4, 4, 0, 0}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// One chunk case: the dump bytes, the format that lays them out, and the signedness, byte order
// and bit range applied before the value is compared.
struct ChunkCase {
    const char* name;
    int format;
    std::vector<uint8_t> data;
    bool isSigned;
    CVarReportData::ByteOrder order;
    // In the table a high bit of -1 with width 1 leaves the whole assembled value. BitRange takes
    // bits 11..8 of 0x5AF0, giving 0xA.
    int highBit, width;
    int64_t value;
};

void PrintTo(const ChunkCase& c, std::ostream* os) { *os << c.name; }

class MonitDataVariable : public ::testing::TestWithParam<ChunkCase> {};

// A variable record at sequence 40 and time 1234, followed by its dump records at 41, must yield
// one item. That item carries the variable record's sequence and time, not the dump's.
TEST_P(MonitDataVariable, ValueOfAChunk)
{
    const ChunkCase& c = GetParam();
    TempDir dir;
    mxgen::RecordEncoder encoder(c.format);
    CMXReportField field;
    field.SetFormatType(c.format);
    CVarReportData values(nullptr, field);
    ASSERT_TRUE(values.Open(3, nullptr, 16, dir.Path()));
    values.SetSigned(c.isSigned);
    values.SetByteOrder(c.order);
    values.SetBitRange(c.highBit, c.width);
    values.AddRecord(40, ToRecord(encoder.Variable(1, 6, 1234)));
    // The encoder splits the bytes into as many dump records as they need, and all of them get
    // sequence 41.
    for (const mxgen::Record& dump : encoder.DumpChunk(c.data))
        values.AddRecord(41, ToRecord(dump));
    ASSERT_EQ(values.Count(), 1u);
    std::optional<stVarTestReport> item = values.ValueAt(0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->value, c.value);
    EXPECT_EQ(item->sequence, 40u);
    EXPECT_EQ(item->time, 1234u);
    // With a single item, a time after it still finds item 0.
    EXPECT_EQ(values.FindByTime(5000), 0u);
}

// 01 02 FF read little-endian is 0xFF0201. As a signed 24-bit value that is 0xFF0201 - 0x1000000 =
// -65023. The big-endian case reaches the same number from FF 02 01.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonitDataVariable,
    ::testing::Values(
        ChunkCase{"SignedLittleEndian24Bits", 4, {0x01, 0x02, 0xFF}, true, CVarReportData::ByteOrder::LittleEndian, -1,
                  1, -65023},
        ChunkCase{"UnsignedLittleEndian", 4, {0x01, 0x02, 0xFF}, false, CVarReportData::ByteOrder::LittleEndian, -1, 1,
                  0xFF0201},
        ChunkCase{"SignedBigEndian", 2, {0xFF, 0x02, 0x01}, true, CVarReportData::ByteOrder::BigEndian, -1, 1,
                  -65023},
        ChunkCase{"Format1", 1, {0x34, 0x12}, false, CVarReportData::ByteOrder::LittleEndian, -1, 1, 0x1234},
        ChunkCase{"BitRange", 3, {0xF0, 0x5A}, false, CVarReportData::ByteOrder::LittleEndian, 11, 4, 0xA},
        // Ten bytes in two records: only the first eight make the value.
        ChunkCase{"AtMostEightBytes", 5, {1, 2, 3, 4, 5, 6, 7, 0x80, 9, 10}, false,
                  CVarReportData::ByteOrder::LittleEndian, -1, 1, int64_t(0x8007060504030201ull)}),
    [](const auto& info) { return std::string(info.param.name); });

// A test-point record between the two chunk records drops the partly built value. The second chunk
// record then has no variable record open and adds nothing, so no item is ever counted.
TEST(MonitDataVariableChunks, ARecordBetweenEndsTheValueWithoutOne)
{
    TempDir dir;
    mxgen::RecordEncoder encoder(4);
    CMXReportField field;
    CVarReportData values(nullptr, field);
    ASSERT_TRUE(values.Open(1, nullptr, 16, dir.Path()));
    std::vector<mxgen::Record> chunk = encoder.DumpChunk({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Nine bytes need two records, since one record carries at most eight data bytes here.
    ASSERT_EQ(chunk.size(), 2u);
    values.AddRecord(0, ToRecord(encoder.Variable(1, 6, 10)));
    values.AddRecord(1, ToRecord(chunk[0]));
    values.AddRecord(2, ToRecord(encoder.TestPoint(1, 1, 11)));
    values.AddRecord(3, ToRecord(chunk[1]));
    values.AddRecord(4, ToRecord(chunk[1]));  // a stray dump without a variable record
    EXPECT_EQ(values.Count(), 0u);
}

// The monitor form passes each assembled value on to its graph; four bins are asserted below.
TEST(MonitDataVariableChunks, MonitorFormFeedsItsGraph)
{
    TempDir dir;
    mxgen::RecordEncoder encoder(4);
    CMXReportField field;
    CVarMonitReportData values(nullptr, field);
    ASSERT_TRUE(values.Open(2, nullptr, 16, dir.Path()));
    values.StartGraph(0, 4, 100.0);
    // Variable times are 30, 90 and 10 with values 3, 9 and 1. All three land in bin 0, which
    // keeps minimum 1, maximum 9 and the last value added, 1.
    for (uint8_t v : {3, 9, 1}) {
        values.AddRecord(v, ToRecord(encoder.Variable(1, 6, 10 * v)));
        values.AddRecord(v, ToRecord(encoder.DumpChunk({v})[0]));
    }
    std::vector<GraphBin<int64_t>> bins = values.GraphSnapshot();
    ASSERT_EQ(bins.size(), 4u);
    EXPECT_TRUE(bins[0].used);
    EXPECT_EQ(bins[0].minimum, 1);
    EXPECT_EQ(bins[0].maximum, 9);
    EXPECT_EQ(bins[0].last, 1);
}

// Each format gets its own encoder, field and event data, opened in the same folder. A second
// event numbered 1 at time 600 gives the smallest, largest and time lookups two items to choose
// between.
TEST(MonitDataEvents, EventNumbersPerFormatAndRange)
{
    TempDir dir;
    struct Case {
        int format;
        uint32_t event;
        int32_t expected;
    } cases[] = {{3, 0xFFF, -1}, {3, 0x123, 0x123}, {1, 0xABC, 0xABC}, {4, 0x12345678, 0x12345678}};
    for (const Case& c : cases) {
        mxgen::RecordEncoder encoder(c.format);
        CMXReportField field;
        field.SetFormatType(c.format);
        CEventReportData events(field);
        ASSERT_TRUE(events.Open(16, dir.Path()));
        events.AddEvent(7, ToRecord(encoder.Event(c.event, 500)));
        events.AddEvent(8, ToRecord(encoder.Event(1, 600)));
        stEventTestReport item;
        ASSERT_TRUE(events.Get(0, item));
        EXPECT_EQ(item.eventNumber, c.expected) << c.format;
        EXPECT_EQ(item.sequence, 7u);
        EXPECT_EQ(item.time, 500u);
        EXPECT_EQ(events.FirstTime(), 500u);
        EXPECT_EQ(events.SmallestEvent(), std::min(c.expected, 1));
        EXPECT_EQ(events.LargestEvent(), std::max(c.expected, 1));
        // Times 599 and 600 straddle the second event: 599 still finds item 0, and 600 finds item
        // 1.
        EXPECT_EQ(events.FindByTime(599), 0u);
        EXPECT_EQ(events.FindByTime(600), 1u);
        // Close leaves no items behind, so the next pass of the loop starts from an empty list.
        events.Close();
        EXPECT_EQ(events.Count(), 0u);
    }
}

// Two monitor objects given the same mutex names open one folder, and both read from it, one from
// each end.
TEST(MonitDataShared, NamedLocksReadTheSameRecords)
{
    TempDir dir;
    // One report of 300 records; CountedTime gives the time stamp written for each index.
    test::WriteCountedReport(dir.File("R"), {300});
    CMXMonitData first, second;
    first.SetMutexNames("monit-buffers", "monit-data");
    second.SetMutexNames("monit-buffers", "monit-data");
    ASSERT_TRUE(first.OpenFolder(nullptr, dir.File("R"), false, 32, nullptr));
    ASSERT_TRUE(second.OpenFolder(nullptr, dir.File("R"), false, 32, nullptr));
    MXRecord record;
    ASSERT_TRUE(first.ReadRecord(RecordNumber(299), record));
    EXPECT_EQ(record.TimeStamp(), test::CountedTime(299));
    ASSERT_TRUE(second.ReadRecord(RecordNumber(0), record));
    EXPECT_EQ(record.TimeStamp(), test::CountedTime(0));
    first.CountRecord();
    EXPECT_EQ(first.RecordsSeen(), 1u);
    // Asked for 900 bins, the snapshot is expected to hold kMaxBins entries.
    first.StartGraph(0, 900, 1.0);
    EXPECT_EQ(first.GraphSnapshot().size(), CMXMonitData::kMaxBins);
}

}  // namespace
}  // namespace lumo
