// The character code detector on hand-made byte samples of every code type.

#include "source/CharacterCodeDetector.h"
#include "source/SourceCodeTypes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace lumo {
namespace {

using namespace std::string_literals;

struct DetectCase {
    const char* name;
    std::string bytes;
    bool korean;
    DetectResult result;
    int32_t codeType;
};

void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class CodeDetectSamples : public ::testing::TestWithParam<DetectCase> {};

TEST_P(CodeDetectSamples, FindsTheCodeType)
{
    const DetectCase& c = GetParam();
    CodeDetection d = DetectCharacterCode(c.bytes, DetectOptions{c.korean});
    EXPECT_EQ(d.result, c.result);
    EXPECT_EQ(d.codeType, c.codeType);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CodeDetectSamples,
    ::testing::Values(
        DetectCase{"Utf16LeMark", "\xFF\xFE" "a\0\r\0\n\0"s, false, DetectResult::Decided, kCodeUtf16LeBom},
        DetectCase{"Utf16BeMark", "\xFE\xFF" "\0a"s, false, DetectResult::Decided, kCodeUtf16BeBom},
        DetectCase{"Utf16LeByZeros", "a\0b\0"s, false, DetectResult::Decided, kCodeUtf16Le},
        DetectCase{"Utf16BeByZeros", "\0a\0b"s, false, DetectResult::Decided, kCodeUtf16Be},
        // One zero byte anywhere makes the file UTF-16 (at an odd offset: little-endian).
        DetectCase{"OneZeroByte", "int main;\0 "s, false, DetectResult::Decided, kCodeUtf16Le},
        DetectCase{"Iso2022Kr", "\x1B$)C" "a\x0EGQ19\x0F\r\n"s, false, DetectResult::Decided, kCodeIso2022Kr},
        // The designator after a byte of 0x80 or more is not ISO-2022-KR.
        DetectCase{"DesignatorTooLate", "\xC3\xA9\x1B$)C"s, false, DetectResult::Decided, kCodeUtf8},
        DetectCase{"Ascii", "int a;\r\n"s, false, DetectResult::Decided, kCodeAscii},
        DetectCase{"Utf8", "/* \xC3\xA9t\xC3\xA9 */\n"s, false, DetectResult::Decided, kCodeUtf8},
        DetectCase{"Utf8Mark", "\xEF\xBB\xBF" "a\xC3\xA9"s, false, DetectResult::Decided, kCodeUtf8Bom},
        DetectCase{"Utf8FourByte", "\xF0\x9F\x98\x80"s, false, DetectResult::Decided, kCodeUtf8},
        // "日本" in Shift-JIS: 93 FA is no UTF-8 and no EUC.
        DetectCase{"ShiftJis", "// \x93\xFA\x96\x7B\r\n"s, false, DetectResult::Decided, kCodeShiftJis},
        // Half-width katakana are valid Shift-JIS but score nothing: the EUC pairs win.
        DetectCase{"KatakanaSinglesScoreNothing", "\xB1\xB2\xB3\xB4"s, false, DetectResult::Decided, kCodeEucJp},
        // "日本" in EUC-JP: as valid EUC-KR with the same score; the Japanese codes come first...
        DetectCase{"EucJp", "// \xC6\xFC\xCB\xDC\n"s, false, DetectResult::Decided, kCodeEucJp},
        // ...unless the user is Korean.
        DetectCase{"EucKrForKoreanUsers", "// \xC6\xFC\xCB\xDC\n"s, true, DetectResult::Decided, kCodeEucKr},
        DetectCase{"EucJpThreeByte", "\x8F\xB0\xA1\xC6\xFC"s, true, DetectResult::Decided, kCodeEucJp},
        // An ASCII file with one 0xE9 that starts no valid sequence: a best guess.
        DetectCase{"LoneHighByte", "abc\xE9\n"s, false, DetectResult::BestGuess, kCodeUtf8},
        DetectCase{"BestGuessTakesHighestScore", "\x93\xFA\x93\xFA\xC3\xA9\xFF"s, false, DetectResult::BestGuess,
                   kCodeShiftJis}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineEndCase {
    const char* text;
    int32_t kind;
    bool mixed;
};

TEST(CodeDetectLineEnds, KindFromTheCounts)
{
    const LineEndCase cases[] = {
        {"a\r\nb\r\n", kLineEndCrLf, false},
        {"a\nb\n", kLineEndLf, false},
        {"a\rb\r", kLineEndCr, false},
        {"no line end", kLineEndCrLf, false},
        {"a\nb\nc\r\n", kLineEndLf, true},      // j = 2, i = 1: LF wins the tie-break
        {"a\nb\r\nc\r\n", kLineEndCrLf, true},  // j = 1 < i = 2
        {"\n\n\r", kLineEndLf, true},           // j >= k and j >= i
        {"\r\n\r\n\r\n\n\n\r", kLineEndCrLf, true},  // j >= k, j < i, k < j
        {"\r\r\n\r\n\r", kLineEndCr, true},    // k = 2, i = 2: not k < i
        {"\r\r\n\r\n\n", kLineEndCrLf, true},  // k = 1, j = 1, i = 2: k < i
    };
    for (const LineEndCase& c : cases) {
        SCOPED_TRACE(c.text);
        CodeDetection d = DetectCharacterCode(c.text, DetectOptions{});
        EXPECT_EQ(d.lineEnd, c.kind);
        EXPECT_EQ(d.mixedLineEnds, c.mixed);
    }
}

TEST(CodeDetectLineEnds, Utf16CountsUnitsInItsByteOrder)
{
    // Big-endian "a", LF, then U+0D0A, whose bytes look like CR LF one byte off.
    std::string bytes = "\0a\0\n\x0D\x0A\0b\0\n"s;
    CodeDetection d = DetectCharacterCode(bytes, DetectOptions{});
    EXPECT_EQ(d.codeType, kCodeUtf16Be);
    EXPECT_EQ(d.lineEnd, kLineEndLf);
    EXPECT_FALSE(d.mixedLineEnds);
}

TEST(CodeDetectFile, EmptyMissingAndReadableFiles)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.File("empty.c"), "");
    test::WriteFileBytes(dir.File("a.c"), "int a;\n");
    EXPECT_EQ(DetectCharacterCodeOfFile(dir.File("missing.c"), {}).result, DetectResult::Unreadable);
    EXPECT_EQ(DetectCharacterCodeOfFile(dir.Path(), {}).result, DetectResult::Unreadable);
    EXPECT_EQ(DetectCharacterCodeOfFile(dir.File("empty.c"), {}).result, DetectResult::NoData);
    CodeDetection d = DetectCharacterCodeOfFile(dir.File("a.c"), {});
    EXPECT_EQ(d.result, DetectResult::Decided);
    EXPECT_EQ(d.codeType, kCodeAscii);
    EXPECT_EQ(d.lineEnd, kLineEndLf);
}

}  // namespace
}  // namespace lumo
