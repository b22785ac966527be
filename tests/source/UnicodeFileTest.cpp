// CUnicodeFile: every code type decoded from hand-made bytes, blocks that end
// inside a multi-byte character, the line-end kinds, imposed encodings,
// writing and the files that cannot be opened.

#include "source/SourceCodeTypes.h"
#include "UnicodeFileTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace lumo {
namespace {

using namespace std::string_literals;
using test::Impose;
using test::LinesOf;
using Lines = std::vector<std::string>;

struct CodeCase {
    const char* name;
    std::string bytes;
    CEncoding imposed;
    int32_t expectedType;
    Lines expected;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class UnicodeFileCodeTypes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(UnicodeFileCodeTypes, DecodesLines)
{
    const CodeCase& c = GetParam();
    test::TempDir dir;
    int32_t type = -1;
    EXPECT_EQ(LinesOf(dir, c.bytes, c.imposed, &type), c.expected);
    EXPECT_EQ(type, c.expectedType);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, UnicodeFileCodeTypes,
    ::testing::Values(
        CodeCase{"Ascii", "int a;\r\nint b;"s, {}, kCodeAscii, {"int a;", "int b;"}},
        CodeCase{"ShiftJis", "\x93\xFA\x96\x7B\r\n\xB1\r\n"s, {}, kCodeShiftJis, {"日本", "ｱ"}},
        CodeCase{"EucJp", "\xC6\xFC\xCB\xDC\n\x8E\xB1\n"s, Impose(kCodeEucJp), kCodeEucJp, {"日本", "ｱ"}},
        CodeCase{"Utf8Mark", "\xEF\xBB\xBF" "\xC3\xA9t\xC3\xA9\r\n"s, {}, kCodeUtf8Bom, {"été"}},
        CodeCase{"Utf8", "\xC3\xA9\n\xF0\x9F\x98\x80\n"s, {}, kCodeUtf8, {"é", "😀"}},
        CodeCase{"Utf16LeMark", "\xFF\xFE" "a\0\r\0\n\0\xE5\x65\r\0\n\0"s, {}, kCodeUtf16LeBom, {"a", "日"}},
        CodeCase{"Utf16Le", "a\0\n\0b\0"s, {}, kCodeUtf16Le, {"a", "b"}},
        CodeCase{"Utf16BeMark", "\xFE\xFF" "\0a\0\r\0\n\x65\xE5"s, {}, kCodeUtf16BeBom, {"a", "日"}},
        CodeCase{"Utf16Be", "\0a\0\n\0b"s, {}, kCodeUtf16Be, {"a", "b"}},
        CodeCase{"EucKr", "\xC7\xD1\xB1\xB9\r\n"s, Impose(kCodeEucKr), kCodeEucKr, {"한국"}},
        // ESC $ ) C designates KS X 1001; SO shifts to its pairs, SI back to ASCII.
        CodeCase{"Iso2022Kr", "\x1B$)C" "a\x0EGQ19\x0F" "b\r\n\x0EGQ\x0F\r\n"s, {}, kCodeIso2022Kr,
                 {"a한국b", "한"}},
        // An imposed type with a mark does not eat a file's first bytes when the mark is missing.
        CodeCase{"ImposedMarkNotThere", "abc\n"s, Impose(kCodeUtf8Bom), kCodeUtf8Bom, {"abc"}},
        // A best guess still opens: the stray byte becomes a replacement character.
        CodeCase{"BestGuess", "abc\xE9\n"s, {}, kCodeUtf8, {"abc\xEF\xBF\xBD"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineEndCase {
    const char* name;
    std::string bytes;
    int32_t imposedLineEnd;
    Lines expected;
};

TEST(UnicodeFileLineEnds, EachKindEndsLinesItsOwnWay)
{
    const LineEndCase cases[] = {
        // Kind 1: a lone LF and a lone CR stay in the line.
        {"crlf", "a\nb\r\nc\rd\r\ne\r\n", 0, {"a\nb", "c\rd", "e"}},
        {"cr", "a\rb\rc", 0, {"a", "b", "c"}},
        // Kind 3 (one CR LF, one LF): the CR stays.
        {"lf", "a\r\nb\n", 0, {"a\r", "b"}},
        {"imposed cr", "a\rb\r\nc\r\n", kLineEndCr, {"a", "b", "\nc", "\n"}},
        {"no final line end", "a\r\nb", 0, {"a", "b"}},
        {"final line end", "a\r\n", 0, {"a"}},
        {"empty lines", "\r\n\r\nx\r\n", 0, {"", "", "x"}},
    };
    test::TempDir dir;
    for (const LineEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOf(dir, c.bytes, Impose(0, c.imposedLineEnd)), c.expected);
    }
}

// A line of `prefix` ASCII bytes followed by `character`, so that the
// character starts `prefix` bytes into the first raw block.
struct BoundaryCase {
    const char* name;
    size_t prefix;
    std::string character;
    CEncoding imposed;
    std::string expectedCharacter;
};

TEST(UnicodeFileBlocks, CharactersAcrossTheBlockEndStayWhole)
{
    const size_t end = CUnicodeFile::kRawBlockSize;
    const BoundaryCase cases[] = {
        {"shift-jis lead byte is the 4090th", end - 1, "\x93\xFA", {}, "日"},
        {"utf-8 two bytes before the end", end - 2, "\xE6\x97\xA5", {}, "日"},
        {"utf-8 one byte before the end", end - 1, "\xE6\x97\xA5", {}, "日"},
        {"utf-8 four bytes", end - 1, "\xF0\x9F\x98\x80", {}, "😀"},
        {"euc-jp three bytes", end - 2, "\x8F\xB0\xA1", Impose(kCodeEucJp), "丂"},
        {"euc-kr", end - 1, "\xC7\xD1", Impose(kCodeEucKr), "한"},
        {"crlf split", end - 1, "\r\n", {}, ""},
    };
    test::TempDir dir;
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = std::string(c.prefix, 'a') + c.character + "z\r\nlast\r\n";
        Lines lines = LinesOf(dir, bytes, c.imposed);
        const std::string prefix(c.prefix, 'a');
        if (c.character == "\r\n")
            EXPECT_EQ(lines, (Lines{prefix, "z", "last"}));
        else
            EXPECT_EQ(lines, (Lines{prefix + c.expectedCharacter + "z", "last"}));
    }
}

TEST(UnicodeFileBlocks, Iso2022KrPairAndDesignatorAcrossTheBlockEnd)
{
    const size_t end = CUnicodeFile::kRawBlockSize;
    test::TempDir dir;
    for (size_t before : {1, 2, 3}) {
        SCOPED_TRACE(before);
        // The designator, then ASCII up to `before` bytes before the block end,
        // then SO and a pair: the pair or SO straddles the end.
        std::string head = "\x1B$)C";
        std::string bytes = head + std::string(end - head.size() - before, 'a') + "\x0EGQ19\x0F\r\nz\r\n";
        Lines lines = LinesOf(dir, bytes);
        EXPECT_EQ(lines, (Lines{std::string(end - head.size() - before, 'a') + "한국", "z"}));
    }
    // The designator itself across the end of a block of plain ASCII.
    std::string bytes = std::string(end - 2, 'a') + "\x1B$)C\x0EGQ\x0F\n";
    EXPECT_EQ(LinesOf(dir, bytes), (Lines{std::string(end - 2, 'a') + "한"}));
}

TEST(UnicodeFileBlocks, Utf16SurrogatePairAcrossTheBlockEnd)
{
    // Units 0..4094 'a', then U+1F600 as D83D DE00 in units 4095 and 4096:
    // the first block of 8192 bytes ends between the two halves.
    std::string bytes = "\xFF\xFE"s;
    for (int i = 0; i < 4095; ++i)
        bytes += "a\0"s;
    bytes += "\x3D\xD8\x00\xDE" "\n\0b\0"s;
    test::TempDir dir;
    EXPECT_EQ(LinesOf(dir, bytes), (Lines{std::string(4095, 'a') + "😀", "b"}));
}

TEST(UnicodeFileImposed, EncodingRules)
{
    test::TempDir dir;
    const std::string path = dir.File("t.c");
    test::WriteFileBytes(path, "\x93\xFA\r\n");
    CUnicodeFile file;
    FileError error;

    // The other family: refused.
    EXPECT_FALSE(file.Open(path, CUnicodeFile::kModeRead, &error, Impose(kCodeUtf16Le)));
    EXPECT_THAT(error.message, ::testing::HasSubstr("does not fit"));
    EXPECT_FALSE(file.Open(path, CUnicodeFile::kModeRead, &error, Impose(12)));

    // A converter replaces the code of a non-Unicode file...
    ASSERT_TRUE(file.Open(path, CUnicodeFile::kModeRead, &error, Impose(kCodeEucKr, 0, 1, 932)));
    EXPECT_TRUE(file.ConverterMode());
    EXPECT_EQ(file.CodeType(), kCodeUndetermined);
    EXPECT_EQ(test::AllLines(file), (Lines{"日"}));
    // ...but not the own decoding of a Unicode one.
    test::WriteFileBytes(path, "\xEF\xBB\xBF" "x\r\n");
    ASSERT_TRUE(file.Open(path, CUnicodeFile::kModeRead, &error, Impose(0, 0, 1, 932)));
    EXPECT_FALSE(file.ConverterMode());
    EXPECT_EQ(test::AllLines(file), (Lines{"x"}));
    // A code page nobody can convert fails the open.
    test::WriteFileBytes(path, "x");
    EXPECT_FALSE(file.Open(path, CUnicodeFile::kModeRead, &error, Impose(0, 0, 1, 59999)));
}

TEST(UnicodeFileOpen, MissingUnreadableAndEmptyFiles)
{
    test::TempDir dir;
    CUnicodeFile file;
    FileError error;
    EXPECT_FALSE(file.Open(dir.File("missing.c"), CUnicodeFile::kModeRead, &error));
    EXPECT_EQ(error.osError, ENOENT);
    EXPECT_THAT(error.message, ::testing::HasSubstr("missing.c"));
    EXPECT_FALSE(file.IsOpen());

    EXPECT_FALSE(file.Open(dir.Path(), CUnicodeFile::kModeRead, &error));
    EXPECT_EQ(error.osError, EISDIR);

    // A stored path on a drive that is not mapped names no file.
    EXPECT_FALSE(file.Open("Q:\\nowhere\\a.c", CUnicodeFile::kModeRead, &error));
    EXPECT_EQ(error.osError, ENOENT);

    test::WriteFileBytes(dir.File("empty.c"), "");
    ASSERT_TRUE(file.Open(dir.File("empty.c"), CUnicodeFile::kModeRead, &error));
    std::string line = "stale";
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_EQ(line, "");
}

struct WriteCase {
    const char* name;
    int32_t codeType;
    std::u16string text;
    std::string expectedBytes;
};

TEST(UnicodeFileWrite, WritesTheMarkOfAnEmptyFileThenTheText)
{
    const WriteCase cases[] = {
        {"utf-8 with mark", kCodeUtf8Bom, u"é\r\n", "\xEF\xBB\xBF\xC3\xA9\r\n"},
        {"utf-8", kCodeUtf8, u"é", "\xC3\xA9"},
        {"utf-16le with mark", kCodeUtf16LeBom, u"a日", "\xFF\xFE" "a\0\xE5\x65"s},
        {"utf-16be with mark", kCodeUtf16BeBom, u"a日", "\xFE\xFF\0a\x65\xE5"s},
        {"utf-16be", kCodeUtf16Be, u"a", "\0a"s},
        {"shift-jis", kCodeShiftJis, u"日本", "\x93\xFA\x96\x7B"},
        {"euc-kr", kCodeEucKr, u"한", "\xC7\xD1"},
        {"iso-2022-kr", kCodeIso2022Kr, u"a한국b\r\n", "\x1B$)Ca\x0EGQ19\x0F" "b\r\n"},
    };
    test::TempDir dir;
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("out.txt");
        {
            CUnicodeFile file;
            FileError error;
            ASSERT_TRUE(file.Open(path, CUnicodeFile::kModeWrite | CUnicodeFile::kModeCreate, &error,
                                  Impose(c.codeType)))
                << error.message;
            file.Write(c.text);
        }
        EXPECT_EQ(test::ReadFileBytes(path), c.expectedBytes);
    }
}

TEST(UnicodeFileWrite, AppendingWritesNoSecondMarkAndReadsBack)
{
    test::TempDir dir;
    const std::string path = dir.File("out.txt");
    {
        CUnicodeFile file;
        ASSERT_TRUE(file.Open(path, CUnicodeFile::kModeWrite | CUnicodeFile::kModeCreate, nullptr,
                              Impose(kCodeIso2022Kr)));
        file.Write(u"한\r\n");
        file.Write(u"국x\r\n");
    }
    EXPECT_EQ(test::ReadFileBytes(path), "\x1B$)C\x0EGQ\x0F\r\n\x0E" "19\x0Fx\r\n");
    CUnicodeFile file;
    ASSERT_TRUE(file.Open(path, CUnicodeFile::kModeRead));
    EXPECT_EQ(file.CodeType(), kCodeIso2022Kr);
    EXPECT_EQ(test::AllLines(file), (Lines{"한", "국x"}));
}

TEST(UnicodeFileWrite, CreatingNeverFollowsASymlink)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.File("target"), "keep");
    ASSERT_EQ(::symlink(dir.File("target").c_str(), dir.File("link").c_str()), 0);
    CUnicodeFile file;
    FileError error;
    EXPECT_FALSE(file.Open(dir.File("link"), CUnicodeFile::kModeWrite | CUnicodeFile::kModeCreate, &error));
    EXPECT_EQ(test::ReadFileBytes(dir.File("target")), "keep");
}

TEST(UnicodeFilePositions, PositionIsBlockPlusDecodedOffset)
{
    test::TempDir dir;
    const std::string path = dir.File("t.c");
    test::WriteFileBytes(path, "\xFF\xFE" "a\0\n\0b\0"s);
    CUnicodeFile file;
    ASSERT_TRUE(file.Open(path, CUnicodeFile::kModeRead));
    EXPECT_EQ(file.TextStart(), 2u);
    EXPECT_EQ(file.GetLength(), 8u);
    std::string line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(file.GetPosition(), 2u + 4u) << "UTF-16: bytes into the block";
    file.Seek(file.TextStart());
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "a");

    test::WriteFileBytes(path, "\x93\xFA\nb");
    ASSERT_TRUE(file.Open(path, CUnicodeFile::kModeRead));
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(file.GetPosition(), 2u) << "other types: decoded characters into the block";
}

TEST(UnicodeFileText, ReadTextStreamsTheDecodedTextWithLineEnds)
{
    test::TempDir dir;
    const std::string path = dir.File("t.c");
    std::string bytes = "\xEF\xBB\xBF" + std::string(5000, 'x') + "\xC3\xA9\r\n";
    test::WriteFileBytes(path, bytes);
    CUnicodeFile file;
    ASSERT_TRUE(file.Open(path, CUnicodeFile::kModeRead));
    std::u16string text;
    char16_t buffer[777];
    while (size_t got = file.ReadText(buffer, std::size(buffer)))
        text.append(buffer, got);
    EXPECT_EQ(text, std::u16string(5000, u'x') + u"é\r\n");
}

}  // namespace
}  // namespace lumo
