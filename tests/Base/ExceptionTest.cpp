// Exceptions: the trace lines, the 2048-byte rule, the source position and the
// exception log file.

#include "Base/CPLKException.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <regex>

namespace lumo {
namespace {

TEST(CPLKException, CapturesATraceOfTheStack)
{
    CPLKArgumentException error;
    EXPECT_GT(error.FrameCount(), 0);
    EXPECT_LE(error.FrameCount(), CPLKException::kMaxFrames);
    EXPECT_STREQ(error.what(), error.TraceText().c_str());
    const std::regex line(R"(0x[0-9A-F]{16} @ .* @ .* @ .*)");
    size_t start = 0;
    int lines = 0;
    const std::string& trace = error.TraceText();
    while (start < trace.size()) {
        size_t end = trace.find("\r\n", start);
        if (end == std::string::npos)
            end = trace.size();
        EXPECT_TRUE(std::regex_match(trace.substr(start, end - start), line))
            << trace.substr(start, end - start);
        ++lines;
        start = end + 2;
    }
    EXPECT_EQ(lines, error.FrameCount());
    EXPECT_LT(trace.size(), CPLKException::kTraceCapacity);
}

TEST(CPLKException, FormatsEachKindOfLookUp)
{
    const void* address = reinterpret_cast<const void*>(uintptr_t{0x1234abcd});
    struct Case {
        PLKFrameSymbol symbol;
        const char* expected;
    };
    const Case cases[] = {
        {{true, true, true, "app", "Run()", 42, 0}, "0x000000001234ABCD @ Run() @ app @ XXXX:42"},
        {{true, true, false, "app", "Run()", 0, 18}, "0x000000001234ABCD @ Run() @ app @ app+18"},
        {{true, false, false, "app", "", 0, 0}, "0x000000001234ABCD @  @ ??? @ ???:???"},
        {{}, "0x000000001234ABCD @ ??? @ ??? @ ???:???"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLKFormatTraceLine(address, c.symbol), c.expected);
}

TEST(CPLKException, LooksUpSymbolsOfLoadedModules)
{
    const PLKFrameSymbol known = PLKLookUpSymbol(reinterpret_cast<const void*>(&std::abort));
    EXPECT_TRUE(known.moduleFound);
    EXPECT_TRUE(known.symbolFound);
    EXPECT_EQ(known.symbolName, "abort");
    EXPECT_EQ(known.displacement, 0);
    EXPECT_FALSE(PLKLookUpSymbol(reinterpret_cast<const void*>(uintptr_t{16})).moduleFound);
}

TEST(CPLKException, TraceStopsAtTheLimitWithoutAPartialSeparator)
{
    // 2047 usable bytes: lines of 100 bytes + "\r\n" fill 20 × 102 = 2040,
    // the 21st line is cut after 7 bytes and gets no separator.
    std::vector<std::string> lines(32, std::string(100, 'x'));
    std::string trace = PLKJoinTraceLines(lines);
    EXPECT_EQ(trace.size(), CPLKException::kTraceCapacity - 1);
    EXPECT_EQ(trace.substr(trace.size() - 9), "\r\nxxxxxxx");

    // Near the limit: a separator needs 3 bytes (with the terminating zero).
    struct Case {
        size_t firstLine;
        std::string second;
        std::string tail;  // what follows the first line
    };
    const Case cases[] = {
        {2046, "b", "b"},         // 2 bytes left: no separator, "b" fills the last byte
        {2045, "b", "\r\n"},      // 3 bytes left: the separator fits, "b" no longer does
        {2044, "b", "\r\nb"},
        {2043, "bcdef", "\r\nbc"},  // the second line is cut at the limit
    };
    for (const Case& c : cases) {
        trace = PLKJoinTraceLines({std::string(c.firstLine, 'a'), c.second});
        EXPECT_EQ(trace, std::string(c.firstLine, 'a') + c.tail) << c.firstLine;
    }
}

TEST(CPLKException, SetPositionKeepsAtMost259Units)
{
    CPLKException error;
    error.SetPosition("src/Base/file.cpp", 17);
    EXPECT_EQ(error.SourceFile(), u"src/Base/file.cpp");
    EXPECT_EQ(error.SourceLine(), 17);

    std::string longName(258, 'a');
    longName += "\xF0\x9F\x98\x80";  // one code point, two units: 260 units in all
    error.SetPosition(longName.c_str(), 1);
    EXPECT_EQ(error.SourceFile(), std::u16string(258, u'a'));  // the pair is not split
    longName = std::string(300, 'b');
    error.SetPosition(longName.c_str(), 2);
    EXPECT_EQ(error.SourceFile().size(), 259u);
}

TEST(CPLKException, ThrowHelperPositionsAtTheCaller)
{
    const int line = __LINE__ + 2;
    try {
        PLKThrow<CPLKEncodingFallbackException>();
    } catch (const CPLKException& error) {
        EXPECT_EQ(error.SourceLine(), line);
    }
}

TEST(CPLKException, WritesTheTraceToTheLogFileWhenOneIsNamed)
{
    test::TempDir dir;
    const std::string log = dir.File("exceptions.log");
    CPLKException::SetExceptionLogFile(log);
    test::WriteFileBytes(log, "older content that must go\n");
    std::string trace;
    {
        CPLKArgumentException error;
        trace = error.TraceText();
    }
    CPLKException::SetExceptionLogFile("");
    const std::string written = test::ReadFileBytes(log);
    const size_t firstLineEnd = written.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos);
    EXPECT_TRUE(std::regex_match(written.substr(0, firstLineEnd),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    EXPECT_EQ(written.substr(firstLineEnd + 1), trace + "\n\n");

    CPLKArgumentException unlogged;  // no file named any more: nothing written
    EXPECT_EQ(test::ReadFileBytes(log), written);
}

}  // namespace
}  // namespace lumo
