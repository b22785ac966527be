// The measurements of the function analysis on small reports whose results
// are known: periods from the first hit on, execution times of nested and
// recursive calls, contexts per core and per task, execution counts and the
// interval flags of measurements with a write-variable record inside.

#include "AnalyzerTestSupport.h"

#include "analysis/FuncTableNames.h"
#include "project/CRAStepDumpProp.h"

#include <gmock/gmock.h>

namespace lumo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One function: 1 FuncIn, 2 statement, 3 FuncOut; 4 a write-variable step.
class OneFunctionTest : public AnalyzerTest {
protected:
    void SetUp() override
    {
        mxgen::FunctionBuilder& f = Source().AddFunction("f", 10);
        f.AddStep(kFuncIn);
        f.AddStep(kStatement, 1);
        f.AddStep(kFuncOut, 2);
        f.AddStep(kWriteStep, 3).variableName = "out";
        LoadProject();
    }
    mxgen::Record Write(uint64_t time, int core = 0) const
    {
        return m_encoder.WriteVariable(RecordSource(1), 4, time, core);
    }
};

TEST_F(OneFunctionTest, PeriodsStartAtTheSecondHitAndExecutionTimesPairEntryWithExit)
{
    WriteReport({Tp(1, 100), Tp(3, 150), Tp(1, 300), Tp(3, 380), Tp(1, 1000)});
    ASSERT_TRUE(Analyze()) << (m_notifier.messages.empty() ? "" : m_notifier.messages[0]);

    const StepAnalysisResults& entry = Step(1)->Analysis();
    EXPECT_EQ(entry.periodCount, 2u);
    EXPECT_EQ(entry.periodMinimum, 200);
    EXPECT_EQ(entry.periodMaximum, 700);
    EXPECT_DOUBLE_EQ(entry.periodSum, 900);
    EXPECT_EQ(entry.lastHitTime, 1000);
    EXPECT_EQ(entry.lastHitRecord, 4);
    EXPECT_EQ(Step(1)->PassCounter(), 3u);
    EXPECT_EQ(Step(3)->PassCounter(), 2u);
    EXPECT_TRUE(Step(1)->StateFlag2());
    EXPECT_FALSE(Step(2)->StateFlag2());

    // A step never hit keeps 0; one hit once has no period yet (-1).
    EXPECT_EQ(Step(2)->Analysis().periodMinimum, 0);
    EXPECT_EQ(Step(2)->Analysis().periodMaximum, 0);

    EXPECT_THAT(Values(FuncTable::FunctionPeriod), ElementsAre(200, 700));
    EXPECT_THAT(Values(FuncTable::FunctionExecTime), ElementsAre(50, 80));
    // Every step with its own period flag: the FuncIn and the FuncOut step, in record order.
    EXPECT_THAT(Values(FuncTable::StepPeriod), ElementsAre(200, 230, 700));

    std::vector<stFuncPeriod> times = Table(FuncTable::FunctionExecTime);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0].recordNumber, 1u);
    EXPECT_EQ(times[0].startRecordNumber, 0u);
    EXPECT_EQ(times[1].recordNumber, 3u);
    EXPECT_EQ(times[1].startRecordNumber, 2u);
    // The key of an execution time is the FuncOut step's, under the function's source key.
    EXPECT_EQ(times[0].key, m_tables[1].Key(SourceKeyOf(1), 3));

    const CRAStepExecTime& figures = Step(3)->ExecTimeRecords().at(0);
    EXPECT_EQ(figures.value1, 130);  // sum
    EXPECT_EQ(figures.value2, 2);    // count
    EXPECT_EQ(figures.value3, 80);   // maximum
    EXPECT_EQ(figures.value4, 50);   // minimum
    EXPECT_EQ(Step(3)->ExecTimePartners().at(0), Step(1));
    EXPECT_TRUE(m_project.IsAnalysed());
}

TEST_F(OneFunctionTest, AStepHitOnceHasUnsetMinimumAndMaximum)
{
    WriteReport({Tp(1, 100), Tp(3, 150)});
    ASSERT_TRUE(Analyze());
    EXPECT_EQ(Step(1)->Analysis().periodCount, 0u);
    EXPECT_EQ(Step(1)->Analysis().periodMinimum, -1);
    EXPECT_EQ(Step(1)->Analysis().periodMaximum, -1);
    EXPECT_THAT(Values(FuncTable::FunctionPeriod), IsEmpty());
}

TEST_F(OneFunctionTest, ARecursiveEntryRestartsTheMeasurementAndTheSecondExitMeasuresNothing)
{
    WriteReport({Tp(1, 100), Tp(1, 200), Tp(3, 250), Tp(3, 400)});
    ASSERT_TRUE(Analyze());
    EXPECT_THAT(Values(FuncTable::FunctionExecTime), ElementsAre(50));
    EXPECT_EQ(Table(FuncTable::FunctionExecTime)[0].startRecordNumber, 1u);
}

TEST_F(OneFunctionTest, AnExitWithoutEntryInItsContextMeasuresNothing)
{
    WriteReport({Tp(3, 100), Tp(1, 200, 1), Tp(3, 260), Tp(3, 300, 1)});
    ASSERT_TRUE(Analyze());
    // Only core 1 saw its entry.
    EXPECT_THAT(Values(FuncTable::FunctionExecTime), ElementsAre(100));
    EXPECT_EQ(Step(3)->ExecTimeRecords().at(0).value2, 1);
}

TEST_F(OneFunctionTest, EachCoreMeasuresApart)
{
    WriteReport({Tp(1, 100, 0), Tp(1, 130, 1), Tp(3, 160, 0), Tp(1, 170, 0), Tp(3, 200, 1), Tp(1, 330, 1)});
    ASSERT_TRUE(Analyze());
    EXPECT_THAT(Values(FuncTable::FunctionExecTime), ElementsAre(60, 70));
    EXPECT_THAT(Values(FuncTable::FunctionPeriod), ElementsAre(70, 200));
}

TEST_F(OneFunctionTest, IntervalFlagsMarkMeasurementsWithAWriteInside)
{
    WriteReport({Tp(1, 100), Write(120), Tp(3, 150), Tp(1, 300), Tp(3, 380), Write(390), Tp(1, 400)});
    ASSERT_TRUE(Analyze());
    std::vector<stFuncPeriod> times = Table(FuncTable::FunctionExecTime);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0].intervalFlag, 1);
    EXPECT_EQ(times[1].intervalFlag, 0);
    std::vector<stFuncPeriod> periods = Table(FuncTable::FunctionPeriod);
    ASSERT_EQ(periods.size(), 2u);
    EXPECT_EQ(periods[0].intervalFlag, 1) << "100 to 300 holds the write at record 1";
    EXPECT_EQ(periods[1].intervalFlag, 1) << "300 to 400 holds the write at record 5";
    // The write-variable step is counted by the main thread.
    EXPECT_EQ(AnyStep(4)->PassCounter(), 2u);
    EXPECT_TRUE(AnyStep(4)->StateFlag2());
    EXPECT_TRUE(Function(0)->Analysis().writeExecuted);
}

TEST_F(OneFunctionTest, LimitsRecordViolationsAndSetTheFlags)
{
    Step(1)->Setting().upperLimit = 150;  // periods above 150
    WriteReport({Tp(1, 100), Tp(3, 150), Tp(1, 200), Tp(3, 260), Tp(1, 500)});
    ASSERT_TRUE(Analyze());
    const StepAnalysisResults& entry = Step(1)->Analysis();
    EXPECT_THAT(entry.periodViolations, ElementsAre(300));
    EXPECT_THAT(entry.periodViolationRecords, ElementsAre(MeasuredRecords{4, 2}));
    EXPECT_TRUE(Step(1)->StateFlag1());
    EXPECT_TRUE(Function(0)->Analysis().periodViolation);
    EXPECT_FALSE(Function(0)->Analysis().execTimeViolation);
    EXPECT_FALSE(Step(3)->StateFlag1());
}

// Tasks switched by event records: with a task table each task measures
// apart; without one every task is -1 and only the core separates.
class TaskContextTest : public OneFunctionTest {
protected:
    std::vector<mxgen::Record> Records() const
    {
        return {m_encoder.Event(5, 90), Tp(1, 100), m_encoder.Event(6, 140), Tp(1, 150), Tp(3, 170),
                m_encoder.Event(5, 250), Tp(3, 300)};
    }
};

TEST_F(TaskContextTest, WithATaskTableEachTaskMeasuresApart)
{
    WriteReport(Records());
    CRoutedProcData tasks;
    ASSERT_TRUE(Analyze({}, nullptr, &tasks));
    EXPECT_THAT(Values(FuncTable::FunctionExecTime), ElementsAre(20, 200));
    EXPECT_TRUE(tasks.IsFilled());
    EXPECT_EQ(tasks.Count(), 3u);  // "<Unknown>", 5 and 6
    EXPECT_EQ(tasks.ItemName(1), "5");
    EXPECT_EQ(tasks.ItemName(2), "6");
    // Every task got an event definition with a colour.
    ASSERT_EQ(m_project.Events().events.size(), 2u);
    EXPECT_EQ(m_project.Events().events[0]->word, 5);
    EXPECT_NE(m_project.Events().events[0]->colour, m_project.Events().events[1]->colour);
}

TEST_F(TaskContextTest, WithoutATaskTableOnlyTheCoreSeparates)
{
    WriteReport(Records());
    ASSERT_TRUE(Analyze());
    EXPECT_THAT(Values(FuncTable::FunctionExecTime), ElementsAre(20));
    // The definitions are made all the same.
    EXPECT_EQ(m_project.Events().events.size(), 2u);
}

TEST_F(TaskContextTest, TheOptionMeasuresPerTaskWhateverTheCore)
{
    // Task 5 starts on core 0 and ends on core 1.
    WriteReport({m_encoder.Event(5, 90, 0), Tp(1, 100, 0), m_encoder.Event(5, 200, 1), Tp(3, 260, 1)});
    CRoutedProcData tasks;
    ASSERT_TRUE(Analyze({}, nullptr, &tasks, 1));
    EXPECT_THAT(Values(FuncTable::FunctionExecTime), ElementsAre(160));
}

// Counting: step 3 counts the hits of step 2 between two of its own hits.
class CountTest : public AnalyzerTest {
protected:
    void SetUp() override
    {
        mxgen::FunctionBuilder& f = Source().AddFunction("g");
        f.AddStep(kFuncIn);
        f.AddStep(kStatement);
        mxgen::GenStep& boundary = f.AddStep(kStatement);
        boundary.execCountPartners.push_back({{SourceKeyOf(1), 2}, {}});
        boundary.execCountPartners.back().setting.upper = 1;
        f.AddStep(kFuncOut);
        LoadProject();
    }
};

TEST_F(CountTest, TheFirstBoundaryHitCountsFromTheStartOfTheReport)
{
    WriteReport({Tp(2, 10), Tp(2, 20), Tp(3, 30), Tp(3, 40), Tp(2, 50), Tp(3, 60), Tp(2, 70, 1), Tp(3, 80, 1)});
    ASSERT_TRUE(Analyze());
    EXPECT_THAT(Values(FuncTable::ExecCount), ElementsAre(2, 0, 1, 1));
    std::vector<stFuncPeriod> counts = Table(FuncTable::ExecCount);
    EXPECT_EQ(counts[0].startRecordNumber, 0u) << "the first counted hit";
    EXPECT_EQ(counts[1].startRecordNumber, 2u) << "the boundary hit that restarted the count";
    const CountStatistics& figures = Step(3)->Analysis().countStatistics.at(0);
    EXPECT_EQ(figures.sum, 4u);
    EXPECT_EQ(figures.minimum, 0);
    EXPECT_EQ(figures.maximum, 2);
    EXPECT_EQ(figures.measurements, 4u);
    EXPECT_THAT(Step(3)->Analysis().countViolations, ElementsAre(2u));
    EXPECT_TRUE(Step(3)->StateFlag1());
}

TEST_F(CountTest, ABoundaryWithNoCountedHitCountsZero)
{
    WriteReport({Tp(3, 30)});
    ASSERT_TRUE(Analyze());
    EXPECT_THAT(Values(FuncTable::ExecCount), ElementsAre(0));
}

}  // namespace
}  // namespace lumo::test
