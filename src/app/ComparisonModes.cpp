/*
 * Runs the two-report comparison. A mode switch analyses each slot's report through the job
 * runner, fills the comparison list from both projects, then evaluates the rows and the
 * significance tests. Selecting a row clears the measurement panes and fills, for each side, the
 * pane of the mode's kind. Each change to the list or a pane is wrapped in the view's Changing and
 * Changed calls. When both slots hold the same report, only side 0 is reopened and analysed.
 */
#include "app/ComparisonModes.h"

#include "app/CLumoReport.h"
#include "app/CLumoReportPair.h"
#include "app/CMXLumoApp.h"
#include "app/SequenceFunctionStatistics.h"
#include "compare/CAnalysisFunctionStatistics.h"
#include "project/CRARepViewFilter.h"
#include "platform/INotifier.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "project/CRAFuncProp.h"
#include "report/TimeText.h"

#include <algorithm>
#include <cctype>

namespace lumo {
namespace {

constexpr int kTextReopenFailed = 29003;
constexpr int kTextLoaderTitle = 21241;
constexpr int kTextLoaderText = 21240;
constexpr int kTextCancelled = 29400;
constexpr int kTextSequenceFailed = 29401;
constexpr int kTextListingTitle = 29402;
constexpr int kTextListingText = 29403;
constexpr int kTextSignificanceTitle = 29420;
constexpr int kTextSignificanceText = 29421;
constexpr int kTextSignificanceFailed = 29422;
constexpr int kPeriodListMode = 2;

// Sizes must match before the bytes are compared through tolower on unsigned char, so "Env" equals
// "ENV" but not "Env2".
bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string SideTitle(int side) { return side == 0 ? "#1. " : "#2. "; }

}  // namespace

// One pane is built for each kind and side and stored at PaneOf's index, so ClearPanes and ShowRow
// can reach it by number.
ComparisonModes::ComparisonModes(CMXLumoApp& app, CLumoReportPair& reports, IJobRunner& runner,
                                 IComparisonView& view)
    : m_app(app), m_reports(reports), m_runner(runner), m_view(view)
{
    using Kind = MeasurementPane::Kind;
    for (int side = 0; side < 2; ++side) {
        m_panes[size_t(PaneOf(Kind::ExecTime, side))] = std::make_unique<MeasurementPane>(side, Kind::ExecTime);
        m_panes[size_t(PaneOf(Kind::Period, side))] = std::make_unique<MeasurementPane>(side, Kind::Period);
    }
}

ComparisonModes::~ComparisonModes() = default;

void ComparisonModes::SetTempFolder(const std::string& folder)
{
    for (auto& pane : m_panes)
        pane->SetTempFolder(folder);
    m_significance.SetTempFolder(folder);
}

// With one shared report, the side loops stop after side 0, so that report is reopened and
// analysed once.
int ComparisonModes::ReportCount() const { return m_reports.SameReportInBothSlots() ? 1 : 2; }

std::string ComparisonModes::CaptionText(const CLumoReport& report)
{
    std::string text = report.EnvironmentName() + " / " + report.ReportName();
    if (!report.Comment().empty())
        text += " [" + report.Comment() + "]";
    return text;
}

MeasurementPane::Kind ComparisonModes::ModePaneKind() const
{
    return m_mode == kModePeriod ? MeasurementPane::Kind::Period : MeasurementPane::Kind::ExecTime;
}

void ComparisonModes::ClearPanes()
{
    for (int pane = 0; pane < kPaneCount; ++pane) {
        m_view.PaneChanging(pane);
        m_panes[size_t(pane)]->Clear();
        m_view.PaneChanged(pane);
    }
}

void ComparisonModes::ClearAll()
{
    m_view.CloseAllDocuments();
    m_view.ListChanging();
    m_list.Clear();
    m_significance.Clear();
    m_view.ListChanged();
    ClearPanes();
    m_view.HideAllPanes();
}

bool ComparisonModes::ShowReports()
{
    ClearAll();
    // The mode is reset to none so that the next SwitchMode runs even if it asks for the mode
    // shown before.
    m_mode = kModeNone;
    if (!ReopenReports())
        return false;
    m_view.OpenDifferenceTracer();
    return true;
}

bool ComparisonModes::ReopenReports()
{
    // Only reports flagged for reopening are reloaded. The first failure shows a message and
    // stops, so later sides are not reopened.
    for (int side = 0; side < ReportCount(); ++side) {
        CLumoReport* report = m_reports.Slot(side);
        if (report == nullptr || !report->NeedsReopen())
            continue;
        const int result = m_runner.Run([&](IProgress& progress) {
            progress.SetTitle(ResText(kTextLoaderTitle));
            progress.SetText(ResText(kTextLoaderText));
            return report->Reopen(&m_app.Notifier(), &progress);
        });
        if (result != kReportOk) {
            m_app.Notifier().Message(ResText(kTextReopenFailed));
            return false;
        }
    }
    return true;
}

bool ComparisonModes::SwitchMode(int mode)
{
    // A repeated or out-of-range mode returns true without touching the list or the panes.
    if (mode == m_mode || mode < kModeExecTime || mode > kModeSequence)
        return true;
    // The mode changes before the analyses run. If an analysis fails, the list stays cleared under
    // the new mode.
    m_mode = mode;
    ClearAll();
    if (!RunAnalyses(mode))
        return false;
    m_view.ShowComparisonList();
    m_view.ListChanging();
    // Captioned on every switch: an analysis that ran elsewhere (the
    // difference tracer's coverage runs the function analysis) must not
    // leave the list without its report columns or with the captions of
    // reports shown before.
    for (int side = 0; side < 2; ++side)
        m_captions[size_t(side)] = m_reports.Slot(side) ? CaptionText(*m_reports.Slot(side)) : std::string();
    // The list is filled only when both slots hold a report. Otherwise it stays empty and
    // EvaluateList returns at once.
    if (m_reports.Slot(0) && m_reports.Slot(1))
        m_list.Fill(&m_reports.Slot(0)->Project(), &m_reports.Slot(1)->Project());
    EvaluateList();
    EvaluateSignificance();
    m_view.ListChanged();
    return true;
}

bool ComparisonModes::RunAnalyses(int mode)
{
    for (int side = 0; side < ReportCount(); ++side) {
        const bool done = mode == kModeSequence ? RunSequenceAnalysis(side) : RunFunctionAnalysis(side);
        if (!done)
            return false;
    }
    return true;
}

bool ComparisonModes::RunFunctionAnalysis(int side)
{
    CLumoReport* report = m_reports.Slot(side);
    // An empty slot fails the switch. A report that has already been analysed counts as done
    // without running again.
    if (report == nullptr || report->IsAnalysed())
        return report != nullptr;
    const int result = m_runner.Run(
        [&](IProgress& progress) { return report->RunFunctionAnalysis(side, &m_app.Notifier(), &progress); });
    if (result == kReportOk)
        return true;
    if (m_runner.LastRunCancelled())
        m_view.StatusNote(ResText(kTextCancelled));
    else
        m_app.Notifier().Message(ReportResultText(result));
    return false;
}

bool ComparisonModes::RunSequenceAnalysis(int side)
{
    CLumoReport* report = m_reports.Slot(side);
    if (report == nullptr || report->IsSequenceAnalysed())
        return report != nullptr;
    // The job returns 0 on success and 1 on failure, so the result is checked against 0 rather
    // than kReportOk.
    const int result = m_runner.Run([&](IProgress& progress) {
        if (!report->RunSequenceAnalysis(&m_app.Notifier(), &progress))
            return 1;
        // The list's statistics read the whole sequence table once.
        m_sequenceStatistics[size_t(side)] = std::make_unique<SequenceFunctionStatistics>(report->SequenceTable());
        return 0;
    });
    if (result == 0)
        return true;
    // The sequence analysis has no message of its own; the status bar says why the list stays empty.
    m_view.StatusNote(ResText(m_runner.LastRunCancelled() ? kTextCancelled : kTextSequenceFailed));
    return false;
}

const IFunctionStatistics& ComparisonModes::Statistics(int side) const
{
    // Both function modes share one static statistics object. In sequence mode, side 1 falls back
    // to side 0's statistics when it has none, as happens when both slots hold one report.
    static const CAnalysisFunctionStatistics analysis;
    if (m_mode != kModeSequence)
        return analysis;
    const auto& own = m_sequenceStatistics[size_t(side & 1)];
    return own ? *own : *m_sequenceStatistics[0];
}

int ComparisonModes::ListMode() const
{
    // Net times are times: the call-sequence rows read as execution times.
    return m_mode == kModePeriod ? kPeriodListMode : CFuncCompareList::kExecutionTimeMode;
}

// With no mode set this gives null, and EvaluateSignificance then skips the tests.
CFuncPeriodData* ComparisonModes::MeasurementTable(int side) const
{
    CLumoReport* report = m_reports.Slot(side);
    if (report == nullptr)
        return nullptr;
    switch (m_mode) {
    case kModeExecTime: return &report->FunctionTable(FuncTable::FunctionExecTime);
    case kModePeriod: return &report->FunctionTable(FuncTable::FunctionPeriod);
    case kModeSequence: return &report->SequenceTable();
    default: return nullptr;
    }
}

void ComparisonModes::EvaluateList()
{
    if (m_mode == kModeNone || m_list.Rows().empty())
        return;
    m_list.Evaluate(ListMode(), Statistics(0), Statistics(1), m_app.CompareSettings(), kTimeUnitNs);
}

void ComparisonModes::EvaluateSignificance()
{
    m_significance.Clear();
    CFuncPeriodData* first = MeasurementTable(0);
    CFuncPeriodData* second = MeasurementTable(1);
    const auto& rows = m_list.Rows();
    // The tests run only when both sides have a table and at least one row is shown.
    if (first == nullptr || second == nullptr ||
        std::none_of(rows.begin(), rows.end(), [](const CFuncCompareListData& row) { return row.shown; }))
        return;
    const int tested = m_runner.Run([&](IProgress& progress) {
        progress.SetTitle(ResText(kTextSignificanceTitle));
        progress.SetText(ResText(kTextSignificanceText));
        // The job maps success to 1, so any other result, failure or cancel, leaves the list
        // without verdicts.
        return m_significance.Evaluate(m_list, ListMode(), *first, *second, m_app.Significance(), &progress) ? 1 : 0;
    });
    // The list stands without its verdicts; the status bar says why.
    if (tested != 1)
        m_view.StatusNote(ResText(m_runner.LastRunCancelled() ? kTextCancelled : kTextSignificanceFailed));
}

void ComparisonModes::Reevaluate()
{
    m_view.ListChanging();
    EvaluateList();
    m_view.ListChanged();
}

void ComparisonModes::SetSignificanceSettings(const SignificanceSettings& settings)
{
    // The settings are stored in the application before the existing results are judged against
    // them.
    m_app.Significance() = settings;
    m_view.ListChanging();
    m_significance.Judge(settings);
    m_view.ListChanged();
}

void ComparisonModes::ShowRow(size_t row)
{
    // An out-of-range row or an unset mode is ignored, and the panes keep what they show.
    if (m_mode == kModeNone || row >= m_list.Rows().size())
        return;
    ClearPanes();
    const CFuncCompareListData& data = m_list.Rows()[row];
    const MeasurementPane::Kind kind = ModePaneKind();
    const MeasurementPane::Kind other =
        kind == MeasurementPane::Kind::Period ? MeasurementPane::Kind::ExecTime : MeasurementPane::Kind::Period;
    const CRAFuncProp* functions[2] = {data.function1, data.function2};
    // Each row's measurement counts are passed to its side's pane as the number of entries
    // expected.
    const uint64_t expected[2] = {uint64_t(data.statistics1.count), uint64_t(data.statistics2.count)};
    for (int side = 0; side < 2; ++side) {
        // A function that appears in only one report leaves the other side's pane cleared.
        if (functions[side] == nullptr || m_reports.Slot(side) == nullptr)
            continue;
        // The pane of the other kind is hidden for this side, so only the mode's pane is visible.
        m_view.ShowPane(PaneOf(other, side), false);
        FillPane(kind, side, *functions[side], expected[side]);
    }
}

void ComparisonModes::FillPane(MeasurementPane::Kind kind, int side, const CRAFuncProp& function, uint64_t expected)
{
    // ShowRow calls this only with a report in the slot and a mode set, so the table is present.
    CFuncPeriodData& table = *MeasurementTable(side);
    const int index = PaneOf(kind, side);
    MeasurementPane& pane = *m_panes[size_t(index)];
    m_view.PaneChanging(index);
    // The job's result is not checked. The pane is captioned and shown even if listing fails or is
    // cancelled.
    m_runner.Run([&](IProgress& progress) {
        progress.SetTitle(ResText(kTextListingTitle));
        progress.SetText(ResText(kTextListingText));
        return pane.Show(table, function, &progress, expected) ? 0 : 1;
    });
    // For side 0 and a function shown as Foo, the caption reads "#1. Foo".
    pane.SetCaption(SideTitle(side) + function.ShownName());
    m_view.PaneChanged(index);
    m_view.ShowPane(index, true);
}

bool ComparisonModes::UseCoreTable() const
{
    // The options are read from slot 0 only. With no report there, both read as off.
    return m_reports.Slot(0) != nullptr && m_reports.Slot(0)->UseCoreTable();
}

bool ComparisonModes::AnalyzerOption() const
{
    return m_reports.Slot(0) != nullptr && m_reports.Slot(0)->AnalyzerOption();
}

void ComparisonModes::SetAnalysisOptions(bool useCoreTable, bool analyzerOption)
{
    for (int index = 0; index < 2; ++index) {
        // Both reports of the pair get the same options, whatever the slots hold.
        m_reports.Report(index).SetUseCoreTable(useCoreTable);
        m_reports.Report(index).SetAnalyzerOption(analyzerOption);
    }
}

bool ComparisonModes::CanEditFilter(int side) const
{
    CLumoReport* report = m_reports.Slot(side);
    return report != nullptr && report->ViewFilter() != nullptr;
}

bool ComparisonModes::EditFilter(int side, IReportFilterEditor& editor)
{
    CLumoReport* report = m_reports.Slot(side);
    CRARepViewFilter* filter = report ? report->ViewFilter() : nullptr;
    if (filter == nullptr)
        return false;
    // The editor works on a copy, so a cancelled edit leaves the report's filter untouched.
    CRARepViewFilter copy = *filter;
    if (!editor.Edit(*report, copy))
        return false;
    *filter = copy;
    report->WriteFilterSettings();  // a failed write keeps the changed filter in memory
    // The flag makes the next ShowReports reopen this report with the new filter.
    report->SetNeedsReopen(true);
    CLumoReport* second = m_reports.Slot(1);
    // Only after an edit on side 0, a different second report in the same environment folder
    // (compared ignoring case) rereads the settings just written.
    if (side == 0 && second != nullptr && second != report &&
        EqualIgnoringCase(report->EnvironmentFolder(), second->EnvironmentFolder()))
        second->ReadFilterSettings();
    return true;
}

}  // namespace lumo
