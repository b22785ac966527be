// The report object's sequence analysis on the demo workspace: the net
// times of the calls land in the sequence table, each within its call's
// execution time, the report data names tasks through the sequence map's
// timeline, a second run gives the same table, and the comparison list's
// statistics in the sequence mode come from that table.

#include "analysis/CFuncPeriodData.h"
#include "app/CLumoReport.h"
#include "app/SequenceFunctionStatistics.h"
#include "mxgen/DemoWorkspace.h"
#include "platform/ResourceTexts.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "report/CMXReportDataMgr.h"
#include "support/RecordingNotifier.h"
#include "support/InstalledTexts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace lumo {
namespace {

// Copies every record of the table into a vector, reading by index from 0 to Count() - 1. A failed
// read is reported as a non-fatal failure, but the record is still appended, so the vector's size
// always equals Count().
std::vector<stFuncPeriod> Records(CFuncPeriodData& table)
{
    std::vector<stFuncPeriod> records;
    for (uint64_t i = 0; i < table.Count(); ++i) {
        stFuncPeriod record;
        EXPECT_TRUE(table.ReadRecord(i, record));
        records.push_back(record);
    }
    return records;
}

class ReportSequenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sets XDG_CONFIG_HOME to the fixture's own temporary folder before the workspace or
        // project is touched. TearDown removes the variable again, so it does not carry over to
        // later tests in the same process.
        setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
        // m_demo keeps the paths and record counts of the written workspace; the tests compare
        // against these values instead of fixed numbers.
        m_demo = mxgen::WriteDemoWorkspace(m_work.Path());
        ReadProjectFile(m_demo.projectFile, m_startup);
        m_report.SetChoice({m_demo.environmentName, m_demo.report1Folder, "", ""});
        m_report.SetEnvironmentFolder(m_demo.environmentFolder);
        m_report.SetTableFolder(m_work.Path());
        // A failed assert here ends SetUp, so no test body runs on a report that did not load or
        // open. The streamed error text is only built when the assert fails.
        ASSERT_EQ(m_report.Load(m_startup), kReportOk) << m_report.ErrorText();
        ASSERT_TRUE(m_report.OpenReportData());
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    // Members are constructed in declaration order and destroyed in reverse, so m_texts exists
    // before the folders and the report and outlives them.
    test::InstalledTexts m_texts;
    test::TempDir m_config;
    test::TempDir m_work;
    mxgen::DemoWorkspace m_demo;
    CRAProject m_startup;
    CLumoReport m_report;
    test::RecordingNotifier m_notifier;
};

TEST_F(ReportSequenceTest, NetTimesLieWithinTheExecutionTimesOfTheSameCalls)
{
    ASSERT_TRUE(m_report.RunSequenceAnalysis(&m_notifier));
    EXPECT_TRUE(m_report.IsSequenceAnalysed());
    EXPECT_TRUE(m_report.SequenceMap().IsBuilt());
    // The streamed front() is only evaluated when the expectation fails, which is exactly when the
    // list has a message, so it never reads from an empty list.
    EXPECT_TRUE(m_notifier.messages.empty()) << m_notifier.messages.front();
    // Compares addresses: the report data must use the timeline object held by the sequence map
    // itself, not an equal copy.
    EXPECT_EQ(m_report.ReportData()->Data().ContextTimeline(), &m_report.SequenceMap().Timeline());
    const std::vector<stFuncPeriod> calls = Records(m_report.SequenceTable());
    ASSERT_FALSE(calls.empty());

    // The function analysis is run after the sequence analysis on the same report, to get the
    // gross execution time of each call.
    ASSERT_EQ(m_report.RunFunctionAnalysis(0, &m_notifier), kReportOk);
    // (FuncIn record, FuncOut record, key) -> execution time of the call
    std::map<std::tuple<uint32_t, uint32_t, uint64_t>, int64_t> gross;
    // Key and value are taken from each execution-time record; if two records share a key, the
    // later one overwrites the earlier.
    for (const stFuncPeriod& time : Records(m_report.FunctionTable(FuncTable::FunctionExecTime)))
        gross[{time.startRecordNumber, time.recordNumber, time.key}] = time.value;
    size_t compared = 0;
    for (const stFuncPeriod& call : calls) {
        EXPECT_GE(call.value, 0);
        EXPECT_LE(call.startRecordNumber, call.recordNumber);
        auto found = gross.find({call.startRecordNumber, call.recordNumber, call.key});
        // Calls with no matching execution-time record are skipped, but at least one must match,
        // so the loop cannot pass without comparing anything.
        if (found == gross.end())
            continue;
        ++compared;
        // For a call with an execution time of 100, a net value of 70 passes and a net value of
        // 120 fails.
        EXPECT_LE(call.value, found->second) << "call ending at record " << call.recordNumber;
    }
    EXPECT_GT(compared, 0u);
}

TEST_F(ReportSequenceTest, ASecondRunRebuildsTheSameTable)
{
    ASSERT_TRUE(m_report.RunSequenceAnalysis());
    const std::vector<stFuncPeriod> first = Records(m_report.SequenceTable());
    // The route count is taken after the first run, so the second run must rebuild the map to the
    // same size rather than add to it.
    const uint64_t items = m_report.SequenceMap().Route().Count();
    ASSERT_TRUE(m_report.RunSequenceAnalysis());
    const std::vector<stFuncPeriod> second = Records(m_report.SequenceTable());
    EXPECT_EQ(m_report.SequenceMap().Route().Count(), items);
    ASSERT_EQ(first.size(), second.size());
    // Records are compared index by index, so the second run must produce them in the same order,
    // not only with the same contents.
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].recordNumber, second[i].recordNumber);
        EXPECT_EQ(first[i].value, second[i].value);
    }
}

TEST_F(ReportSequenceTest, ComparisonStatisticsSummariseTheNetTimesOfEachFunction)
{
    ASSERT_TRUE(m_report.RunSequenceAnalysis());
    SequenceFunctionStatistics statistics(m_report.SequenceTable());
    int64_t counted = 0;
    CRAProfile& profile = *m_report.Project().FirstProfile();
    // Every function of every source of the first profile is visited. The sum of counts only
    // equals the table's size if each call is counted under exactly one function.
    for (SourceKey key : profile.FunctionKeysAscending()) {
        for (const auto& function : *profile.FunctionsOfSource(key)) {
            FunctionStatistics figures;
            // When Get finds nothing for the function, the figures must report a count of zero.
            if (!statistics.Get(*function, 3, figures)) {
                EXPECT_EQ(figures.count, 0);
                continue;
            }
            counted += figures.count;
            EXPECT_LE(figures.values[1], figures.values[0]) << function->Name();  // minimum <= average
            EXPECT_LE(figures.values[0], figures.values[2]) << function->Name();  // average <= maximum
        }
    }
    // Every call belongs to the function of the FuncOut step that ended it.
    EXPECT_EQ(uint64_t(counted), m_report.SequenceTable().Count());
}

TEST_F(ReportSequenceTest, WithoutReportDataNothingRuns)
{
    // A report that was never loaded has no report data, so the run returns false and the analysed
    // flag stays unset.
    CLumoReport empty;
    EXPECT_FALSE(empty.RunSequenceAnalysis());
    EXPECT_FALSE(empty.IsSequenceAnalysed());
}

}  // namespace
}  // namespace lumo
