// The function comparison list: which function pairs it holds, and the
// difference flag, grades, colour and texts of each row.

#include "StepAttacherTestSupport.h"
#include "compare/CFuncCompareList.h"
#include "compare/CLumoCompareSettings.h"
#include "platform/ResourceTexts.h"
#include "report/TimeText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace lumo {
namespace {

using test::LoadProject;

// Statistics per function name, the same for every mode unless given per mode.
class FakeStatistics : public IFunctionStatistics {
public:
    // Mode 0 is the fallback that Get uses for any mode that has no entry of its own.
    void Set(const std::string& name, FunctionStatistics statistics, int mode = 0)
    {
        m_values[{name, mode}] = statistics;
    }
    bool Get(const CRAFuncProp& function, int mode, FunctionStatistics& out) const override
    {
        // The requested mode is tried first, then 0. A name set only for some other mode yields
        // false.
        for (int key : {mode, 0}) {
            auto found = m_values.find({function.ShownName(), key});
            if (found != m_values.end()) {
                out = found->second;
                return true;
            }
        }
        return false;
    }

private:
    std::map<std::pair<std::string, int>, FunctionStatistics> m_values;
};

std::vector<std::string> Functions(const std::vector<std::string>& names)
{
    std::vector<std::string> lines;
    for (const std::string& name : names) {
        lines.push_back("int " + name + "(void) {");
        lines.push_back("}");
    }
    return lines;
}

// "f1:line>f2:line" per row: the two functions by their first lines.
std::string RowPairs(const CFuncCompareList& list)
{
    std::string text;
    for (const CFuncCompareListData& row : list.Rows())
        text += (text.empty() ? "" : " ") + row.function1->Name() + std::to_string(row.function1->FirstLine()) + ">" +
                row.function2->Name() + std::to_string(row.function2->FirstLine());
    return text;
}

class CompareListTest : public ::testing::Test {
protected:
    test::TempDir m_dir;
};

TEST_F(CompareListTest, FillPairsFunctionsByName)
{
    // Report #1: f (line 1), f (3), g (5). Report #2: f (1), f (3), f (5), g (7).
    auto first = LoadProject(m_dir.File("a"), {{"src\\main.c", Functions({"f", "f", "g"})},
                                               {"src\\only1.c", Functions({"h"})}});
    // h lies in only1.c in the first report and in main.c in the second, and the expected pairs
    // give it no row.
    auto second = LoadProject(m_dir.File("b"), {{"src\\main.c", Functions({"f", "f", "f", "g", "h"})}});
    CFuncCompareList list;
    ASSERT_TRUE(list.Fill(&first->report, &second->report));
    // The first f takes the first namesake, passes over the one moving into
    // its place and takes the next; the second f gets the one passed over.
    EXPECT_EQ(RowPairs(list), "f1>f1 f1>f5 f3>f3 g5>g7");
    // Fill alone leaves the difference flag and colouring at zero; only Evaluate sets them.
    for (const CFuncCompareListData& row : list.Rows()) {
        EXPECT_EQ(row.differs, 0);
        EXPECT_EQ(row.coloured, 0);
        EXPECT_EQ(row.colour, 0u);
    }
    EXPECT_EQ(list.Project1(), &first->report);
}

TEST_F(CompareListTest, FillNeedsBothReports)
{
    auto first = LoadProject(m_dir.File("a"), {{"src\\main.c", Functions({"f"})}});
    CFuncCompareList list;
    // The same report may stand on both sides.
    ASSERT_TRUE(list.Fill(&first->report, &first->report));
    EXPECT_EQ(list.Rows().size(), 1u);
    // A failed Fill also clears the rows and Project1.
    EXPECT_FALSE(list.Fill(&first->report, nullptr));
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_EQ(list.Project1(), nullptr);
    CRAProject noEnvironment;
    // A project without an environment still fills successfully, but with no rows.
    EXPECT_TRUE(list.Fill(&noEnvironment, &first->report));
    EXPECT_TRUE(list.Rows().empty());
}

TEST_F(CompareListTest, EvaluateGradesAndColoursRows)
{
    struct Case {
        const char* name;
        bool markSmall;
        bool markLarge;
        std::array<int64_t, 3> values2;  // report #1 has 1000, 1000, 1000
        bool differs;
        uint8_t coloured;
        ColorRef colour;
    };
    CLumoCompareSettings defaults;
    // As the cases expect, a difference of 1000 or more is large, 500 lies between the limits, and
    // 100 or less is small. The large colour needs markLarge and one large value. The small colour
    // needs markSmall and all values small. The difference flag ignores the marks.
    const Case cases[] = {
        {"marks off", false, false, {1050, 1050, 3000}, true, 0, 0},
        {"one large difference", true, true, {1050, 950, 3000}, true, 1, defaults.largeColor},
        {"between the limits", true, true, {1050, 950, 1500}, true, 0, 0},
        {"all small", true, true, {1050, 950, 1100}, true, 1, defaults.smallColor},
        {"equal values are small", true, false, {1000, 1000, 1000}, false, 1, defaults.smallColor},
        {"large unmarked, rest small", true, false, {1000, 1000, 9000}, true, 0, 0},
        {"at the large limit", false, true, {1000, 2000, 1000}, true, 1, defaults.largeColor},
    };
    auto first = LoadProject(m_dir.File("a"), {{"src\\main.c", Functions({"f"})}});
    auto second = LoadProject(m_dir.File("b"), {{"src\\main.c", Functions({"f"})}});
    CFuncCompareList list;
    ASSERT_TRUE(list.Fill(&first->report, &second->report));
    ASSERT_EQ(list.Rows().size(), 1u);
    for (const Case& c : cases) {
        CLumoCompareSettings settings;
        settings.markSmall = c.markSmall;
        settings.markLarge = c.markLarge;
        FakeStatistics report1, report2;
        // Report #1 is given a count of 4 and three values of 1000.
        report1.Set("f", {4, {1000, 1000, 1000}});
        report2.Set("f", {4, c.values2});
        // The same row is evaluated again for each case, so each case overwrites the last.
        list.Evaluate(CFuncCompareList::kExecutionTimeMode, report1, report2, settings, kTimeUnitUs);
        const CFuncCompareListData& row = list.Rows()[0];
        EXPECT_TRUE(row.shown) << c.name;
        EXPECT_EQ(row.differs, c.differs ? 1 : 0) << c.name;
        EXPECT_EQ(row.coloured, c.coloured) << c.name;
        EXPECT_EQ(row.colour, c.colour) << c.name;
    }
}

TEST_F(CompareListTest, EvaluateShowsMeasuredRowsWithTheirTexts)
{
    auto first = LoadProject(m_dir.File("a"), {{"src\\main.c", Functions({"f", "g", "h"})}});
    auto second = LoadProject(m_dir.File("b"), {{"src\\main.c", Functions({"f", "g", "h"})}});
    CFuncCompareList list;
    ASSERT_TRUE(list.Fill(&first->report, &second->report));
    FakeStatistics report1, report2;
    // Values are in 10 ns units. In µs, 123456 shows as "1,234us", 100 as "1us" and 250000 as
    // "2,500us"; the count comes last in the text.
    report1.Set("f", {3, {123456, 100, 250000}});
    // A count of 0 on one side still shows the row, because report #1 measured f.
    report2.Set("f", {0, {0, 0, 0}});
    report1.Set("f", {2, {200, 100, 300}}, 2);
    report2.Set("f", {2, {200, 100, 300}}, 2);
    report1.Set("g", {0, {0, 0, 0}});
    report2.Set("g", {0, {0, 0, 0}});
    CLumoCompareSettings settings;

    list.Evaluate(CFuncCompareList::kExecutionTimeMode, report1, report2, settings, kTimeUnitUs);
    ASSERT_EQ(list.Rows().size(), 3u);
    const CFuncCompareListData& f = list.Rows()[0];
    EXPECT_TRUE(f.shown);
    EXPECT_EQ(f.differs, 1);
    EXPECT_EQ(f.sourceText, "main.c");
    EXPECT_EQ(f.functionText, "f");
    EXPECT_EQ(f.text1, ResFormat(29012, {"1,234us", "1us", "2,500us", "3"}));
    EXPECT_EQ(f.text2, ResFormat(29012, {"0us", "0us", "0us", "0"}));
    EXPECT_FALSE(list.Rows()[1].shown) << "no measurement in either report";
    EXPECT_FALSE(list.Rows()[2].shown) << "no statistics at all";

    // Mode 2 finds f's mode-2 figures, which are equal on both sides. f still refers to the first
    // row, and Evaluate updates that row with mode 2's text format.
    list.Evaluate(2, report1, report2, settings, kTimeUnitNs);
    EXPECT_EQ(f.differs, 0);
    EXPECT_EQ(f.text1, ResFormat(29013, {"2,000ns", "1,000ns", "3,000ns", "2"}));
}

}  // namespace
}  // namespace lumo
