/*
 * Drives the application's own windows and dialogs through a fixed sequence of states and saves a
 * PNG of each one, returning the written paths in the order they were taken. TakeScreenshots
 * starts a Shell whose selection callback picks the two reports and photographs the selection and
 * test report dialogs. It then opens the MainWindow, steps the difference tracer, cycles the
 * comparison modes and ends with the settings and filter dialogs. Every picture goes through one
 * Camera, which pumps the event loop before grabbing. File names carry a two-digit running number
 * that is passed by reference to the helpers, so the order on disk follows the tour.
 */
#include "lumoshot/Screenshots.h"

#include "app/ReportSelectionRules.h"
#include "project/CRAProfileMgr.h"
#include "project/CRAProject.h"
#include "project/ProjectPaths.h"
#include "app/CLumoReport.h"
#include "project/CRARepViewFilter.h"
#include "ui/dialogs/CompareSettingsDialog.h"
#include "ui/dialogs/FilterDialog.h"
#include "ui/dialogs/ProjectChecklistEditor.h"
#include "ui/dialogs/ReportFilterEditor.h"
#include "ui/dialogs/TimeRangeEditor.h"
#include "ui/dialogs/ReportSelectDialog.h"
#include "ui/dialogs/SignificanceSettingsDialog.h"
#include "ui/dialogs/TestReportDialog.h"
#include "ui/models/ComparisonListModel.h"
#include "ui/views/VirtualListView.h"
#include "ui/windows/AdvStepTracerWindow.h"
#include "ui/windows/ComparisonListPane.h"
#include "ui/windows/DiffStepTracerWindow.h"
#include "ui/windows/DistributionPaneDock.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MeasurementPaneDock.h"
#include "ui/windows/Shell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTableView>
#include <QWidget>
#include <stdexcept>

namespace lumo::ui::shots {

namespace {

// A fixed number of passes, so events posted while the previous pass was handled also get
// processed; it waits for nothing else, such as timers.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Saves widget grabs as "<name>.png" in one folder and collects their paths in the order taken;
// TakeScreenshots returns paths as its result.
class Camera {
public:
    explicit Camera(const QString& folder) : m_folder(folder) {}
    void Take(QWidget& widget, const QString& name)
    {
        // Settle first, so pending layout and repaint events reach the widget before grab renders
        // it.
        Settle();
        const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
        // A failed save aborts the whole tour with the target path; a path is appended only after
        // it was written.
        if (!widget.grab().save(path))
            throw std::runtime_error("cannot write " + path.toStdString());
        paths << path;
    }
    QStringList paths;

private:
    QString m_folder;
};

// The report of the environment by name; the offered default when no name is given.
ReportChoice Pick(const CRAProject& project, const std::string& environment, const std::string& report,
                  const ReportChoice& fallback)
{
    // An empty report name keeps the dialog's offered choice, and the environment is then not
    // checked at all.
    if (report.empty())
        return fallback;
    const CRAProfileMgr& list = project.EnvironmentList();
    for (size_t index = 0; index < list.Count(); ++index) {
        // An empty environment searches every environment in order, so when two environments hold
        // a report of the same folder title, the earlier one wins.
        if (!environment.empty() && FileTitle(list.FolderAt(int64_t(index))) != environment)
            continue;
        for (const CatalogueChoice& choice : CatalogueChoices(list, int(index)))
            if (FileTitle(choice.choice.reportFolder) == report)
                return choice.choice;
    }
    throw std::runtime_error("no report " + report + " in the project's catalogues");
}

// The row of the function whose change the demo makes real, else the first one flagged.
void ShowChangedFunction(MainWindow& window)
{
    ComparisonListPane& list = *window.ListPane();
    const ComparisonListModel& model = list.Model();
    // An exact "read_sensor" row wins at once; otherwise the first row marked slower or faster;
    // with neither, max(-1, 0) activates row 0.
    int flagged = -1;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, ComparisonListModel::kFunctionColumn).data().toString() == QStringLiteral("read_sensor")) {
            list.ActivateRow(row);
            return;
        }
        const QVariant verdict = model.index(row, 0).data(ComparisonListModel::VerdictRole);
        if (flagged < 0 && (verdict == int(Verdict::kSlower) || verdict == int(Verdict::kFaster)))
            flagged = row;
    }
    list.ActivateRow(std::max(flagged, 0));
}

void ShowFirstDifference(MainWindow& window)
{
    ComparisonListPane& list = *window.ListPane();
    const int row = list.Model().FirstDifferingRow();
    // A negative result means no row differs; row 0 is activated then.
    list.ActivateRow(row >= 0 ? row : 0);
}

// The document of the active MDI window, if it is of that kind.
template <class Document>
Document* ActiveDocument(MainWindow& window)
{
    // Null when no document is open or when the active one is of another type, so callers must
    // check.
    QMdiSubWindow* active = window.MdiArea()->activeSubWindow();
    return active != nullptr ? qobject_cast<Document*>(active->widget()) : nullptr;
}

// Double-clicks the differing function with the most measurements.
void ShowBusiestDifference(MainWindow& window)
{
    ComparisonListPane& list = *window.ListPane();
    ComparisonListModel& model = list.Model();
    int best = -1;
    // Starting at 0 makes rows with no measurements never qualify, and the strict comparison keeps
    // the earlier row on ties: counts 5 (differs), 8 (same), 5 (differs) select row 0.
    qint64 most = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const qint64 count = model.index(row, ComparisonListModel::kReport1Column).data(ComparisonListModel::CountRole).toLongLong();
        if (model.index(row, 0).data(ComparisonListModel::DiffersRole).toBool() && count > most) {
            most = count;
            best = row;
        }
    }
    list.ActivateRow(best >= 0 ? best : 0);
}

// Opens the single-report tracer of each side's measurement in the middle
// of its pane, and steps the first of them a few records on: the second
// follows in time.
AdvStepTracerWindow* OpenSingleTracers(MainWindow& window)
{
    // The busiest differing function gives the measurement panes the most rows to choose from.
    ShowBusiestDifference(window);
    Settle();
    AdvStepTracerWindow* first = nullptr;
    for (int side = 0; side < 2; ++side) {
        MeasurementPaneDock& dock = *window.PaneDock(ComparisonModes::PaneOf(MeasurementPane::Kind::ExecTime, side));
        // A pane without a model or rows is skipped; if both are, nothing opens and nullptr is
        // returned.
        const qint64 rows = dock.View().Model() ? dock.View().Model()->RowCount() : 0;
        if (rows == 0)
            continue;
        // Emitting activated acts as a double-click on the middle row, e.g. row 5 of 11 (11 / 2),
        // and opens a tracer document.
        emit dock.View().activated(rows / 2);
        Settle();
        if (first == nullptr)
            first = ActiveDocument<AdvStepTracerWindow>(window);
    }
    if (first == nullptr)
        return nullptr;
    for (QMdiSubWindow* sub : window.MdiArea()->subWindowList())
        if (sub->widget() == first)
            window.MdiArea()->setActiveSubWindow(sub);
    for (int step = 0; step < 4; ++step)
        first->RunCommand(AdvStepTracerWindow::kCmdStepNext);
    return first;
}

// The view filter of report #1 with a function condition and a time range,
// once with the functions shown and once with the time range, after the
// preview has counted.
void TakeFilterShots(Shell& shell, MainWindow& window, Camera& camera, int& number)
{
    // Only slot 0 is used; with no report or view filter, no pictures are taken and number is left
    // unchanged.
    CLumoReport* report = shell.reports.Slot(0);
    if (report == nullptr || report->ViewFilter() == nullptr)
        return;
    // The dialog edits a copy and is rejected at the end, so the report's own filter is not
    // changed.
    CRARepViewFilter copy = *report->ViewFilter();
    FilterDialog::Setup setup = FilterSetupFor(*report);
    // A zero delay starts the preview count at once instead of after the dialog's usual pause.
    setup.previewDelayMs = 0;
    FilterDialog dialog(copy, std::move(setup), &window);
    dialog.show();
    dialog.SelectCondition(kFilterTime);
    auto* time = static_cast<TimeRangeEditor*>(dialog.Editor(kFilterTime));
    time->StartSet()->setChecked(true);
    time->Start()->setText(QStringLiteral("10"));
    // Combo index 1 for both ends, giving a range of 10 to 200 in that unit.
    time->StartUnit()->setCurrentIndex(1);
    time->EndSet()->setChecked(true);
    time->End()->setText(QStringLiteral("200"));
    time->EndUnit()->setCurrentIndex(1);
    dialog.SelectCondition(kFilterFunctions);
    auto* functions = static_cast<ProjectChecklistEditor*>(dialog.Editor(kFilterFunctions));
    const QTreeWidgetItem* first = functions->Tree()->topLevelItem(0);
    // The first child of the first top-level item is chosen, only when the tree has one.
    if (first != nullptr && first->childCount() > 0)
        functions->Choose(first->child(0)->text(0));
    // Waits up to 10 s in 20 ms slices for the preview to be current; without a previewer there is
    // no wait, and on timeout the shot is taken regardless.
    const QDeadlineTimer deadline(10000);
    while ((dialog.Previewer() && !dialog.PreviewCurrent()) && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Two digits, zero padded: number 9 gives "09-view-filter", and number becomes 10.
    camera.Take(dialog, QStringLiteral("%1-view-filter").arg(number++, 2, 10, QLatin1Char('0')));
    dialog.SelectCondition(kFilterTime);
    camera.Take(dialog, QStringLiteral("%1-view-filter-time").arg(number++, 2, 10, QLatin1Char('0')));
    dialog.SelectCondition(kFilterCores);
    camera.Take(dialog, QStringLiteral("%1-view-filter-cores").arg(number++, 2, 10, QLatin1Char('0')));
    dialog.reject();
}

// Both reports through a view filter of the demo's function "control" (in
// memory only: the workspace's stored filters stay as they are), then the
// difference tracer on the filtered rows at its first difference.
void TakeFilteredTracerShot(Shell& shell, MainWindow& window, Camera& camera, int& number)
{
    // Each side's filter is edited through a dialog that is never shown, and the result replaces
    // the report's filter in memory, with the report flagged to reopen. A missing report or filter
    // on side 1 returns after side 0 was already changed.
    for (int side = 0; side < 2; ++side) {
        CLumoReport* report = shell.reports.Slot(side);
        if (report == nullptr || report->ViewFilter() == nullptr)
            return;
        CRARepViewFilter copy = *report->ViewFilter();
        FilterDialog dialog(copy, FilterSetupFor(*report), &window);
        dialog.SelectCondition(kFilterFunctions);
        static_cast<ProjectChecklistEditor*>(dialog.Editor(kFilterFunctions))->Choose(QStringLiteral("control"));
        *report->ViewFilter() = copy;
        report->SetNeedsReopen(true);
    }
    // Showing the reports again reopens the flagged reports with the filtered rows.
    window.RunCommand(MainWindow::kCmdShowReports);
    // The dialogs took the activation: look for the tracer among the documents.
    DiffStepTracerWindow* tracer = nullptr;
    // The last difference tracer in the subwindow list is used.
    for (QMdiSubWindow* sub : window.MdiArea()->subWindowList())
        if (auto* found = qobject_cast<DiffStepTracerWindow*>(sub->widget()))
            tracer = found;
    if (tracer != nullptr) {
        tracer->RunCommand(DiffStepTracerWindow::kCmdNextDifference);
        camera.Take(window, QStringLiteral("%1-difference-tracer-filtered").arg(number++, 2, 10, QLatin1Char('0')));
    }
}

}  // namespace

QStringList TakeScreenshots(const Request& request)
{
    Camera camera(request.outputFolder);
    Shell shell;
    shell.notifier.SetUnattended(true);
    // Runs inside Start with the opened project, takes pictures 01 and 02 and always returns true.
    auto choose = [&](CRAProject& project, ReportChoice& first, ReportChoice& second) {
        ReportSelectDialog selection(project, shell.notifier);
        // Both reports are looked up in the same environment; the defaults are the dialog's
        // offered choices 0 and 1.
        first = Pick(project, request.environment, request.report1, selection.Choice(0));
        second = Pick(project, request.environment, request.report2, selection.Choice(1));
        selection.SetChoice(0, first);
        selection.SetChoice(1, second);
        selection.show();
        camera.Take(selection, QStringLiteral("01-report-selection"));
        // The test report dialog is built for the second chosen report.
        TestReportDialog reports(project.EnvironmentList(), shell.notifier, second);
        reports.show();
        camera.Take(reports, QStringLiteral("02-test-report"));
        return true;
    };
    if (!shell.Start({request.projectFile, "EV"}, choose))
        throw std::runtime_error("the start-up failed: " + shell.app.ErrorText());

    // Mark small and large differences, as a user would to see them at a glance.
    CLumoCompareSettings& settings = shell.app.CompareSettings();
    // Set before the window opens, so the first lists already show the marks.
    settings.markSmall = true;
    settings.markLarge = true;

    MainWindow window(shell);
    window.resize(request.width, request.height);
    window.show();
    // Line numbers beside the source views, as most users keep them.
    shell.display.SetSourceLineNumbers(true);
    // The 03 pictures share one fixed number outside the running counter.
    window.RunCommand(MainWindow::kCmdShowReports);
    camera.Take(window, QStringLiteral("03-reports"));
    if (auto* tracer = ActiveDocument<DiffStepTracerWindow>(window)) {
        tracer->RunCommand(DiffStepTracerWindow::kCmdNextDifference);
        camera.Take(window, QStringLiteral("03-difference-tracer"));
        // And at the first block of records that only one report has.
        const std::vector<CDiffItem>& items = tracer->Document().Items();
        // Steps over changed items until it reaches an item of another kind, no current item, or a
        // disabled next-difference action.
        while (tracer->Document().CurrentItem() >= 0 &&
               items[size_t(tracer->Document().CurrentItem())].kind == CDiffItem::kChanged &&
               tracer->Action(DiffStepTracerWindow::kCmdNextDifference)->isEnabled())
            tracer->RunCommand(DiffStepTracerWindow::kCmdNextDifference);
        camera.Take(window, QStringLiteral("03-difference-tracer-missing-records"));
        // The next line that ran in one report only, with the coverage pane.
        tracer->RunCommand(DiffStepTracerWindow::kCmdNextCoverageChange);
        camera.Take(window, QStringLiteral("03-difference-tracer-coverage"));
    }

    struct Mode {
        int command;
        const char* name;
        int timeUnit;
    };
    // Each mode's time unit command runs before its mode command.
    const Mode modes[] = {
        {MainWindow::kCmdModeExecTime, "execution-times", MainWindow::kCmdTimeUnitNs},
        {MainWindow::kCmdModePeriod, "periods", MainWindow::kCmdTimeUnitUs},
        {MainWindow::kCmdModeSequence, "call-sequence", MainWindow::kCmdTimeUnitNs},
    };
    // Starts after the fixed 01 to 03 names; each mode uses two numbers.
    int number = 4;
    for (const Mode& mode : modes) {
        window.RunCommand(mode.timeUnit);
        window.RunCommand(mode.command);
        camera.Take(window, QStringLiteral("%1-%2").arg(number++, 2, 10, QLatin1Char('0')).arg(mode.name));
        ShowFirstDifference(window);
        camera.Take(window,
                    QStringLiteral("%1-%2-measurements").arg(number++, 2, 10, QLatin1Char('0')).arg(mode.name));
        // The tracer picture reuses number - 1, the measurements picture's number:
        // 04-execution-times, 05-execution-times-measurements, then 05-single-report-tracer.
        // Closing all documents keeps the tracers out of the later modes' pictures.
        if (mode.command == MainWindow::kCmdModeExecTime && OpenSingleTracers(window) != nullptr) {
            camera.Take(window, QStringLiteral("%1-single-report-tracer").arg(number - 1, 2, 10, QLatin1Char('0')));
            window.MdiArea()->closeAllSubWindows();
        }
    }

    // Only shown for its picture and closed, without being accepted.
    CompareSettingsDialog dialog(settings, &window);
    dialog.show();
    camera.Take(dialog, QStringLiteral("%1-compare-settings").arg(number++, 2, 10, QLatin1Char('0')));
    dialog.close();

    // The verdicts colour the rows where the compare settings' marks are off.
    settings.markSmall = false;
    settings.markLarge = false;
    window.RunCommand(MainWindow::kCmdTimeUnitNs);
    window.RunCommand(MainWindow::kCmdModeExecTime);
    ShowChangedFunction(window);
    // Scrolled to the figure columns, without the selection over the row's colour.
    QTableView& list = window.ListPane()->View();
    // Cleared and settled before scrolling, so the picture shows the row's colour and not the
    // selection.
    list.clearSelection();
    Settle();
    list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
    // Shares the counter with the helpers below, which continue from where these pictures stop.
    auto name = [&number](const char* what) {
        return QStringLiteral("%1-%2").arg(number++, 2, 10, QLatin1Char('0')).arg(QLatin1String(what));
    };
    camera.Take(window, name("execution-times-distribution"));
    camera.Take(*window.DistributionDock(), name("distribution-pane"));
    SignificanceSettingsDialog significance(shell.app.Significance(), &window);
    significance.show();
    camera.Take(significance, name("significance-settings"));
    significance.close();
    TakeFilterShots(shell, window, camera, number);
    TakeFilteredTracerShot(shell, window, camera, number);
    // Window closed and events settled before ExitInstance ends the application state.
    window.close();
    Settle();
    shell.app.ExitInstance();
    return camera.paths;
}

}  // namespace lumo::ui::shots
