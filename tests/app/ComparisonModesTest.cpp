// The comparison modes of the main window without windows: which analyses a
// mode command runs, what the list and the panes then hold, on the demo
// workspace.

#include "app/CLumoReportPair.h"
#include "app/CMXLumoApp.h"
#include "app/ComparisonModes.h"
#include "app/DistributionPane.h"
#include "project/CRARepViewFilter.h"
#include "mxgen/DemoWorkspace.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "project/CRAFuncProp.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Runs each job on the calling thread; a set cancel point cancels them.
class InlineRunner : public IJobRunner {
public:
    // Every job increments `runs`, which the tests use to count analyses plus the list's
    // significance test. With `cancelAt` below zero the job gets a `NullProgress`; otherwise it
    // gets a `CancelAtProgress` set at that point.
    int Run(const std::function<int(IProgress&)>& job) override
    {
        ++runs;
        if (cancelAt < 0) {
            NullProgress progress;
            // The flag is reset so that a cancelled earlier run is not reported for this one.
            m_cancelled = false;
            return job(progress);
        }
        CancelAtProgress progress(cancelAt);
        const int result = job(progress);
        m_cancelled = progress.Cancelled();
        return result;
    }
    bool LastRunCancelled() const override { return m_cancelled; }

    int runs = 0;
    int cancelAt = -1;

private:
    bool m_cancelled = false;
};

// This view records document closes, tracer opens and status notes, and tracks which panes and
// whether the list are shown. The change notifications are ignored.
class RecordingView : public IComparisonView {
public:
    void CloseAllDocuments() override { calls.push_back("close"); }
    void ListChanging() override {}
    void PaneChanging(int) override {}
    void ListChanged() override {}
    void PaneChanged(int) override {}
    void HideAllPanes() override
    {
        // Hiding all panes also hides the comparison list, so a test can tell whether a mode
        // showed the list again.
        std::fill(std::begin(shown), std::end(shown), false);
        listShown = false;
    }
    void ShowComparisonList() override { listShown = true; }
    void ShowPane(int pane, bool show) override { shown[pane] = show; }
    void OpenDifferenceTracer() override { calls.push_back("tracer"); }
    void StatusNote(const std::string& text) override { notes.push_back(text); }

    std::vector<std::string> calls;
    std::vector<std::string> notes;
    bool listShown = false;
    // Indexed by pane number, from 0 to `kPaneCount` - 1.
    bool shown[ComparisonModes::kPaneCount] = {};
};

class Selection : public IReportSelection {
public:
    Selection(ReportChoice first, ReportChoice second) : m_first(std::move(first)), m_second(std::move(second)) {}
    // Every call fills both choices with the ones given at construction and accepts, so startup
    // always picks the same two reports.
    bool Choose(const CRAProject&, ReportChoice& first, ReportChoice& second) override
    {
        first = m_first;
        second = m_second;
        return true;
    }

private:
    ReportChoice m_first;
    ReportChoice m_second;
};

class ComparisonModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // XDG_CONFIG_HOME points at a fresh temporary folder for each test and is unset again in
        // `TearDown`, so tests do not share configuration through the user's real folder.
        setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
        m_demo = mxgen::WriteDemoWorkspace(m_work.Path());
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    // The fields are the environment name, the report folder, an empty third field and "comment".
    // The captions show the folder and then "[comment]", as in "controller / run1 [comment]".
    ReportChoice Choice(const std::string& folder) const { return {m_demo.environmentName, folder, "", "comment"}; }

    void Start(const std::string& first, const std::string& second)
    {
        Selection selection(Choice(first), Choice(second));
        // The report step must be installed before `InitInstance` so that startup selects the two
        // reports.
        m_app.SetReportSteps(m_reports.PrepareStep(selection), nullptr);
        ASSERT_TRUE(m_app.InitInstance({m_demo.projectFile, "EV"})) << m_app.ErrorText();
        // `selection` is local to this function, so the steps built from it are removed before it
        // goes out of scope.
        m_app.SetReportSteps(nullptr, nullptr);
        // The modes are created only after the app has started, because they take the app, the
        // report pair, the runner and the view by reference.
        m_modes = std::make_unique<ComparisonModes>(m_app, m_reports, m_runner, m_view);
    }

    size_t ShownRows() const
    {
        size_t shown = 0;
        for (const CFuncCompareListData& row : m_modes->List().Rows())
            shown += row.shown ? 1 : 0;
        return shown;
    }

    // The first shown row whose values differ between the reports.
    size_t FirstDifferingRow() const
    {
        const auto& rows = m_modes->List().Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].shown && rows[i].differs)
                return i;
        // When no row qualifies the result is `rows.size()`, so callers compare the result with
        // the size rather than testing it for -1.
        return rows.size();
    }

    // The row of the function of that name; the row count when there is none.
    size_t RowOf(const std::string& name) const
    {
        const auto& rows = m_modes->List().Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].functionText == name)
                return i;
        return rows.size();
    }

    test::TempDir m_config;
    test::TempDir m_work;
    mxgen::DemoWorkspace m_demo;
    test::RecordingNotifier m_notifier;
    CMXLumoApp m_app{m_notifier};
    CLumoReportPair m_reports;
    InlineRunner m_runner;
    RecordingView m_view;
    // Declared last, the modes object is destroyed first, before the members it refers to.
    std::unique_ptr<ComparisonModes> m_modes;
};

// The difference tracer's coverage runs the function analysis outside the
// modes: the list of the mode switched to after it still has both report
// columns (captions), not just source and function.
TEST_F(ComparisonModesTest, AnalysesRunElsewhereStillCaptionTheList)
{
    Start(m_demo.report1Folder, m_demo.report2Folder);
    // The function analysis runs directly on each slot and bypasses the runner, so the mode switch
    // below has only the list's test left to run.
    for (int side = 0; side < 2; ++side)
        ASSERT_EQ(m_reports.Slot(side)->RunFunctionAnalysis(side), kReportOk);
    ASSERT_TRUE(m_modes->SwitchMode(kModeExecTime));
    EXPECT_EQ(m_runner.runs, 1) << "only the test of the list";
    EXPECT_EQ(m_modes->Caption(0), "controller / run1 [comment]");
    EXPECT_EQ(m_modes->Caption(1), "controller / run2 [comment]");
}

TEST_F(ComparisonModesTest, ModeOneAnalysesBothReportsOnceAndFillsTheList)
{
    Start(m_demo.report1Folder, m_demo.report2Folder);
    ASSERT_TRUE(m_modes->SwitchMode(kModeExecTime));
    // Three runs: one function analysis per report and one significance test of the new list.
    EXPECT_EQ(m_runner.runs, 3) << "two analyses and the test of the list";
    EXPECT_EQ(m_modes->Mode(), kModeExecTime);
    EXPECT_TRUE(m_view.listShown);
    EXPECT_GT(ShownRows(), 0u);
    EXPECT_EQ(m_modes->Caption(0), "controller / run1 [comment]");
    EXPECT_LT(FirstDifferingRow(), m_modes->List().Rows().size()) << "run2 differs from run1";

    // The same mode again changes nothing; mode 2 needs no new analysis.
    m_view.calls.clear();
    // Switching to the mode that is already active returns true and makes no calls on the view.
    EXPECT_TRUE(m_modes->SwitchMode(kModeExecTime));
    EXPECT_TRUE(m_view.calls.empty());
    ASSERT_TRUE(m_modes->SwitchMode(kModePeriod));
    EXPECT_EQ(m_runner.runs, 4) << "only the test of the new list";
    // Each real mode change closes the open documents exactly once.
    EXPECT_EQ(m_view.calls, std::vector<std::string>{"close"});
    EXPECT_GT(ShownRows(), 0u);
    EXPECT_TRUE(m_notifier.messages.empty());
}

TEST_F(ComparisonModesTest, TheSameReportTwiceIsAnalysedOnceAndShownOnBothSides)
{
    Start(m_demo.report1Folder, m_demo.report1Folder);
    ASSERT_TRUE(m_modes->SwitchMode(kModeExecTime));
    // With both sides on the same folder, the analysis runs only once.
    EXPECT_EQ(m_runner.runs, 2) << "one analysis and the test of the list";
    EXPECT_EQ(FirstDifferingRow(), m_modes->List().Rows().size()) << "a report equals itself";
    // Both sides read the same table: nothing changed.
    ASSERT_EQ(m_modes->Significance().Rows().size(), m_modes->List().Rows().size());
    // Rows that were not tested are allowed; every row that was tested must show no change.
    for (const RowSignificance& row : m_modes->Significance().Rows())
        EXPECT_TRUE(!row.Tested() || row.verdict == Verdict::kNoChange);

    m_modes->ShowRow(0);
    MeasurementPane& left = m_modes->GetPane(ComparisonModes::kExecPane1);
    MeasurementPane& right = m_modes->GetPane(ComparisonModes::kExecPane2);
    ASSERT_GT(left.Count(), 0u);
    EXPECT_EQ(left.Count(), right.Count());
    // Both panes must show the same text in column 1 on every row.
    for (uint64_t row = 0; row < left.Count(); ++row)
        EXPECT_EQ(left.CellText(row, 1, 0), right.CellText(row, 1, 0));
}

TEST_F(ComparisonModesTest, ModeThreeFirstRunsOnlyTheSequenceAnalysis)
{
    Start(m_demo.report1Folder, m_demo.report2Folder);
    // Sequence mode runs only the sequence analysis, so the function analysis flag stays false.
    ASSERT_TRUE(m_modes->SwitchMode(kModeSequence));
    EXPECT_EQ(m_runner.runs, 3) << "two sequence analyses and the test of the list";
    EXPECT_FALSE(m_reports.Slot(0)->IsAnalysed());
    EXPECT_TRUE(m_reports.Slot(0)->IsSequenceAnalysed());
    // Net times fill the list in this mode.
    EXPECT_GT(ShownRows(), 0u);

    const size_t row = FirstDifferingRow();
    ASSERT_LT(row, m_modes->List().Rows().size());
    m_modes->ShowRow(row);
    // Sequence mode fills the execution-time panes and leaves the period panes hidden.
    EXPECT_TRUE(m_view.shown[ComparisonModes::kExecPane1]);
    EXPECT_FALSE(m_view.shown[ComparisonModes::kPeriodPane1]);
    const CFuncCompareListData& data = m_modes->List().Rows()[row];
    // Each pane holds one entry per measurement counted in that side's statistics for the row.
    EXPECT_EQ(m_modes->GetPane(ComparisonModes::kExecPane1).Count(), uint64_t(data.statistics1.count));
    EXPECT_EQ(m_modes->GetPane(ComparisonModes::kExecPane2).Count(), uint64_t(data.statistics2.count));
    EXPECT_EQ(m_modes->GetPane(ComparisonModes::kExecPane1).Caption(), "#1. " + data.function1->ShownName());
}

TEST_F(ComparisonModesTest, ADoubleClickFillsThePanesOfTheMode)
{
    Start(m_demo.report1Folder, m_demo.report2Folder);
    ASSERT_TRUE(m_modes->SwitchMode(kModePeriod));
    const size_t row = FirstDifferingRow();
    ASSERT_LT(row, m_modes->List().Rows().size());
    m_modes->ShowRow(row);
    const CFuncCompareListData& data = m_modes->List().Rows()[row];
    for (int side = 0; side < 2; ++side) {
        // `PaneOf` maps a pane kind and a side (0 or 1) to the pane index used by `GetPane` and by
        // `shown`.
        const int period = ComparisonModes::PaneOf(MeasurementPane::Kind::Period, side);
        const int exec = ComparisonModes::PaneOf(MeasurementPane::Kind::ExecTime, side);
        EXPECT_TRUE(m_view.shown[period]);
        EXPECT_FALSE(m_view.shown[exec]);
        EXPECT_EQ(m_modes->GetPane(period).Count(),
                  uint64_t(side == 0 ? data.statistics1.count : data.statistics2.count));
    }
    // A new mode clears and hides them; the captions stay.
    ASSERT_TRUE(m_modes->SwitchMode(kModeExecTime));
    EXPECT_EQ(m_modes->GetPane(ComparisonModes::kPeriodPane1).Count(), 0u);
    EXPECT_FALSE(m_view.shown[ComparisonModes::kPeriodPane1]);
    EXPECT_EQ(m_modes->GetPane(ComparisonModes::kPeriodPane1).Caption(), "#1. " + data.function1->ShownName());
}

TEST_F(ComparisonModesTest, ACancelledAnalysisLeavesTheModeSetAndTriesAgainLater)
{
    Start(m_demo.report1Folder, m_demo.report2Folder);
    // A cancel point of 0 cancels each job at its first progress point.
    m_runner.cancelAt = 0;
    // `SwitchMode` returns false, but the requested mode stays set and the list stays empty. The
    // cancel is shown as status note 29400, not as a notifier message.
    EXPECT_FALSE(m_modes->SwitchMode(kModeExecTime));
    EXPECT_EQ(m_modes->Mode(), kModeExecTime);
    EXPECT_TRUE(m_modes->List().Rows().empty());
    EXPECT_TRUE(m_notifier.messages.empty()) << "a cancel is no failure";
    EXPECT_EQ(m_view.notes, std::vector<std::string>{ResText(29400)});
    EXPECT_FALSE(m_reports.Slot(0)->IsAnalysed());

    m_runner.cancelAt = -1;
    // The next switch runs the analyses again because none finished; this time nothing cancels
    // them.
    ASSERT_TRUE(m_modes->SwitchMode(kModePeriod));
    EXPECT_TRUE(m_reports.Slot(0)->IsAnalysed());
    EXPECT_GT(ShownRows(), 0u);
}

TEST_F(ComparisonModesTest, AFailedAnalysisShowsItsResultText)
{
    Start(m_demo.report1Folder, m_demo.report2Folder);
    // A data file whose header was damaged after the report was opened.
    std::fstream file(m_demo.report2Folder + "/AS00000000.DAT", std::ios::in | std::ios::out | std::ios::binary);
    file.write("XXXX", 4);
    file.close();
    EXPECT_FALSE(m_modes->SwitchMode(kModeExecTime));
    // The data file set told why first.
    ASSERT_EQ(m_notifier.messages.size(), 2u);
    EXPECT_EQ(m_notifier.messages.back(), ResText(29004));
    EXPECT_TRUE(m_reports.Slot(0)->IsAnalysed());
    EXPECT_FALSE(m_reports.Slot(1)->IsAnalysed());
    EXPECT_TRUE(m_modes->List().Rows().empty());
}

TEST_F(ComparisonModesTest, ShowReportsReopensWhatNeedsItAndOpensTheTracer)
{
    Start(m_demo.report1Folder, m_demo.report2Folder);
    ASSERT_TRUE(m_modes->SwitchMode(kModeExecTime));
    // The counter is reset so that only jobs started by `ShowReports` are counted.
    m_runner.runs = 0;
    m_reports.Slot(1)->SetNeedsReopen(true);
    // `ShowReports` runs exactly one job, leaves the modes with no mode, an empty hidden list and
    // the tracer opened last, and clears the reopen flag.
    ASSERT_TRUE(m_modes->ShowReports());
    EXPECT_EQ(m_runner.runs, 1);
    EXPECT_EQ(m_modes->Mode(), kModeNone);
    EXPECT_FALSE(m_view.listShown);
    EXPECT_TRUE(m_modes->List().Rows().empty());
    EXPECT_EQ(m_view.calls.back(), "tracer");
    EXPECT_FALSE(m_reports.Slot(1)->NeedsReopen());
}

TEST_F(ComparisonModesTest, AnalysisOptionsComeFromReportOneAndGoToBoth)
{
    Start(m_demo.report1Folder, m_demo.report2Folder);
    // The arguments are, in order, the core-table option and the analyzer option. The modes report
    // them back, and the report at index 1 holds the same values.
    m_modes->SetAnalysisOptions(false, true);
    EXPECT_FALSE(m_modes->UseCoreTable());
    EXPECT_TRUE(m_modes->AnalyzerOption());
    EXPECT_FALSE(m_reports.Report(1).UseCoreTable());
    EXPECT_TRUE(m_reports.Report(1).AnalyzerOption());
}

TEST_F(ComparisonModesTest, TheListIsTestedAndOnlyTheSlowerSensorReadIsFlagged)
{
    Start(m_demo.report1Folder, m_demo.report2Folder);
    ASSERT_TRUE(m_modes->SwitchMode(kModeExecTime));
    // Significance rows run parallel to the list rows. A hidden row is never tested, and each
    // tested row uses the same counts as the row's statistics.
    const auto& tests = m_modes->Significance().Rows();
    const auto& rows = m_modes->List().Rows();
    ASSERT_EQ(tests.size(), rows.size());
    ASSERT_LT(RowOf("read_sensor"), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].shown) {
            EXPECT_FALSE(tests[i].Tested());
            continue;
        }
        EXPECT_EQ(tests[i].comparison.sides[0].count, uint64_t(rows[i].statistics1.count)) << rows[i].functionText;
        EXPECT_EQ(tests[i].comparison.sides[1].count, uint64_t(rows[i].statistics2.count)) << rows[i].functionText;
        // In the demo workspace, `read_sensor` is the only function judged slower in run2.
        const Verdict expected = rows[i].functionText == "read_sensor" ? Verdict::kSlower : Verdict::kNoChange;
        EXPECT_EQ(tests[i].verdict, expected) << rows[i].functionText;
    }

    // Stricter settings judge the same tests again, without a new pass.
    const int runs = m_runner.runs;
    SignificanceSettings strict;
    // A significance level of 1e-6 is stricter than the default, so the same test results no
    // longer count as a change.
    strict.level = 1e-6;
    m_modes->SetSignificanceSettings(strict);
    // The new settings judge the stored test results again without starting a job, and they are
    // stored in the app.
    EXPECT_EQ(m_runner.runs, runs);
    EXPECT_EQ(m_app.Significance(), strict);
    EXPECT_EQ(m_modes->Significance().Rows()[RowOf("read_sensor")].verdict, Verdict::kNoChange);
}

TEST_F(ComparisonModesTest, ACancelledTestLeavesTheListWithoutVerdicts)
{
    Start(m_demo.report1Folder, m_demo.report2Folder);
    ASSERT_TRUE(m_modes->SwitchMode(kModePeriod));
    EXPECT_FALSE(m_modes->Significance().Rows().empty());
    // Both function analyses already finished in period mode, so the only job left is the list's
    // test, and this cancel stops it.
    m_runner.cancelAt = 0;  // only the test runs now: the analyses are done
    // A cancelled test still counts as a successful switch: the list is filled, there are no
    // verdicts, and the note goes to the status area.
    EXPECT_TRUE(m_modes->SwitchMode(kModeExecTime));
    EXPECT_GT(ShownRows(), 0u);
    EXPECT_TRUE(m_modes->Significance().Rows().empty());
    EXPECT_EQ(m_view.notes, std::vector<std::string>{ResText(29400)});
    EXPECT_TRUE(m_notifier.messages.empty());
}

TEST_F(ComparisonModesTest, TheDistributionPaneHasTheFiguresOfTheListsTest)
{
    Start(m_demo.report1Folder, m_demo.report2Folder);
    ASSERT_TRUE(m_modes->SwitchMode(kModeExecTime));
    const size_t row = RowOf("read_sensor");
    ASSERT_LT(row, m_modes->List().Rows().size());
    const CFuncCompareListData& data = m_modes->List().Rows()[row];
    // A measurement pane in start-record order keeps it: the pane reads an index of its own.
    m_modes->ShowRow(row);
    MeasurementPane& measurements = m_modes->GetPane(ComparisonModes::kExecPane1);
    // The measurement pane is sorted by the number column before the distribution pane is shown,
    // so the sort must survive `Show`.
    ASSERT_TRUE(measurements.SortByColumn(MeasurementPane::kNumberColumn, nullptr));

    const DistributionPane::Source first{m_modes->MeasurementTable(0), data.function1};
    const DistributionPane::Source second{m_modes->MeasurementTable(1), data.function2};
    DistributionPane pane;
    // Each source pairs a side's measurement table with that side's function. The distribution
    // pane must reach the same comparison the list's test reached.
    ASSERT_TRUE(pane.Show({first, second}, m_modes->ListMode()));
    EXPECT_EQ(measurements.SortColumn(), MeasurementPane::kNumberColumn);
    const SampleComparison& listed = m_modes->Significance().Rows()[row].comparison;
    EXPECT_EQ(pane.Comparison().sides, listed.sides);
    EXPECT_EQ(pane.Comparison().test, listed.test);
    EXPECT_EQ(pane.Comparison().medianShift, listed.medianShift);

    // Both sides in one set of bins over their joint range, every value counted.
    const OverlaidHistogram& histogram = pane.Histogram();
    ASSERT_GT(histogram.bins.Count(), 1u);
    // Bins span both sides together: the first edge is the joint minimum and the last edge lies
    // above the joint maximum, so the largest value still falls inside the last bin.
    EXPECT_EQ(histogram.bins.edges.front(), std::min(listed.sides[0].minimum, listed.sides[1].minimum));
    EXPECT_GT(histogram.bins.edges.back(), std::max(listed.sides[0].maximum, listed.sides[1].maximum));
    for (int side = 0; side < 2; ++side) {
        const auto& counts = histogram.counts[size_t(side)];
        ASSERT_EQ(counts.size(), histogram.bins.Count());
        // Each side's bin counts add up to that side's sample count, so no value is dropped at the
        // edges.
        EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), uint64_t(0)), listed.sides[size_t(side)].count);
    }

    // One side alone has percentiles and no test; a cancel leaves the pane empty.
    ASSERT_TRUE(pane.Show({first, DistributionPane::Source{}}, m_modes->ListMode()));
    EXPECT_EQ(pane.Comparison().sides[0], listed.sides[0]);
    EXPECT_EQ(pane.Comparison().sides[1].count, 0u);
    EXPECT_FALSE(pane.Comparison().Tested());
    CancelAtProgress cancel(0);
    // A cancelled `Show` returns false and leaves the pane unshown with no function on either
    // side.
    EXPECT_FALSE(pane.Show({first, second}, m_modes->ListMode(), &cancel));
    EXPECT_FALSE(pane.IsShown());
    EXPECT_EQ(pane.Function(0), nullptr);
}

// Turns one condition of the filter on, or cancels.
class SwitchingEditor : public IReportFilterEditor {
public:
    // The editor changes the filter it is given even when it returns false. A cancel therefore
    // passes only if `EditFilter` keeps the change off the report's own filter.
    explicit SwitchingEditor(bool ok) : m_ok(ok) {}
    bool Edit(CLumoReport&, CRARepViewFilter& filter) override
    {
        filter.SetOn(10, true);
        return m_ok;
    }

private:
    bool m_ok;
};

TEST_F(ComparisonModesTest, AFilterEditOfReportOneIsStoredAndSeenByReportTwoOfTheSameEnvironment)
{
    Start(m_demo.report1Folder, m_demo.report2Folder);
    ASSERT_TRUE(m_modes->CanEditFilter(0));
    SwitchingEditor cancel(false);
    EXPECT_FALSE(m_modes->EditFilter(0, cancel));
    EXPECT_FALSE(m_reports.Slot(0)->ViewFilter()->IsOn(10)) << "Cancel keeps the filter";
    EXPECT_FALSE(m_reports.Slot(0)->NeedsReopen());

    SwitchingEditor ok(true);
    ASSERT_TRUE(m_modes->EditFilter(0, ok));
    EXPECT_TRUE(m_reports.Slot(0)->ViewFilter()->IsOn(10));
    EXPECT_TRUE(m_reports.Slot(0)->NeedsReopen());
    // An accepted edit writes the filter settings file. Report 1, in the same environment, reads
    // it too, and both reports are marked for reopening.
    EXPECT_TRUE(fs::exists(m_reports.Slot(0)->FilterSettingsPath()));
    EXPECT_TRUE(m_reports.Slot(1)->ViewFilter()->IsOn(10)) << "both reports share the environment's filter file";
    EXPECT_TRUE(m_reports.Slot(1)->NeedsReopen());
}

// The measurement pane's sort, extremes and copy over a real function.
class MeasurementPaneTest : public ComparisonModesTest {
protected:
    // The row with the largest first-side count is chosen, and on ties the earliest, so the pane
    // has as many measurements as the demo data allows.
    MeasurementPane& FilledPane()
    {
        Start(m_demo.report1Folder, m_demo.report2Folder);
        EXPECT_TRUE(m_modes->SwitchMode(kModeExecTime));
        // The row with the most measurements.
        size_t best = 0;
        const auto& rows = m_modes->List().Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].statistics1.count > rows[best].statistics1.count)
                best = i;
        m_modes->ShowRow(best);
        return m_modes->GetPane(ComparisonModes::kExecPane1);
    }

    // Values are read in the pane's current display order, so the result shows the effect of
    // sorting and reversing.
    static std::vector<int64_t> Values(MeasurementPane& pane)
    {
        std::vector<int64_t> values;
        for (uint64_t row = 0; row < pane.Count(); ++row) {
            MeasurementPane::Row out;
            EXPECT_TRUE(pane.ReadRow(row, out));
            values.push_back(out.value);
        }
        return values;
    }

    // The extreme row is the first row of the extreme value in list order.
    static void ExpectFirstExtreme(MeasurementPane& pane, bool largest)
    {
        const std::vector<int64_t> values = Values(pane);
        const auto extreme = largest ? std::max_element(values.begin(), values.end())
                                     : std::min_element(values.begin(), values.end());
        // `max_element` and `min_element` return the first of equal values, so the pane must also
        // pick the first matching row in display order.
        EXPECT_EQ(pane.ExtremeRow(largest), extreme - values.begin()) << (largest ? "largest" : "smallest");
    }
};

TEST_F(MeasurementPaneTest, SortByValueThenReverseWithoutSortingAgain)
{
    MeasurementPane& pane = FilledPane();
    ASSERT_GT(pane.Count(), 3u);
    const std::vector<int64_t> recordOrder = Values(pane);

    ASSERT_TRUE(pane.SortByColumn(MeasurementPane::kValueColumn, nullptr));
    EXPECT_EQ(pane.SortColumn(), MeasurementPane::kValueColumn);
    std::vector<int64_t> sorted = recordOrder;
    // A stable sort keeps equal values in record order, although the value vector alone does not
    // show that order.
    std::stable_sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Values(pane), sorted);

    // The second click reverses; a cancelling progress shows it was not sorted again.
    CancelAtProgress cancelAtOnce(0);
    ASSERT_TRUE(pane.SortByColumn(MeasurementPane::kValueColumn, &cancelAtOnce));
    EXPECT_TRUE(pane.IsReverse());
    EXPECT_EQ(Values(pane), std::vector<int64_t>(sorted.rbegin(), sorted.rend()));

    // The number column keeps each measurement's place in record order.
    MeasurementPane::Row first;
    ASSERT_TRUE(pane.ReadRow(0, first));
    // Row numbers are 1-based positions in record order, so subtracting one indexes `recordOrder`.
    EXPECT_EQ(recordOrder[first.number - 1], first.value);

    // A cancelled sort falls back to record order.
    EXPECT_FALSE(pane.SortByColumn(MeasurementPane::kNumberColumn, &cancelAtOnce));
    // After the cancel there is no sort column (-1) and the rows are back in record order.
    EXPECT_EQ(pane.SortColumn(), -1);
    EXPECT_EQ(Values(pane), recordOrder);
}

TEST_F(MeasurementPaneTest, SmallestAndLargestAreTheFirstOfEqualsInEveryOrder)
{
    MeasurementPane& pane = FilledPane();
    ASSERT_GT(pane.Count(), 3u);
    for (bool largest : {false, true})
        ExpectFirstExtreme(pane, largest);
    ASSERT_TRUE(pane.SortByColumn(MeasurementPane::kValueColumn, nullptr));
    for (bool largest : {false, true})
        ExpectFirstExtreme(pane, largest);
    ASSERT_TRUE(pane.SortByColumn(MeasurementPane::kValueColumn, nullptr));  // reversed
    for (bool largest : {false, true})
        ExpectFirstExtreme(pane, largest);
}

TEST_F(MeasurementPaneTest, CopyGivesTheCellsAsShown)
{
    MeasurementPane& pane = FilledPane();
    ASSERT_GT(pane.Count(), 2u);
    const auto titles = pane.Titles(1);
    EXPECT_EQ(titles[1], ResText(29010) + "(us)");
    // The copy has a title line and then rows 0 and 2, with tabs between cells and "\r\n" between
    // lines and no line break at the end.
    const std::string expected = titles[0] + "\t" + titles[1] + "\r\n" + pane.CellText(0, 0, 1) + "\t" +
                                 pane.CellText(0, 1, 1) + "\r\n" + pane.CellText(2, 0, 1) + "\t" +
                                 pane.CellText(2, 1, 1);
    EXPECT_EQ(pane.CopyText({0, 2}, true, 1), expected);
    // The pane is in record order here, so the number column of row 2 reads "3".
    EXPECT_EQ(pane.CellText(2, 0, 1), "3");
    // An empty selection gives no text at all rather than an empty string.
    EXPECT_FALSE(pane.CopyText({}, false, 1).has_value());

    pane.Clear();
    EXPECT_EQ(pane.Count(), 0u);
    // A cleared pane has no rows, so there is no extreme row and -1 is returned.
    EXPECT_EQ(pane.ExtremeRow(true), -1);
}

}  // namespace
}  // namespace lumo
