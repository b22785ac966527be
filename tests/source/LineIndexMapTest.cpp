// CLineIndexMap: display lines of a wrapping view mapped to source lines.

#include "platform/Exceptions.h"
#include "source/CLineIndexMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace lumo {
namespace {

// Display lines come from a fixed list. In these tests a line ending in "\r" or "\n" ends its
// source line, and a line without one is a wrapped piece that goes on in the next display line.
class FakeDisplay : public IDisplayLines {
public:
    explicit FakeDisplay(std::vector<std::u16string> lines) : m_lines(std::move(lines)) {}
    int32_t DisplayLineCount() const override { return static_cast<int32_t>(m_lines.size()); }
    std::u16string DisplayLineText(int32_t line) const override { return m_lines.at(static_cast<size_t>(line)); }

private:
    std::vector<std::u16string> m_lines;
};

// Trace: "ab\r" is source 0. "cd" has no line end, so it and "ef\r" are both source 1, and "g" is
// source 2 with no line end. LastDisplayLineOf goes the other way, giving 0, 2 and 3. Either index
// out of range throws InvalidArgumentException.
TEST(LineIndexMap, WrappedPiecesMapToTheirSourceLine)
{
    // Source line 1 wraps over display lines 1 and 2; the last line has no line end.
    FakeDisplay display({u"ab\r", u"cd", u"ef\r", u"g"});
    CLineIndexMap map;
    map.Build(display);
    ASSERT_TRUE(map.InUse());
    const int32_t sourceOf[] = {0, 1, 1, 2};
    for (int32_t d = 0; d < 4; ++d)
        EXPECT_EQ(map.SourceLineOf(d), sourceOf[d]) << d;
    EXPECT_EQ(map.LastDisplayLineOf(0), 0);
    EXPECT_EQ(map.LastDisplayLineOf(1), 2);
    EXPECT_EQ(map.LastDisplayLineOf(2), 3);
    EXPECT_EQ(map.SourceLineCount(), 3);
    EXPECT_THROW(map.SourceLineOf(4), InvalidArgumentException);
    EXPECT_THROW(map.LastDisplayLineOf(-1), InvalidArgumentException);
}

// With no wrapped piece the map is not in use and both lookups return their argument unchanged,
// even 57, with no range check.
TEST(LineIndexMap, WrappingIsCheckedOnceInTheMapsLife)
{
    CLineIndexMap map;
    map.Build(FakeDisplay({u"a\n", u"b\r", u"c"}));
    EXPECT_FALSE(map.InUse());
    EXPECT_EQ(map.SourceLineOf(57), 57);
    EXPECT_EQ(map.LastDisplayLineOf(3), 3);
    // A later build reuses the first answer.
    map.Build(FakeDisplay({u"a", u"b\r", u"c"}));
    EXPECT_FALSE(map.InUse());

    CLineIndexMap wrapping;
    wrapping.Build(FakeDisplay({u"a", u"b\r", u"c"}));
    ASSERT_TRUE(wrapping.InUse());
    wrapping.Build(FakeDisplay({u"a\r", u"b", u"c\r", u"d"}));
    EXPECT_EQ(wrapping.SourceLineOf(3), 2) << "rebuilt for the new layout";
}

// 250 lines that all end except the last, so no wrapping. The reports are 0 with empty text at the
// start, then one every 100 lines, with the percent as that share (100 of 250 is 40), and -1 with
// empty text at the end.
TEST(LineIndexMap, ReportsProgressEveryHundredLines)
{
    std::vector<std::u16string> lines(250, u"x\r");
    lines[249] = u"x";
    std::vector<std::pair<int32_t, std::string>> reports;
    CLineIndexMap map;
    map.Build(FakeDisplay(lines), [&](int32_t progress, const std::string& text) { reports.emplace_back(progress, text); });
    EXPECT_FALSE(map.InUse());
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {0, ""},
        {0, "Check LineIndexMap: (0/250)"},
        {40, "Check LineIndexMap: (100/250)"},
        {80, "Check LineIndexMap: (200/250)"},
        {-1, ""},
    };
    EXPECT_EQ(reports, expected);

    lines[150] = u"wrapped piece";
    reports.clear();
    CLineIndexMap wrapping;
    wrapping.Build(FakeDisplay(lines), [&](int32_t progress, const std::string& text) { reports.emplace_back(progress, text); });
    ASSERT_TRUE(wrapping.InUse());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (std::pair<int32_t, std::string>{-1, ""}));
    EXPECT_NE(std::find(reports.begin(), reports.end(),
                        std::pair<int32_t, std::string>{80, "Update LineIndexMap: (200/250)"}),
              reports.end());
    // The wrapped piece and the line after it share one source line.
    EXPECT_EQ(wrapping.SourceLineOf(151), 150);
    EXPECT_EQ(wrapping.SourceLineOf(249), 248);
}

}  // namespace
}  // namespace lumo
