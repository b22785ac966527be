#pragma once
// The main window's comparison modes without its windows: which mode is on,
// each report's analyses run once per kind, the rows of the function
// comparison list and the four measurement panes. The windows implement
// IComparisonView and hand the long work to an IJobRunner (in the GUI a
// worker thread behind a progress window; in the tests the calling thread).
//
//   ComparisonModes modes(app, reports, runner, view);
//   modes.ShowReports();             // command 10587
//   modes.SwitchMode(kModeExecTime); // command 10569
//   modes.ShowRow(row);              // a double-clicked list row

#include "app/MeasurementPane.h"
#include "compare/CFuncCompareList.h"
#include "compare/FuncCompareSignificance.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace lumo {

class CLumoReport;
class CLumoReportPair;
class CFuncPeriodData;
class CMXLumoApp;
class CRARepViewFilter;
class IFunctionStatistics;
class IProgress;

enum ComparisonMode : int { kModeNone = 0, kModeExecTime = 1, kModePeriod = 2, kModeSequence = 3 };

// Runs a long job to its end and returns its result. The job reports to the
// progress (whose Report answers false once the user cancelled) and asks its
// questions through the application's notifier.
class IJobRunner {
public:
    virtual ~IJobRunner() = default;
    virtual int Run(const std::function<int(IProgress&)>& job) = 0;
    // Whether the user cancelled the last job.
    virtual bool LastRunCancelled() const = 0;
};

// What the mode changes ask of the windows.
class IComparisonView {
public:
    virtual ~IComparisonView() = default;
    virtual void CloseAllDocuments() = 0;
    // The comparison list or panes are about to change: views let go of their rows.
    virtual void ListChanging() = 0;
    virtual void PaneChanging(int pane) = 0;
    // The list's rows, captions or evaluation changed.
    virtual void ListChanged() = 0;
    // A pane's rows or caption changed.
    virtual void PaneChanged(int pane) = 0;
    virtual void HideAllPanes() = 0;
    virtual void ShowComparisonList() = 0;
    virtual void ShowPane(int pane, bool show) = 0;
    // Opens the difference step tracer of both reports.
    virtual void OpenDifferenceTracer() = 0;
    // A note that needs no answer (the status bar).
    virtual void StatusNote(const std::string& text) = 0;
};

// Edits a copy of a report's view filter; true for OK.
class IReportFilterEditor {
public:
    virtual ~IReportFilterEditor() = default;
    virtual bool Edit(CLumoReport& report, CRARepViewFilter& filter) = 0;
};

class ComparisonModes {
public:
    // The four measurement panes: execution times and periods of each side.
    enum Pane : int { kExecPane1 = 0, kExecPane2 = 1, kPeriodPane1 = 2, kPeriodPane2 = 3 };
    static constexpr int kPaneCount = 4;
    static constexpr int PaneOf(MeasurementPane::Kind kind, int side)
    {
        return (kind == MeasurementPane::Kind::ExecTime ? kExecPane1 : kPeriodPane1) + (side & 1);
    }

    ComparisonModes(CMXLumoApp& app, CLumoReportPair& reports, IJobRunner& runner, IComparisonView& view);
    ~ComparisonModes();
    ComparisonModes(const ComparisonModes&) = delete;
    ComparisonModes& operator=(const ComparisonModes&) = delete;

    int Mode() const { return m_mode; }

    // Command 10587: closes every document, clears and hides the panes,
    // leaves the mode, reopens both reports as needed and opens the
    // difference step tracer. False when a report could not be reopened.
    bool ShowReports();
    // Reopens the reports that need it (a changed filter) behind the loader's
    // progress window; tells the user and answers false when one failed.
    bool ReopenReports();
    // Commands 10569, 10568, 10567. The current mode again does nothing.
    // False when an analysis failed or was cancelled (the mode stays set,
    // with empty panes).
    bool SwitchMode(int mode);
    // Evaluates the list again for the current mode (new compare settings).
    void Reevaluate();
    // Stores new significance settings in the application and judges the
    // tested rows again (no new test).
    void SetSignificanceSettings(const SignificanceSettings& settings);
    // A double-clicked list row (an index into List().Rows()): fills the
    // panes of the mode for both sides.
    void ShowRow(size_t row);

    // The comparison list and its two caption texts ("#1. " titles use them).
    const CFuncCompareList& List() const { return m_list; }
    const std::string& Caption(int side) const { return m_captions[size_t(side & 1)]; }
    // Each list row's distributions, rank test and verdict, tested once the
    // list of a mode is filled: one per row of List(), or none when the test
    // was cancelled or failed.
    const FuncCompareSignificance& Significance() const { return m_significance; }
    // The function-data table whose measurements the current mode compares
    // (execution times, periods or net times); null without a mode or report.
    CFuncPeriodData* MeasurementTable(int side) const;
    // The list's evaluation mode of the current mode (net times read as
    // execution times: CFuncCompareList::kExecutionTimeMode in modes 1 and 3).
    int ListMode() const;
    MeasurementPane& GetPane(int pane) { return *m_panes[size_t(pane)]; }
    // The panes of the current mode (execution times in modes 1 and 3).
    MeasurementPane::Kind ModePaneKind() const;

    // The analysis options, shown from report #1 and written to both.
    bool UseCoreTable() const;
    bool AnalyzerOption() const;
    void SetAnalysisOptions(bool useCoreTable, bool analyzerOption);

    // Commands 10601 and 10602: whether the report has a filter to edit,
    // and the edit (written and marked for reopening on OK). False on
    // Cancel or without a filter.
    bool CanEditFilter(int side) const;
    bool EditFilter(int side, IReportFilterEditor& editor);

    // "%s / %s [%s]" of environment name, report name and comment, or
    // "%s / %s" without a comment.
    static std::string CaptionText(const CLumoReport& report);

    // Where the panes' index files go (default: "LocalTemp").
    void SetTempFolder(const std::string& folder);

private:
    void ClearAll();
    void ClearPanes();
    bool RunAnalyses(int mode);
    bool RunFunctionAnalysis(int side);
    bool RunSequenceAnalysis(int side);
    int ReportCount() const;
    void EvaluateList();
    void EvaluateSignificance();
    const IFunctionStatistics& Statistics(int side) const;
    void FillPane(MeasurementPane::Kind kind, int side, const CRAFuncProp& function, uint64_t expected);

    CMXLumoApp& m_app;
    CLumoReportPair& m_reports;
    IJobRunner& m_runner;
    IComparisonView& m_view;
    int m_mode = kModeNone;
    CFuncCompareList m_list;
    FuncCompareSignificance m_significance;
    std::array<std::string, 2> m_captions;
    std::array<std::unique_ptr<MeasurementPane>, kPaneCount> m_panes;
    std::array<std::unique_ptr<IFunctionStatistics>, 2> m_sequenceStatistics;
};

}  // namespace lumo
