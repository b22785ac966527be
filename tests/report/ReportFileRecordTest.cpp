// Record layouts of the five format types as the record field descriptor
// reads them: kinds, step identity, step keys, time stamps and dump chunks.

#include "report/CMXReportField.h"
#include "report/CMXReportHeader.h"
#include "report/DumpChunk.h"

#include "mxgen/RecordEncoder.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

// Copies the listed bytes into the record from index 0 in list order; bytes past the list keep
// what a default MXRecord holds, so each test lists every byte the field reads.
MXRecord FromBytes(std::initializer_list<uint8_t> bytes)
{
    MXRecord record;
    size_t i = 0;
    for (uint8_t b : bytes)
        record.bytes[i++] = b;
    return record;
}

// Takes the encoder's bytes unchanged, so the field descriptor reads exactly the layout the writer
// produced.
MXRecord FromGen(const mxgen::Record& generated)
{
    MXRecord record;
    record.bytes = generated.bytes;
    return record;
}

// Multi-core defaults to on, so core numbers come from the record itself unless a test turns it
// off.
CMXReportField FieldFor(int format, bool multiCore = true)
{
    CMXReportField field;
    field.SetFormatType(format);
    field.SetMultiCore(multiCore);
    return field;
}

// Bytes 8..13 are read little-endian: byte 8 (0x9A) is the lowest and byte 13 (0xFF) the highest,
// giving 0xFF123456789A, while bytes 14 and 15 play no part.
TEST(ReportFileRecord, TimeStampIsFortyEightBitsFromBytes8To13)
{
    MXRecord record = FromBytes({0, 0, 0, 0, 0, 0, 0, 0, 0x9A, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xEE, 0xDD});
    EXPECT_EQ(record.TimeStamp(), 0xFF123456789Aull);
}

// Little-endian fields: bytes 0..1 give source 0x0123, byte 2 gives step 0x45, bytes 4..7 give
// data word 0x807FA000, and byte 15 gives core 1.
TEST(ReportFileRecord, FormatFourFieldsFromHandBuiltBytes)
{
    CMXReportField field = FieldFor(4);
    // source 0x123, step 0x45, data word 0x807FA000, time 0x010203040506, core 1
    MXRecord record = FromBytes({0x23, 0x01, 0x45, 0x00, 0x00, 0xA0, 0x7F, 0x80, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
                                 0x00, 0x01});
    EXPECT_EQ(field.SourceNumber(record), 0x1230u);  // shifted up by 4
    EXPECT_EQ(field.StepNumber(record), 0x45);
    EXPECT_EQ(field.DataWord(record), 0x807FA000u);
    EXPECT_EQ(field.CoreNumber(record), 1);
    // The second analog input equals byte 7, the top byte of the data word.
    EXPECT_EQ(field.SecondAnalogInput(record), 0x80);
    EXPECT_TRUE(field.Flag(record, 8));
    EXPECT_FALSE(field.Flag(record, 9));
    EXPECT_TRUE(field.Flag(record, 10));
    EXPECT_EQ(field.Kind(record), RecordKind::TestPoint);
    // In format 4 the step key puts the step above the unshifted 16-bit source: 0x45 << 16 |
    // 0x0123 = 0x450123.
    EXPECT_EQ(field.StepKey(record), 0x450123ull);
    // Composing a source key from the shifted source 0x1230 with mask 0x3FFF0 and pairing it with
    // the step must rebuild the same key as reading it from the record.
    EXPECT_EQ(field.StepKey(ComposeSourceKey(field.SourceNumber(record), 0x80000010, 0x3FFF0), 0x45), 0x450123ull);
}

// Format 1 keeps source 0x50 unshifted, takes step 0x0123 from bytes 4..5, and core 2 can only
// come from byte 2 (0x20), the one set byte outside source, step and time.
TEST(ReportFileRecord, FormatOneKeepsSourceInPlaceAndStepInBytes4To5)
{
    CMXReportField field = FieldFor(1);
    MXRecord record = FromBytes({0x50, 0x00, 0x20, 0x00, 0x23, 0x01, 0x00, 0x00, 0x9A, 0x78, 0x56, 0x34, 0x12, 0x00,
                                 0x00, 0x00});
    EXPECT_EQ(field.SourceNumber(record), 0x50u);
    EXPECT_EQ(field.StepNumber(record), 0x123);
    EXPECT_EQ(field.DataWord(record), 0x12u);  // bits 4..15 of bytes 4..7
    EXPECT_EQ(field.CoreNumber(record), 2);
    EXPECT_EQ(field.Kind(record), RecordKind::TestPoint);
    uint64_t key = field.StepKey(record);
    // Unlike format 4, the step sits from bit 32 upward: 0x123 << 32 | 0x50 = 0x12300000050.
    EXPECT_EQ(key, 0x12300000050ull);
    EXPECT_EQ(field.StepKey(ComposeSourceKey(0x50, 0x80000010, 0x3FFF0), 0x123), key);
    // Byte 2 bit 6 marks a kernel record; a stray byte 0 flag bit is no test point.
    record.bytes[2] |= 0x40;
    EXPECT_EQ(field.Kind(record), RecordKind::Kernel);
    record.bytes[2] &= ~0x40;
    // The kernel bit is cleared first, so this byte 0 bit is the only difference from the test
    // point read above.
    record.bytes[0] |= 0x01;
    EXPECT_EQ(field.Kind(record), RecordKind::Other);
}

// One encoder call, the kind it must read back as and whether IsNumbered holds; make is a plain
// function pointer, so the case lambdas must not capture.
struct KindCase {
    const char* name;
    mxgen::Record (*make)(const mxgen::RecordEncoder&);
    RecordKind kind;
    bool numbered;
};

// Dump chunks are read through their first record only, which is enough for the kind check.
const KindCase kKindCases[] = {
    {"test point", [](const mxgen::RecordEncoder& e) { return e.TestPoint(3, 7, 1000, 1); }, RecordKind::TestPoint,
     false},
    {"numbered", [](const mxgen::RecordEncoder& e) { return e.Numbered(42, 1000, 1); }, RecordKind::TestPoint, true},
    {"variable", [](const mxgen::RecordEncoder& e) { return e.Variable(3, 8, 1000, 0); }, RecordKind::Variable, false},
    {"numbered variable", [](const mxgen::RecordEncoder& e) { return e.Variable(0, 9, 1000, 0, true); },
     RecordKind::Variable, true},
    {"write variable", [](const mxgen::RecordEncoder& e) { return e.WriteVariable(3, 9, 1000, 0); },
     RecordKind::WriteVariable, false},
    {"event", [](const mxgen::RecordEncoder& e) { return e.Event(5, 1000, 0); }, RecordKind::Event, false},
    {"analog notify", [](const mxgen::RecordEncoder& e) { return e.AnalogNotify(3, 7, 1000, 1, 2, 0); },
     RecordKind::AnalogNotify, false},
    {"performance", [](const mxgen::RecordEncoder& e) { return e.Performance(100000, 500, 1); },
     RecordKind::Performance, false},
    {"dump", [](const mxgen::RecordEncoder& e) { return e.DumpChunk({1, 2, 3})[0]; }, RecordKind::Dump, false},
};

// Every case must hold in all five formats, so the encoder and the field descriptor agree on the
// kind bits of each layout.
TEST(ReportFileRecord, KindsOfEveryFormat)
{
    for (int format = 1; format <= 5; ++format) {
        mxgen::RecordEncoder encoder(format);
        CMXReportField field = FieldFor(format);
        for (const KindCase& c : kKindCases) {
            MXRecord record = FromGen(c.make(encoder));
            EXPECT_EQ(field.Kind(record), c.kind) << "format " << format << ", " << c.name;
            EXPECT_EQ(field.IsNumbered(record), c.numbered) << "format " << format << ", " << c.name;
        }
    }
}

TEST(ReportFileRecord, KernelRecordsOnlyInFormatsOneAndTwo)
{
    for (int format : {1, 2}) {
        MXRecord record = FromGen(mxgen::RecordEncoder(format).Kernel(77, 1000, 1));
        CMXReportField field = FieldFor(format);
        EXPECT_EQ(field.Kind(record), RecordKind::Kernel) << format;
        // The kernel argument 77 comes back as the data word in both formats, while only format 1
        // counts the record as no position in time.
        EXPECT_EQ(field.DataWord(record), 77u) << format;
        EXPECT_TRUE(field.IsNoTimePosition(record) == (format == 1)) << format;
    }
    // In format 4 the same byte 14 pattern (flag entries 4 and 5) is an event.
    MXRecord record = FromGen(mxgen::RecordEncoder(2).Kernel(77, 1000, 0));
    EXPECT_EQ(FieldFor(4).Kind(record), RecordKind::Event);
}

// The two records differ only in their time stamps, so equal keys show that time never enters the
// step key.
TEST(ReportFileRecord, SameTestPointGivesSameStepKeyAcrossFormatsTwoAndThree)
{
    // Source 0x0ABC and step 0x0123 fit the 13 bits of format 2.
    MXRecord two = FromGen(mxgen::RecordEncoder(2).TestPoint(0x0ABC, 0x0123, 5000));
    MXRecord three = FromGen(mxgen::RecordEncoder(3).TestPoint(0x0ABC, 0x0123, 6000));
    CMXReportField field2 = FieldFor(2), field3 = FieldFor(3);
    EXPECT_EQ(field2.StepKey(two), field3.StepKey(three));
    // For each format, the source key composed with that format's own mask and the read step must
    // rebuild the key read from the record.
    for (int format = 1; format <= 5; ++format) {
        CMXReportField field = FieldFor(format);
        MXRecord record = FromGen(mxgen::RecordEncoder(format).TestPoint(0x0ABC, 0x0123, 5000));
        uint32_t key = ComposeSourceKey(field.SourceNumber(record), 0x80000010, field.SourceNumberMask());
        EXPECT_EQ(field.StepKey(key, field.StepNumber(record)), field.StepKey(record)) << format;
    }
}

// The fourth TestPoint argument is the core: with multi-core on, 3 comes back; with it off, 0
// comes back whatever the record holds.
TEST(ReportFileRecord, MultiCoreFlagClearPutsEveryRecordOnCoreZero)
{
    for (int format : {1, 4}) {
        MXRecord record = FromGen(mxgen::RecordEncoder(format).TestPoint(1, 2, 3, 3));
        EXPECT_EQ(FieldFor(format, true).CoreNumber(record), 3) << format;
        EXPECT_EQ(FieldFor(format, false).CoreNumber(record), 0) << format;
    }
}

// Format 3 takes 12 bits, so the event's 0xFFF survives whole; from bytes 0x12345678 it keeps the
// low 0x678, format 4 keeps all 32 bits, and format 1 takes bits 4..15, (0x12345678 >> 4) & 0xFFF
// = 0x567.
TEST(ReportFileRecord, DataWordWidthPerFormat)
{
    EXPECT_EQ(FieldFor(3).DataWord(FromGen(mxgen::RecordEncoder(3).Event(0xFFF, 1))), 0xFFFu);
    MXRecord wide = FromBytes({0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12});
    EXPECT_EQ(FieldFor(3).DataWord(wide), 0x678u);
    EXPECT_EQ(FieldFor(4).DataWord(wide), 0x12345678u);
    EXPECT_EQ(FieldFor(1).DataWord(wide), 0x567u);
}

// In format 4, test points and events are positions in time while analog notify and write variable
// records are not; in format 1, events are not either.
TEST(ReportFileRecord, NoTimePositionRecords)
{
    mxgen::RecordEncoder encoder(4);
    CMXReportField field = FieldFor(4);
    EXPECT_FALSE(field.IsNoTimePosition(FromGen(encoder.TestPoint(1, 1, 1))));
    EXPECT_FALSE(field.IsNoTimePosition(FromGen(encoder.Event(1, 1))));
    EXPECT_TRUE(field.IsNoTimePosition(FromGen(encoder.AnalogNotify(1, 1, 1, 0, 0))));
    EXPECT_TRUE(field.IsNoTimePosition(FromGen(encoder.WriteVariable(1, 1, 1))));
    EXPECT_TRUE(FieldFor(1).IsNoTimePosition(FromGen(mxgen::RecordEncoder(1).Event(1, 1))));
}

// Format 6 is stored as the format type but brings no layout, so the masks stay format 2's.
TEST(ReportFileRecord, UnknownLayoutKeepsThePreviousOne)
{
    CMXReportField field = FieldFor(2);
    field.SetFormatType(6);
    EXPECT_EQ(field.FormatType(), 6);
    EXPECT_EQ(field.SourceNumberMask(), 0x1FFF0u);  // still format 2's
}

// The data length of one dump value and the valid byte count each of its records must report.
struct ChunkCase {
    size_t length;
    std::vector<int> validPerRecord;
};

// Each record holds up to 8 bytes, so 21 bytes split 8, 8, 5 and 9 bytes split 8, 1; Add returns
// true only on a chunk's last record, and data bytes 1..n reveal any lost or reordered byte.
TEST(ReportFileRecord, DumpChunkLengths)
{
    const ChunkCase cases[] = {{21, {8, 8, 5}}, {24, {8, 8, 8}}, {4, {4}}, {8, {8}}, {9, {8, 1}}};
    for (int format : {1, 4}) {
        mxgen::RecordEncoder encoder(format);
        CMXReportField field = FieldFor(format);
        for (const ChunkCase& c : cases) {
            std::vector<uint8_t> data(c.length);
            for (size_t i = 0; i < data.size(); ++i)
                data[i] = static_cast<uint8_t>(i + 1);
            std::vector<mxgen::Record> chunk = encoder.DumpChunk(data);
            ASSERT_EQ(chunk.size(), c.validPerRecord.size());
            DumpChunkAssembler assembler;
            for (size_t r = 0; r < chunk.size(); ++r) {
                DumpPart part = ReadDumpPart(field, FromGen(chunk[r]));
                EXPECT_EQ(part.validBytes, c.validPerRecord[r]) << "format " << format << " length " << c.length;
                EXPECT_EQ(assembler.Add(field, FromGen(chunk[r])), r + 1 == chunk.size());
            }
            EXPECT_EQ(assembler.Data(), data);
        }
    }
}

// Four bytes fit in one record, so the chunk completes on its first Add and the short value gives
// those bytes in order.
TEST(ReportFileRecord, ShortValueTakesTheCountOfTheFirstRecord)
{
    CMXReportField field = FieldFor(4);
    DumpChunkAssembler assembler;
    ASSERT_TRUE(assembler.Add(field, FromGen(mxgen::RecordEncoder(4).DumpChunk({0xBE, 0xBA, 0xFE, 0xCA})[0])));
    EXPECT_EQ(assembler.ShortValue(), (std::vector<uint8_t>{0xBE, 0xBA, 0xFE, 0xCA}));
}

// Twenty bytes take three records (8, 8, 4); starting the second chunk before the first ends
// counts the first as broken, and the three-byte chunk completes alone.
TEST(ReportFileRecord, DamagedChunkNeverJoinsTwoValues)
{
    mxgen::RecordEncoder encoder(4);
    CMXReportField field = FieldFor(4);
    auto first = encoder.DumpChunk(std::vector<uint8_t>(20, 0xAA));
    auto second = encoder.DumpChunk(std::vector<uint8_t>(3, 0xBB));
    DumpChunkAssembler assembler;
    assembler.Add(field, FromGen(first[0]));  // the rest of this chunk is lost
    EXPECT_TRUE(assembler.Add(field, FromGen(second[0])));
    EXPECT_EQ(assembler.Data(), std::vector<uint8_t>(3, 0xBB));
    EXPECT_EQ(assembler.BrokenChunks(), 1u);
    // A continuation record with no chunk started is counted as broken and completes nothing.
    EXPECT_FALSE(assembler.Add(field, FromGen(first[2])));  // index 2 with no start
    EXPECT_EQ(assembler.BrokenChunks(), 2u);
}

// The result is (base & ~mask) | (source & mask): 0x4005 & 0x3FFF drops the high bit to 5, and in
// the third case base bit 0x10 lies inside the mask, so 0x80000000 | 0x1230 = 0x80001230.
TEST(ReportFileRecord, SourceKeyComposition)
{
    EXPECT_EQ(ComposeSourceKey(5, 0x80000010, 0x3FFF), 0x80000005u);
    EXPECT_EQ(ComposeSourceKey(0x4005, 0x80000010, 0x3FFF), 0x80000005u);
    EXPECT_EQ(ComposeSourceKey(0x1230, 0x80000010, 0x3FFF0), 0x80001230u);
}

}  // namespace
}  // namespace lumo
