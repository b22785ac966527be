// The coverage difference of two builds: steps paired by the step attacher,
// executed flags and pass counters set as an analysis leaves them. A pair
// executed on one side only is lost or gained; a step without a partner is
// unmatched, whatever it executed; the sums per function and source and the
// line marks of either side's source follow from the pairs.

#include "StepAttacherTestSupport.h"
#include "compare/CLumoStepAttacher.h"
#include "compare/CoverageDifference.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace lumo {
namespace {

using test::LoadProject;
using test::SourceLines;
using test::StepsOf;

const std::vector<std::string> kMainLines{
    "int Init(void) {",              // 1
    "  __MxTestPoint(0x10, 1);",     // 2
    "  __MxTestPoint(0x10, 2);",     // 3
    "}",                             // 4
    "int Run(int n) {",              // 5
    "  __MxTestPoint(0x10, 3);",     // 6
    "  if (n) {",                    // 7
    "    __MxTestPoint(0x10, 4);",   // 8
    "  }",                           // 9
    "  __MxTestPoint(0x10, 5);",     // 10
    "}",                             // 11
};

// Marks the steps on the given lines executed, each with line * 10 passes.
void Execute(const CRASourceProp& source, const std::set<int32_t>& lines)
{
    for (CRAStepSimple* step : StepsOf(source)) {
        step->SetStateFlag2(lines.count(step->Line()) != 0);
        if (step->StateFlag2())
            step->AddPasses(uint64_t(step->Line()) * 10);
    }
}

// "line:change" of each marked line of a side's source.
std::string Marks(const CoverageDifference& coverage, int side, const CRASourceProp* source)
{
    std::string text;
    for (const LineMark& mark : coverage.MarkedLines(side, source))
        text += (text.empty() ? "" : " ") + std::to_string(mark.line) + ":" + CoverageChangeName(mark.change);
    return text;
}

const FunctionCoverage* Row(const CoverageDifference& coverage, const std::string& function)
{
    for (const FunctionCoverage& row : coverage.Functions())
        if (row.functionText == function)
            return &row;
    return nullptr;
}

class CoverageDifferenceTest : public ::testing::Test {
protected:
    void Attach(const std::vector<std::string>& second, const std::string& secondName = "src\\main.c")
    {
        m_first = LoadProject(m_dir.File("a"), {{"src\\main.c", kMainLines}});
        m_second = LoadProject(m_dir.File("b"), {{secondName, second}});
        CLumoStepAttacher attacher;
        ASSERT_EQ(attacher.AttachMatchedStep(&m_first->report, &m_second->report, nullptr), CLumoStepAttacher::kDone)
            << attacher.Message();
    }
    const CRASourceProp* First() const { return m_first->Source("main.c"); }
    const CRASourceProp* Second() const { return m_second->report.FirstTestEnv()->Sources().at(0).get(); }

    test::TempDir m_dir;
    std::unique_ptr<test::LoadedProject> m_first;
    std::unique_ptr<test::LoadedProject> m_second;
};

TEST_F(CoverageDifferenceTest, PairsExecutedOnOneSideAreLostOrGained)
{
    Attach(kMainLines);
    Execute(*First(), {2, 3, 6, 8, 10});
    Execute(*Second(), {2, 3, 6, 10});
    // Init runs the same; Run loses its branch step (line 8) and nothing is gained.
    CoverageDifference coverage;
    coverage.Build(m_first->report, m_second->report);

    EXPECT_FALSE(coverage.NothingMatched());
    EXPECT_EQ(coverage.Explanation(), "");
    ASSERT_EQ(coverage.Functions().size(), 2u);
    const FunctionCoverage* run = Row(coverage, "Run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->sourceText, "main.c");
    EXPECT_EQ(run->counts.matched, 3);
    EXPECT_EQ(run->counts.executed[0], 3);
    EXPECT_EQ(run->counts.executed[1], 2);
    EXPECT_EQ(run->counts.lost, 1);
    EXPECT_EQ(run->counts.gained, 0);
    EXPECT_TRUE(run->counts.HasChanges());
    EXPECT_FALSE(Row(coverage, "Init")->counts.HasChanges());
    EXPECT_EQ(coverage.Totals().matched, 5);
    EXPECT_EQ(coverage.Totals().lost, 1);
    ASSERT_EQ(coverage.Sources().size(), 1u);
    EXPECT_EQ(coverage.Sources()[0].counts.lost, 1);

    // The lost step's entry, from either side, with both pass counts.
    const CRAStepSimple* lostStep = StepsOf(*First()).at(3);
    const StepCoverage* entry = coverage.Find(0, lostStep);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->change, CoverageChange::kLost);
    EXPECT_EQ(entry->passes[0], 80u);
    EXPECT_EQ(entry->passes[1], 0u);
    EXPECT_EQ(coverage.Find(1, entry->Step(1)), entry);
    EXPECT_EQ(coverage.ChangeOf(1, StepsOf(*Second()).at(3)), CoverageChange::kLost);
    EXPECT_EQ(coverage.ChangeOf(0, StepsOf(*First()).at(0)), CoverageChange::kUnchanged);

    // Both sides mark line 8; the next change after line 3 is line 8, none after it.
    EXPECT_EQ(Marks(coverage, 0, First()), "8:lost");
    EXPECT_EQ(Marks(coverage, 1, Second()), "8:lost");
    EXPECT_EQ(coverage.LineChange(0, First(), 8), CoverageChange::kLost);
    EXPECT_EQ(coverage.LineChange(0, First(), 7), CoverageChange::kUnchanged);
    EXPECT_EQ(coverage.NextMarkedLine(0, First(), 3), 8);
    EXPECT_EQ(coverage.NextMarkedLine(0, First(), 8), 0);

    // The other way round the same step is gained.
    coverage.Build(m_second->report, m_first->report);
    EXPECT_EQ(coverage.Totals().gained, 1);
    EXPECT_EQ(coverage.Totals().lost, 0);
    EXPECT_EQ(Marks(coverage, 1, First()), "8:gained");
}

TEST_F(CoverageDifferenceTest, StepsWithoutPartnerAreUnmatchedNotLost)
{
    // The second build dropped the branch's test point: line 8 of #1 has no
    // partner; Run's exit moved to line 9.
    std::vector<std::string> second = kMainLines;
    second.erase(second.begin() + 7);
    Attach(second);
    Execute(*First(), {2, 3, 6, 8, 10});
    Execute(*Second(), {2, 3, 6, 9});
    CoverageDifference coverage;
    coverage.Build(m_first->report, m_second->report);

    EXPECT_EQ(coverage.Totals().lost, 0);
    EXPECT_EQ(coverage.Totals().unmatched[0], 1);
    EXPECT_EQ(coverage.Totals().unmatched[1], 0);
    EXPECT_EQ(Row(coverage, "Run")->counts.matched, 2);
    EXPECT_EQ(Marks(coverage, 0, First()), "8:unmatched");
    EXPECT_EQ(Marks(coverage, 1, Second()), "");
    EXPECT_EQ(coverage.NextMarkedLine(0, First(), 0), 0);  // unmatched lines are not changes
}

TEST_F(CoverageDifferenceTest, BuildsWithoutCommonSourceAreAllUnmatched)
{
    // Another program altogether: no line of the sources is alike.
    const std::vector<std::string> other{"int Poll(void) {", "  MxTestPoint(7);", "  MxTestPoint(8);", "}",
                                         "int Stop(void) {", "  MxTestPoint(9);", "}"};
    Attach(other, "src\\other.c");
    Execute(*First(), {2, 3});
    Execute(*Second(), {});
    CoverageDifference coverage;
    coverage.Build(m_first->report, m_second->report);

    EXPECT_TRUE(coverage.NothingMatched());
    EXPECT_NE(coverage.Explanation().find("8 steps"), std::string::npos) << coverage.Explanation();
    EXPECT_EQ(coverage.Totals().lost, 0);
    EXPECT_EQ(coverage.Totals().unmatched[0], 5);
    EXPECT_EQ(coverage.Totals().unmatched[1], 3);
    EXPECT_EQ(coverage.Functions().size(), 4u);
    EXPECT_EQ(coverage.Sources().size(), 2u);
}

TEST_F(CoverageDifferenceTest, OneProjectOnBothSidesPairsEachStepWithItself)
{
    Attach(kMainLines);
    Execute(*First(), {2, 8});
    CoverageDifference coverage;
    coverage.Build(m_first->report, m_first->report);
    EXPECT_EQ(coverage.Totals().matched, 5);
    EXPECT_EQ(coverage.Totals().executed[1], 2);
    EXPECT_FALSE(coverage.Totals().HasChanges());
    EXPECT_EQ(coverage.Find(1, StepsOf(*First()).at(3))->change, CoverageChange::kUnchanged);
}

}  // namespace
}  // namespace lumo
