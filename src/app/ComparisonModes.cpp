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
constexpr int kPeriodListMode = 2;

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string SideTitle(int side) { return side == 0 ? "#1. " : "#2. "; }

}  // namespace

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
}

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
    m_view.ListChanged();
    ClearPanes();
    m_view.HideAllPanes();
}

bool ComparisonModes::ShowReports()
{
    ClearAll();
    m_mode = kModeNone;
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
    m_view.OpenDifferenceTracer();
    return true;
}

bool ComparisonModes::SwitchMode(int mode)
{
    if (mode == m_mode || mode < kModeExecTime || mode > kModeSequence)
        return true;
    m_mode = mode;
    ClearAll();
    bool ran = false;
    if (!RunAnalyses(mode, ran))
        return false;
    m_view.ShowComparisonList();
    m_view.ListChanging();
    if (ran) {
        for (int side = 0; side < 2; ++side)
            m_captions[size_t(side)] = m_reports.Slot(side) ? CaptionText(*m_reports.Slot(side)) : std::string();
    }
    if (m_reports.Slot(0) && m_reports.Slot(1))
        m_list.Fill(&m_reports.Slot(0)->Project(), &m_reports.Slot(1)->Project());
    EvaluateList();
    m_view.ListChanged();
    return true;
}

bool ComparisonModes::RunAnalyses(int mode, bool& ran)
{
    for (int side = 0; side < ReportCount(); ++side) {
        const bool done = mode == kModeSequence ? RunSequenceAnalysis(side, ran) : RunFunctionAnalysis(side, ran);
        if (!done)
            return false;
    }
    return true;
}

bool ComparisonModes::RunFunctionAnalysis(int side, bool& ran)
{
    CLumoReport* report = m_reports.Slot(side);
    if (report == nullptr || report->IsAnalysed())
        return report != nullptr;
    ran = true;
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

bool ComparisonModes::RunSequenceAnalysis(int side, bool& ran)
{
    CLumoReport* report = m_reports.Slot(side);
    if (report == nullptr || report->IsSequenceAnalysed())
        return report != nullptr;
    ran = true;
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
    static const CAnalysisFunctionStatistics analysis;
    if (m_mode != kModeSequence)
        return analysis;
    const auto& own = m_sequenceStatistics[size_t(side & 1)];
    return own ? *own : *m_sequenceStatistics[0];
}

void ComparisonModes::EvaluateList()
{
    if (m_mode == kModeNone || m_list.Rows().empty())
        return;
    // Net times are times: the call-sequence rows read as execution times.
    const int listMode = m_mode == kModePeriod ? kPeriodListMode : CFuncCompareList::kExecutionTimeMode;
    m_list.Evaluate(listMode, Statistics(0), Statistics(1), m_app.CompareSettings(), kTimeUnitNs);
}

void ComparisonModes::Reevaluate()
{
    m_view.ListChanging();
    EvaluateList();
    m_view.ListChanged();
}

void ComparisonModes::ShowRow(size_t row)
{
    if (m_mode == kModeNone || row >= m_list.Rows().size())
        return;
    ClearPanes();
    const CFuncCompareListData& data = m_list.Rows()[row];
    const MeasurementPane::Kind kind = ModePaneKind();
    const MeasurementPane::Kind other =
        kind == MeasurementPane::Kind::Period ? MeasurementPane::Kind::ExecTime : MeasurementPane::Kind::Period;
    const CRAFuncProp* functions[2] = {data.function1, data.function2};
    const uint64_t expected[2] = {uint64_t(data.statistics1.count), uint64_t(data.statistics2.count)};
    for (int side = 0; side < 2; ++side) {
        if (functions[side] == nullptr || m_reports.Slot(side) == nullptr)
            continue;
        m_view.ShowPane(PaneOf(other, side), false);
        FillPane(kind, side, *functions[side], expected[side]);
    }
}

void ComparisonModes::FillPane(MeasurementPane::Kind kind, int side, const CRAFuncProp& function, uint64_t expected)
{
    CLumoReport& report = *m_reports.Slot(side);
    CFuncPeriodData& table = m_mode == kModeSequence             ? report.SequenceTable()
                             : kind == MeasurementPane::Kind::Period ? report.FunctionTable(FuncTable::FunctionPeriod)
                                                                      : report.FunctionTable(FuncTable::FunctionExecTime);
    const int index = PaneOf(kind, side);
    MeasurementPane& pane = *m_panes[size_t(index)];
    m_view.PaneChanging(index);
    m_runner.Run([&](IProgress& progress) {
        progress.SetTitle(ResText(kTextListingTitle));
        progress.SetText(ResText(kTextListingText));
        return pane.Show(table, function, &progress, expected) ? 0 : 1;
    });
    pane.SetCaption(SideTitle(side) + function.ShownName());
    m_view.PaneChanged(index);
    m_view.ShowPane(index, true);
}

bool ComparisonModes::UseCoreTable() const
{
    return m_reports.Slot(0) != nullptr && m_reports.Slot(0)->UseCoreTable();
}

bool ComparisonModes::AnalyzerOption() const
{
    return m_reports.Slot(0) != nullptr && m_reports.Slot(0)->AnalyzerOption();
}

void ComparisonModes::SetAnalysisOptions(bool useCoreTable, bool analyzerOption)
{
    for (int index = 0; index < 2; ++index) {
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
    CRARepViewFilter copy = *filter;
    if (!editor.Edit(*report, copy))
        return false;
    *filter = copy;
    report->WriteFilterSettings();  // a failed write keeps the changed filter in memory
    report->SetNeedsReopen(true);
    CLumoReport* second = m_reports.Slot(1);
    if (side == 0 && second != nullptr && second != report &&
        EqualIgnoringCase(report->EnvironmentFolder(), second->EnvironmentFolder()))
        second->ReadFilterSettings();
    return true;
}

}  // namespace lumo
