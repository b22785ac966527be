// The archive format against bytes worked out by hand from the format's rules.

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "support/HexFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

using test::ParseHex;

// The second argument names the stream, and error texts can carry that name; the cut test below
// checks this for its own name.
ArchiveReader Reader(const std::string& hex)
{
    return ArchiveReader(ParseHex(hex), "fixture");
}

struct StringCase {
    const char* name;
    const char* hex;
    std::u16string expected;
};

// Lets gtest print a case by its name rather than by its fields.
void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

class ArchiveStringForms : public ::testing::TestWithParam<StringCase> {};

// AtEnd after the read checks that the length form consumed exactly the string's bytes.
TEST_P(ArchiveStringForms, ReadsEveryLengthForm)
{
    ArchiveReader reader = Reader(GetParam().hex);
    EXPECT_EQ(reader.ReadStringUtf16(), GetParam().expected);
    EXPECT_TRUE(reader.AtEnd());
}

std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

std::string HexRepeat(const std::string& unit, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += unit;
    return out;
}

// In the Unicode forms the length counts UTF-16 units, not bytes: "02 4100 E900" is two units of
// two bytes each. The surrogate pair is two units for one character. The last argument names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Forms, ArchiveStringForms,
    ::testing::Values(
        StringCase{"AnsiEmpty", "00", u""},
        StringCase{"AnsiByteLength", "03 41 42 43", u"ABC"},
        StringCase{"UnicodeEmpty", "FF FEFF 00", u""},
        StringCase{"UnicodeByteLength", "FF FEFF 02 4100 E900", u"A\u00e9"},
        StringCase{"UnicodeSurrogatePair", "FF FEFF 02 3DD8 00DE", u"\U0001F600"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Archive, ReadsWordAndLongLengthForms)
{
    // 300 characters: 0xFF, then the 16-bit length 0x012C.
    ArchiveReader ansiWord = Reader("FF 2C01" + HexRepeat("61", 300));
    EXPECT_EQ(ansiWord.ReadString(), std::string(300, 'a'));

    ArchiveReader unicodeWord = Reader("FF FEFF FF 2C01" + HexRepeat("6200", 300));
    EXPECT_EQ(unicodeWord.ReadStringUtf16(), Repeat(u'b', 300));

    // 0xFFFF characters: 0xFF, 0xFFFF, then the 32-bit length.
    ArchiveReader unicodeLong = Reader("FF FEFF FF FFFF FFFF0000" + HexRepeat("6300", 0xFFFF));
    EXPECT_EQ(unicodeLong.ReadStringUtf16(), Repeat(u'c', 0xFFFF));
}

// Even the narrow string "A" is written in the Unicode form. 255 characters need the 16-bit
// length, because a one-byte 0xFF would be read as the escape.
TEST(Archive, WriterProducesTheUnicodeFormsByteForByte)
{
    ArchiveWriter writer;
    writer.WriteString("A");
    writer.WriteStringUtf16(Repeat(u'x', 255));
    writer.WriteStringUtf16(Repeat(u'y', 0xFFFE));
    const auto& bytes = writer.Bytes();
    std::vector<uint8_t> expectedStart = ParseHex("FF FEFF 01 4100  FF FEFF FF FF00");
    ASSERT_GE(bytes.size(), expectedStart.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + expectedStart.size()), expectedStart);
    // 0xFFFE characters cannot use the 16-bit form (it is the Unicode marker).
    size_t third = 6 + 6 + 255 * 2;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + third, bytes.begin() + third + 10),
              ParseHex("FF FEFF FF FFFF FEFF0000"));
}

TEST(Archive, CountsAndArrays)
{
    ArchiveReader reader = Reader(
        "0300"                          // compact count 3
        "FFFF 10000100"                 // compact count 0x10010
        "0200 01000000 FEFFFFFF"        // int32 array {1, -2}
        "0100 FF FEFF 01 7A00"          // string array {"z"}
        "0300 01 00 05"                 // bool array {true, false, true}
        "00E1F50500000000");            // time64 100000000
    EXPECT_EQ(reader.ReadCount(), 3u);
    EXPECT_EQ(reader.ReadCount(), 0x10010u);
    EXPECT_EQ(reader.ReadInt32Array(), (std::vector<int32_t>{1, -2}));
    EXPECT_EQ(reader.ReadStringArray(), (std::vector<std::string>{"z"}));
    EXPECT_EQ(reader.ReadBoolArray(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(reader.ReadTime(), 100000000);
    EXPECT_TRUE(reader.AtEnd());

    ArchiveWriter writer;
    writer.WriteCount(3);
    writer.WriteCount(0x10010);
    writer.WriteInt32Array({1, -2});
    writer.WriteStringArray({"z"});
    writer.WriteBoolArray({true, false, true});
    writer.WriteTime(100000000);
    // The writer matches the bytes read above except in the bool array: the reader takes 05 as
    // true, but the writer writes 01.
    EXPECT_EQ(writer.Bytes(), ParseHex("0300 FFFF10000100 0200 01000000 FEFFFFFF 0100 FFFEFF017A00 0300010001"
                                       "00E1F50500000000"));
}

TEST(Archive, ArraysOfEveryWidth)
{
    const std::string hex =
        "0200 7F 80"                                  // bytes {0x7F, 0x80}
        "0200 3412 FFFF"                              // 16-bit {0x1234, 0xFFFF}
        "0100 78563412"                               // 32-bit {0x12345678}
        "0200 0100000000000000 FFFFFFFFFFFFFFFF"      // 64-bit unsigned {1, max}
        "0100 FEFFFFFFFFFFFFFF";                      // 64-bit signed {-2}
    ArchiveReader reader = Reader(hex);
    EXPECT_EQ(reader.ReadByteArray(), (std::vector<uint8_t>{0x7F, 0x80}));
    EXPECT_EQ(reader.ReadUInt16Array(), (std::vector<uint16_t>{0x1234, 0xFFFF}));
    EXPECT_EQ(reader.ReadDWordArray(), (std::vector<uint32_t>{0x12345678}));
    EXPECT_EQ(reader.ReadUInt64Array(), (std::vector<uint64_t>{1, ~0ull}));
    EXPECT_EQ(reader.ReadInt64Array(), (std::vector<int64_t>{-2}));
    EXPECT_TRUE(reader.AtEnd());

    ArchiveWriter writer;
    writer.WriteByteArray({0x7F, 0x80});
    writer.WriteUInt16Array({0x1234, 0xFFFF});
    writer.WriteDWordArray({0x12345678});
    writer.WriteUInt64Array({1, ~0ull});
    writer.WriteInt64Array({-2});
    // The same hex is both read and written, so each width round-trips byte for byte.
    EXPECT_EQ(writer.Bytes(), ParseHex(hex));
}

TEST(Archive, AnArrayLongerThanTheRestIsRefusedBeforeItIsAllocated)
{
    // Each count asks for one element more than the bytes that follow hold.
    struct Case {
        const char* name;
        const char* hex;
        void (*read)(ArchiveReader&);
    };
    // The last case declares 0xFFFFFFFF 64-bit elements, about 32 GiB. It must fail on the length
    // check with EndOfFile rather than try to allocate.
    const Case cases[] = {
        {"bytes", "0300 0102", [](ArchiveReader& r) { r.ReadByteArray(); }},
        {"16-bit", "0200 0100", [](ArchiveReader& r) { r.ReadUInt16Array(); }},
        {"32-bit", "0200 01000000", [](ArchiveReader& r) { r.ReadDWordArray(); }},
        {"64-bit", "0200 0100000000000000", [](ArchiveReader& r) { r.ReadInt64Array(); }},
        {"bools", "0200 01", [](ArchiveReader& r) { r.ReadBoolArray(); }},
        {"4 Gi 64-bit values", "FFFF FFFFFFFF 00", [](ArchiveReader& r) { r.ReadUInt64Array(); }},
    };
    // A read that returns counts as a failure. Any exception other than ArchiveException escapes
    // the catch and fails the test.
    for (const Case& c : cases) {
        ArchiveReader reader = Reader(c.hex);
        try {
            c.read(reader);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ArchiveException& e) {
            EXPECT_EQ(e.cause(), ArchiveException::Cause::EndOfFile) << c.name;
        }
    }
}

TEST(Archive, CutsLongStringsToTheLimitButConsumesThemWhole)
{
    // Three units are declared. ReadString(2) returns the first two, and the int32 after them
    // reading 7 shows the third unit was skipped too.
    ArchiveReader reader = Reader("FF FEFF 03 6100 6200 6300  07000000");
    EXPECT_EQ(reader.ReadString(2), "ab");
    EXPECT_EQ(reader.ReadInt32(), 7);
}

TEST(Archive, EveryCutOfAValidStreamFailsCleanly)
{
    ArchiveWriter writer;
    writer.WriteInt32(229);
    writer.WriteString("WEAVERX project");
    writer.WriteStringArray({"a", "bb"});
    writer.WriteInt32Array({1, 2, 3});
    writer.WriteTime(42);
    const std::vector<uint8_t> full = writer.Bytes();
    // The loop never reaches full.size(), so every stream lacks at least its last byte and the
    // sequence cannot finish. Cut 0 is an empty stream.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        ArchiveReader reader(std::vector<uint8_t>(full.begin(), full.begin() + cut), "cut");
        try {
            reader.ReadInt32();
            reader.ReadString();
            reader.ReadStringArray();
            reader.ReadInt32Array();
            reader.ReadTime();
            FAIL() << "no error at cut " << cut;
        } catch (const ArchiveException& e) {
            EXPECT_EQ(e.cause(), ArchiveException::Cause::EndOfFile) << cut;
            // The reader's name "cut" must appear in the message.
            EXPECT_NE(std::string(e.what()).find("cut"), std::string::npos);
        }
    }
}

TEST(Archive, HugeDeclaredLengthInMemoryIsEndOfFileNotAnAllocation)
{
    // The declared 32-bit length is far beyond the few bytes present; the read must throw instead
    // of reserving room for it.
    ArchiveReader reader = Reader("FF FEFF FF FFFF FEFFFF7F");
    EXPECT_THROW(reader.ReadString(), ArchiveException);
}

TEST(Archive, HugeDeclaredLengthInAFileIsEndOfFileNotAnAllocation)
{
    test::TempDir dir;
    // The same length read through a file, with two bytes of data after it.
    test::WriteBytes(dir.File("damaged.prf"), ParseHex("FF FEFF FF FFFF FEFFFF7F 4100"));
    ArchiveReader reader(dir.File("damaged.prf"));
    EXPECT_THROW(reader.ReadString(), ArchiveException);
}

TEST(Archive, FileRoundTripAcrossTheReadBuffer)
{
    test::TempDir dir;
    std::string path = dir.File("a.prf");
    {
        ArchiveWriter writer(path);
        // 2000 entries are written so that the reads cross the reader's buffer at least once. The
        // writer is closed in its own scope before reading.
        for (int i = 0; i < 2000; ++i) {
            writer.WriteInt32(i);
            writer.WriteString("entry " + std::to_string(i));
        }
        writer.Close();
    }
    ArchiveReader reader(path);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(reader.ReadInt32(), i);
        ASSERT_EQ(reader.ReadString(), "entry " + std::to_string(i));
    }
    EXPECT_TRUE(reader.AtEnd());
    // Past the end, even a single byte read throws.
    EXPECT_THROW(reader.ReadByte(), ArchiveException);
}

TEST(Archive, MissingFileIsAFileException)
{
    // A missing file fails on construction with FileException, not ArchiveException.
    EXPECT_THROW(ArchiveReader("/nonexistent/x.prf"), FileException);
}

}  // namespace
}  // namespace lumo
