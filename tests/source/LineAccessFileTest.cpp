// CLineAccessFile: the line index over many blocks, random access in every
// code type, and the errors of construction and of indices out of range.

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/Utf.h"
#include "source/CLineAccessFile.h"
#include "source/SourceBlockCodec.h"
#include "source/SourceCodeTypes.h"
#include "UnicodeFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace lumo {
namespace {

using test::Impose;

// Lines of varied lengths with multi-byte characters, so that lines and
// characters start at every offset of the blocks.
std::vector<std::u16string> SampleLines(size_t count)
{
    // The fixed seed makes every run write the same lines. Zero parts, or only empty pieces, give
    // empty lines, and at most 39 pieces make the longest ones.
    std::vector<std::u16string> lines;
    std::mt19937 random(42);
    const std::u16string pieces[] = {u"int a = 0;", u"日本語", u"한국어", u" ", u"x", u"/* 注 */", u""};
    for (size_t i = 0; i < count; ++i) {
        std::u16string line;
        size_t parts = random() % 40;
        for (size_t p = 0; p < parts; ++p)
            line += pieces[random() % std::size(pieces)];
        lines.push_back(line);
    }
    return lines;
}

// The filter runs on both the written text and the expected lines, so a line compares equal even
// after characters the code cannot encode are dropped.
struct StreamCase {
    const char* name;
    int32_t codeType;  // the type the file is written in
    CEncoding imposed;
    std::u16string (*filter)(const std::u16string&);  // characters the code can hold
};

std::u16string KeepAll(const std::u16string& s) { return s; }
// Drops the Hangul syllable block U+AC00 to U+D7A3 and keeps everything else.
std::u16string NoHangul(const std::u16string& s)
{
    std::u16string out;
    for (char16_t c : s)
        if (c < 0xAC00 || c > 0xD7A3)
            out.push_back(c);
    return out;
}
// Drops only the four ideographs that the sample pieces use, and keeps Hangul and ASCII.
std::u16string NoKana(const std::u16string& s)
{
    std::u16string out;
    for (char16_t c : s)
        if (c != u'語' && c != u'注' && c != u'日' && c != u'本')
            out.push_back(c);
    return out;
}

// UTF-16 LE with its mark writes the low byte of each unit first; UTF-16 BE has no mark and writes
// the high byte first. ISO-2022-KR goes through its encoder with a fresh state, and UTF-8 with a
// mark gets the three mark bytes in front. All other types go to EncodeByteText.
std::string Encode(const std::u16string& text, int32_t codeType)
{
    switch (codeType) {
    case kCodeUtf16LeBom: {
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        return bytes;
    }
    case kCodeUtf16Be: {
        std::string bytes;
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c >> 8));
            bytes.push_back(static_cast<char>(c & 0xFF));
        }
        return bytes;
    }
    case kCodeIso2022Kr: {
        Iso2022KrState state;
        return EncodeIso2022Kr(text, state, true);
    }
    case kCodeUtf8Bom: return "\xEF\xBB\xBF" + Utf16ToUtf8(text);
    default: return EncodeByteText(text, codeType);
    }
}

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class LineAccessStreams : public ::testing::TestWithParam<StreamCase> {};

// Every one of the 2500 lines, the last included, ends in CRLF. The file is read twice: 3000
// random lines as UTF-16, then every line in order as UTF-8.
TEST_P(LineAccessStreams, RandomAccessMatchesTheLinesWritten)
{
    const StreamCase& c = GetParam();
    std::vector<std::u16string> lines = SampleLines(2500);
    std::u16string text;
    for (auto& line : lines) {
        line = c.filter(line);
        text += line + u"\r\n";
    }
    test::TempDir dir;
    test::WriteFileBytes(dir.File("t.c"), Encode(text, c.codeType));

    CLineAccessFile file(c.imposed, dir.File("t.c"));
    file.BuildIndex();
    // The final CRLF adds no empty line, so the count equals the number of lines written.
    ASSERT_EQ(file.GetLineCount(), static_cast<int64_t>(lines.size()));
    std::mt19937 random(7);
    std::u16string line;
    for (int i = 0; i < 3000; ++i) {
        size_t index = random() % lines.size();
        ASSERT_TRUE(file.GetLineUtf16(static_cast<int64_t>(index), line)) << index;
        ASSERT_EQ(line, lines[index]) << "line " << index;
    }
    // Forwards in order, through the interface the diff engine uses.
    IMXTextStream& stream = file;
    std::string utf8;
    for (size_t index = 0; index < lines.size(); ++index) {
        ASSERT_TRUE(stream.GetLine(static_cast<int64_t>(index), utf8));
        ASSERT_EQ(utf8, Utf16ToUtf8(lines[index])) << "line " << index;
    }
}

// EUC-JP and EUC-KR are imposed on the file instead of detected; the other cases leave the
// encoding empty except the converter case.
INSTANTIATE_TEST_SUITE_P(
    CodeTypes, LineAccessStreams,
    ::testing::Values(StreamCase{"Utf8", kCodeUtf8, {}, KeepAll},
                      StreamCase{"Utf8Mark", kCodeUtf8Bom, {}, KeepAll},
                      StreamCase{"Utf16LeMark", kCodeUtf16LeBom, {}, KeepAll},
                      StreamCase{"Utf16Be", kCodeUtf16Be, {}, KeepAll},
                      StreamCase{"ShiftJis", kCodeShiftJis, {}, NoHangul},
                      StreamCase{"EucJp", kCodeEucJp, Impose(kCodeEucJp), NoHangul},
                      StreamCase{"EucKr", kCodeEucKr, Impose(kCodeEucKr), NoKana},
                      StreamCase{"Iso2022Kr", kCodeIso2022Kr, {}, NoKana},
                      StreamCase{"Converter", kCodeShiftJis, Impose(0, 0, 1, 932), NoHangul}),
    [](const auto& info) { return std::string(info.param.name); });

// A last line without a line end still counts, and a final CRLF adds none, so "\r\n\r\n" is two
// empty lines. The count stays 0 until BuildIndex runs. Both -1 and the count itself are out of
// range: GetLine returns false and clears the output.
TEST(LineAccessFile, CountsAndIndicesOutOfRange)
{
    struct Case {
        std::string bytes;
        int64_t count;
    };
    const Case cases[] = {{"", 0}, {"a", 1}, {"a\r\n", 1}, {"a\r\nb", 2}, {"\r\n\r\n", 2}};
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        test::WriteFileBytes(dir.File("t.c"), c.bytes);
        CLineAccessFile file(CEncoding(), dir.File("t.c"));
        EXPECT_EQ(file.GetLineCount(), 0) << "no index before it is built";
        file.BuildIndex();
        EXPECT_EQ(file.GetLineCount(), c.count);
        std::string line = "stale";
        EXPECT_FALSE(file.GetLine(-1, line));
        EXPECT_EQ(line, "");
        line = "stale";
        EXPECT_FALSE(file.GetLine(c.count, line));
        EXPECT_EQ(line, "");
    }
}

// The UTF-8 mark is skipped, so the first ReadLine gives "first". After GetLine(1), ReadLine
// fails, so the random read leaves the sequential position past the last line.
TEST(LineAccessFile, BuildingTheIndexRewindsToTheTextStart)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.File("t.c"), "\xEF\xBB\xBF" "first\r\nsecond\r\n");
    CLineAccessFile file(CEncoding(), dir.File("t.c"));
    file.BuildIndex();
    std::string line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(file.GetLine(1, line));
    EXPECT_EQ(line, "second");
    EXPECT_FALSE(file.ReadLine(line));
}

// A missing file throws FileException holding the OS error ENOENT and a message that names the
// file. A directory also throws, and so does imposing UTF-16 LE on the one-byte file "a".
TEST(LineAccessFile, ConstructionRaisesTheFileError)
{
    test::TempDir dir;
    try {
        CLineAccessFile file(CEncoding(), dir.File("missing.c"));
        ADD_FAILURE() << "opened a missing file";
    } catch (const FileException& e) {
        EXPECT_EQ(e.osError(), ENOENT);
        EXPECT_NE(std::string(e.what()).find("missing.c"), std::string::npos);
    }
    EXPECT_THROW(CLineAccessFile(CEncoding(), dir.Path()), FileException);
    test::WriteFileBytes(dir.File("t.c"), "a");
    EXPECT_THROW(CLineAccessFile(Impose(kCodeUtf16Le), dir.File("t.c")), FileException);
}

// After Close the count is 0 again and GetLine fails, as before BuildIndex.
TEST(LineAccessFile, ClosingReleasesTheIndex)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.File("t.c"), "a\nb\n");
    CLineAccessFile file(CEncoding(), dir.File("t.c"));
    file.BuildIndex();
    EXPECT_EQ(file.GetLineCount(), 2);
    file.Close();
    EXPECT_EQ(file.GetLineCount(), 0);
    std::string line;
    EXPECT_FALSE(file.GetLine(0, line));
}

}  // namespace
}  // namespace lumo
