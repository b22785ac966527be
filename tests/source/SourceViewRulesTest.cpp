// The source views' rules that are not drawing: gutter width, tab stops,
// go to line, and the text split into lines.

#include "source/CLineIndexMap.h"
#include "source/SourceText.h"
#include "source/SourceViewRules.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(SourceViewRules, GutterHoldsTheDigitsPlusOneAndNeverFewerThanFive)
{
    const std::pair<int64_t, int> cases[] = {{0, 5},     {1, 5},     {123, 5},    {9999, 5},
                                             {10000, 6}, {99999, 6}, {123456, 7}, {1000000, 8}};
    for (auto [lines, zeros] : cases)
        EXPECT_EQ(GutterZeroCount(lines), zeros) << lines << " lines";
    EXPECT_EQ(GutterWidth(5 * 8), 42);
    EXPECT_EQ(TextLeftMargin(true, 42), 52);
    EXPECT_EQ(TextLeftMargin(false, 42), 10);
}

TEST(SourceViewRules, TabStopsAreTabSizeHashWidths)
{
    EXPECT_EQ(TabStopDistance(7, 4), 28);
    EXPECT_EQ(TabStopDistance(7, 8), 56);
    EXPECT_EQ(TabStopDistance(7, 0), 7);
    EXPECT_EQ(TabStopDistance(7, -3), 7);
}

TEST(SourceViewRules, GoToLineScrollsAThirdOfTheViewPastTheEdge)
{
    struct Case {
        int64_t line, first, last, scroll;
    } const cases[] = {
        {50, 40, 69, 0},     // visible
        {40, 40, 69, 0},     // first visible
        {69, 40, 69, 0},     // last visible
        {30, 40, 69, -20},   // above: ends 10 lines (a third of 30) below the top
        {100, 40, 69, 41},   // below: ends 10 lines above the bottom
        {0, 40, 69, -50},    // to the top and beyond: the view clamps it
        {72, 40, 70, 12},    // 31 lines visible: a third is 10
        {5, 10, 11, -5},     // two lines visible: a third is 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoToLineScroll(c.line, c.first, c.last), c.scroll) << c.line << " in " << c.first << ".." << c.last;
}

class WrappedDisplay : public IDisplayLines {
public:
    // Source line 1 wraps over display lines 1 to 3.
    int32_t DisplayLineCount() const override { return 5; }
    std::u16string DisplayLineText(int32_t line) const override
    {
        static const char16_t* const kLines[] = {u"a\r", u"bb", u"bb", u"b\r", u"c"};
        return kLines[line];
    }
};

TEST(SourceViewRules, GoToLineTargetsTheLastDisplayLineOfAWrappedLine)
{
    CLineIndexMap map;
    map.Build(WrappedDisplay());
    ASSERT_TRUE(map.InUse());
    EXPECT_EQ(GoToLineTarget(0, 5, &map), 0);
    EXPECT_EQ(GoToLineTarget(1, 5, &map), 3);
    EXPECT_EQ(GoToLineTarget(2, 5, &map), 4);
    EXPECT_EQ(GoToLineTarget(3, 5, &map), 3);  // beyond the map: the display line itself
    EXPECT_EQ(GoToLineTarget(5, 5, &map), -1);
    EXPECT_EQ(GoToLineTarget(-1, 5, &map), -1);
    EXPECT_EQ(GoToLineTarget(4, 5, nullptr), 4);
    EXPECT_EQ(GoToLineTarget(5, 5, nullptr), -1);
}

TEST(SourceText, LinesEndAtLfCrAndCrLf)
{
    const struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;  // with their line ends
    } cases[] = {
        {u"a\r\nb\rc\nd", {u"a\r\n", u"b\r", u"c\n", u"d"}},
        {u"a\n", {u"a\n", u""}},
        {u"", {u""}},
        {u"\n\r\r\n", {u"\n", u"\r", u"\r\n", u""}},
        {u"\n\r", {u"\n", u"\r", u""}},  // LF CR is two line ends
    };
    for (const Case& c : cases) {
        const SourceText text(c.text);
        ASSERT_EQ(text.LineCount(), static_cast<int64_t>(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(text.Line(static_cast<int64_t>(i)), c.lines[i]);
            EXPECT_EQ(text.LineContent(static_cast<int64_t>(i)), c.lines[i].substr(0, LineContentLength(c.lines[i])));
        }
    }
    EXPECT_EQ(SourceText(u"ab\ncd").LineStart(1), 3u);
}

}  // namespace
}  // namespace lumo
