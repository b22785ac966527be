// Copying selected rows of a list as tab-separated text.

#include "analysis/CFuncPeriodData.h"
#include "analysis/CFuncPeriodIdx.h"
#include "analysis/ListCopyText.h"
#include "platform/ResourceTexts.h"
#include "report/TimeText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

// Cell(4, 1) gives "r4c1", so each expected string shows which row and column landed in each cell.
std::string Cell(uint64_t row, size_t column) { return "r" + std::to_string(row) + "c" + std::to_string(column); }

TEST(ListCopy, RowsJoinedByCrLfAfterTheHeaderLine)
{
    const std::vector<std::string> titles{"A", "B"};
    EXPECT_EQ(ListCopyText(titles, {4, 7}, true, Cell), "A\tB\r\nr4c0\tr4c1\r\nr7c0\tr7c1")
        << "two rows with header: three lines, the last without CR LF";
    EXPECT_EQ(ListCopyText(titles, {7, 4}, false, Cell), "r7c0\tr7c1\r\nr4c0\tr4c1") << "in the order given";
    EXPECT_EQ(ListCopyText(titles, {}, true, Cell), "A\tB\r\n");
    // With neither rows nor header there is no value at all, not an empty string; the header alone
    // still ends with CR LF.
    EXPECT_FALSE(ListCopyText(titles, {}, false, Cell).has_value()) << "nothing selected, no header: nothing";
}

class ListCopyPane : public ::testing::Test {
protected:
    static constexpr uint32_t kSource = 0x80000010;

    void SetUp() override
    {
        m_table.SetTempFolder(m_dir.Path());
        ASSERT_TRUE(m_table.Open("$$_MX_FUNC_TIME_$$.idx"));
        // (value in 10 ns units, start record) of step 1, with a step-2 record between.
        const std::vector<std::pair<int64_t, uint32_t>> measurements{{123456, 9}, {2000000000, 99}, {5, 1000}};
        // Each measurement adds a step-1 record holding the value and then a step-2 record,
        // numbered on from the current count, so the index built for step 1 holds three rows.
        for (auto [value, start] : measurements) {
            const uint32_t n = static_cast<uint32_t>(m_table.Count());
            ASSERT_TRUE(m_table.AddRecord(n, value, kSource, 1, start, false));
            ASSERT_TRUE(m_table.AddRecord(n + 1, 1, kSource, 2, start, false));
        }
        m_index.SetTempFolder(m_dir.Path());
        ASSERT_TRUE(m_index.Build(m_table, "$$_MX_FUNC_IDX_$$.idx", kSource, 1));
    }

    test::TempDir m_dir;
    CFuncPeriodData m_table;
    CFuncPeriodIdx m_index;
};

TEST_F(ListCopyPane, StartRecordAndValueInTheTimeUnit)
{
    MeasurementListText pane(m_index, MeasurementListText::Pane::ExecTime);
    const std::string header = ResText(29014) + "\t" + ResText(29010) + "(us)\r\n";
    // Values are in 10 ns units and cut down to the unit shown: 123456 is 1,234,560 ns, shown as
    // 1,234 us, and 5 is 50 ns, shown as 0. Start record 9 is shown as 10.
    EXPECT_EQ(pane.Copy({0, 1, 2}, true, kTimeUnitUs),
              header + "10\t1,234\r\n100\t20,000,000\r\n1001\t0");
    EXPECT_EQ(pane.Copy({1}, false, kTimeUnitNs), "100\t20,000,000,000");
    EXPECT_EQ(pane.Copy({1}, false, kTimeUnitS), "100\t20");

    ASSERT_TRUE(m_index.SetSortMode(CFuncPeriodIdx::kSortByValue));
    // Sorted by value, 5 (start 1000) comes first, and 123456 is 1.23456 ms, shown as 1.
    EXPECT_EQ(pane.Copy({0, 1}, false, kTimeUnitMs), "1001\t0\r\n10\t1") << "rows as the list shows them";

    MeasurementListText periods(m_index, MeasurementListText::Pane::Period);
    // The Period pane titles its value column with text 29011, not the 29010 that the ExecTime
    // pane uses.
    EXPECT_EQ(periods.Titles(kTimeUnitMs), (std::vector<std::string>{ResText(29014), ResText(29011) + "(ms)"}));
}

TEST_F(ListCopyPane, ARowThatCannotBeReadGivesEmptyCells)
{
    MeasurementListText pane(m_index, MeasurementListText::Pane::Period);
    // Row 3 lies past the three indexed rows, so its line is two empty cells joined by a tab.
    EXPECT_EQ(pane.Copy({0, 3}, false, kTimeUnitUs), "10\t1,234\r\n\t");
}

}  // namespace
}  // namespace lumo
