// The main window's commands: their actions, menus, toolbar and status bar,
// what each does, and when each is enabled.

#include "app/CLumoReport.h"
#include "platform/ResourceTexts.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/AnalysisOptionsDialog.h"
#include "ui/dialogs/CompareSettingsDialog.h"
#include "ui/dialogs/SignificanceSettingsDialog.h"
#include "ui/windows/ComparisonListPane.h"
#include "ui/windows/DistributionPaneDock.h"
#include "ui/windows/Icons.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MeasurementPaneDock.h"
#include "ui/windows/Shell.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <new>

namespace lumo::ui {

namespace {

// Resource text numbers for Guarded's two fixed messages.
constexpr int kTextOutOfMemory = 26022;
constexpr int kTextUnexpected = 20492;

// One time-unit command: its command id, its DisplaySettings unit, its menu text marked for
// translation in the MainWindow context, and the key used with Ctrl+Alt.
struct TimeUnitCommand {
    int command;
    int unit;
    const char* text;
    Qt::Key key;
};
// CreateActions, CreateMenus, RunCommand and UpdateActions all read this one table, and its order
// is the menu order.
const TimeUnitCommand kTimeUnits[] = {
    {MainWindow::kCmdTimeUnitNs, kTimeUnitNs, QT_TRANSLATE_NOOP("MainWindow", "&Nanoseconds (ns)"), Qt::Key_N},
    {MainWindow::kCmdTimeUnitUs, kTimeUnitUs, QT_TRANSLATE_NOOP("MainWindow", "&Microseconds (us)"), Qt::Key_U},
    {MainWindow::kCmdTimeUnitMs, kTimeUnitMs, QT_TRANSLATE_NOOP("MainWindow", "M&illiseconds (ms)"), Qt::Key_M},
    {MainWindow::kCmdTimeUnitS, kTimeUnitS, QT_TRANSLATE_NOOP("MainWindow", "&Seconds (s)"), Qt::Key_S},
};

}  // namespace

// Creates one command action owned by this window. Triggering it calls RunCommand with its id, and
// m_actions maps the id to the action for Action(); a repeated id replaces the earlier map entry.
QAction* MainWindow::AddAction(int command, const QString& text, const QKeySequence& shortcut, const QString& tip)
{
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    action->setStatusTip(tip);
    // The tool tip appends the native shortcut text, for example "Thresholds … (Ctrl+K)"; with no
    // shortcut the tip is left bare.
    action->setToolTip(shortcut.isEmpty() ? tip : tip + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    m_actions.insert(command, action);
    // Added to the window so its shortcut works even when the action is in no visible menu or
    // toolbar.
    addAction(action);
    return action;
}

void MainWindow::CreateActions()
{
    AddAction(kCmdShowReports, tr("&Show Reports"), QKeySequence(Qt::CTRL | Qt::Key_R),
              tr("Close the comparison and show both reports in the difference step tracer"))
        ->setIcon(icons::ShowReports());
    QAction* exec = AddAction(kCmdModeExecTime, tr("&Execution Times"), QKeySequence(Qt::CTRL | Qt::Key_1),
                              tr("Compare the execution times of the functions of both reports"));
    exec->setIcon(icons::ExecutionTimes());
    QAction* period = AddAction(kCmdModePeriod, tr("&Periods"), QKeySequence(Qt::CTRL | Qt::Key_2),
                                tr("Compare the periods of the functions of both reports"));
    period->setIcon(icons::Periods());
    QAction* sequence = AddAction(kCmdModeSequence, tr("Call &Sequence"), QKeySequence(Qt::CTRL | Qt::Key_3),
                                  tr("Compare the net times of the function calls of both reports"));
    sequence->setIcon(icons::CallSequence());
    // ExclusiveOptional allows at most one checked mode but also none, which matches having no
    // comparison mode.
    auto* modes = new QActionGroup(this);
    for (QAction* action : {exec, period, sequence}) {
        action->setCheckable(true);
        modes->addAction(action);
    }
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    AddAction(kCmdCompareSettings, tr("Compare Se&ttings…"), QKeySequence(Qt::CTRL | Qt::Key_K),
              tr("Thresholds and colours of small and large differences"))
        ->setIcon(icons::CompareSettings());
    AddAction(kCmdSignificanceSettings, tr("Si&gnificance Settings…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
              tr("When a function counts as significantly slower or faster"));
    AddAction(kCmdFilterReport1, tr("Filter Report #&1…"), QKeySequence(Qt::Key_F7),
              tr("Choose which records of report #1 are shown"));
    AddAction(kCmdFilterReport2, tr("Filter Report #&2…"), QKeySequence(Qt::Key_F8),
              tr("Choose which records of report #2 are shown"));
    AddAction(kCmdAnalysisOptions, tr("&Analysis Options…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
              tr("Options of the function analysis of both reports"));
    AddAction(kCmdToggleList, tr("&Comparison List"), QKeySequence(Qt::CTRL | Qt::Key_L),
              tr("Show or hide the comparison list"))
        ->setCheckable(true);
    AddAction(kCmdTogglePane1, tr("Data Pane #&1"), QKeySequence(Qt::ALT | Qt::Key_1),
              tr("Show or hide the measurements of report #1"))
        ->setCheckable(true);
    AddAction(kCmdTogglePane2, tr("Data Pane #&2"), QKeySequence(Qt::ALT | Qt::Key_2),
              tr("Show or hide the measurements of report #2"))
        ->setCheckable(true);

    // The group is exclusive by default, so checking one unit unchecks the others.
    auto* units = new QActionGroup(this);
    for (const TimeUnitCommand& unit : kTimeUnits) {
        // Each unit's shortcut is Ctrl+Alt plus its table key, for example Ctrl+Alt+M for
        // milliseconds.
        QAction* action = AddAction(unit.command, tr(unit.text), QKeySequence(Qt::CTRL | Qt::ALT | unit.key),
                                    tr("Show every time in this unit"));
        action->setCheckable(true);
        units->addAction(action);
    }
    AddAction(kCmdAbout, tr("&About MX-Lumo"), QKeySequence(), tr("What this program is"));

    // Not a command: it bypasses RunCommand and m_actions, so UpdateActions never disables it.
    m_lineNumbersAction = new QAction(tr("&Line Numbers in Source Views"), this);
    m_lineNumbersAction->setCheckable(true);
    m_lineNumbersAction->setChecked(m_shell.display.SourceLineNumbers());
    m_lineNumbersAction->setStatusTip(tr("Show the source lines' numbers beside the step tracers' source views"));
    // Linked both ways: toggling writes the display setting, and a change made elsewhere re-checks
    // the action.
    connect(m_lineNumbersAction, &QAction::toggled, &m_shell.display, &DisplaySettings::SetSourceLineNumbers);
    connect(&m_shell.display, &DisplaySettings::sourceLineNumbersChanged, m_lineNumbersAction, &QAction::setChecked);
}

void MainWindow::CreateMenus()
{
    QMenu* report = menuBar()->addMenu(tr("&Report"));
    report->addAction(Action(kCmdShowReports));
    report->addSeparator();
    report->addAction(Action(kCmdFilterReport1));
    report->addAction(Action(kCmdFilterReport2));
    report->addSeparator();
    report->addAction(Action(kCmdAnalysisOptions));
    report->addSeparator();
    // Exit calls close, so it goes through closeEvent and waits for a busy job like the title-bar
    // close does.
    QAction* quit = report->addAction(tr("E&xit"), QKeySequence::Quit, this, &QWidget::close);
    quit->setStatusTip(tr("End MX-Lumo"));

    QMenu* compare = menuBar()->addMenu(tr("&Compare"));
    compare->addAction(Action(kCmdModeExecTime));
    compare->addAction(Action(kCmdModePeriod));
    compare->addAction(Action(kCmdModeSequence));
    compare->addSeparator();
    compare->addAction(Action(kCmdCompareSettings));
    compare->addAction(Action(kCmdSignificanceSettings));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addAction(Action(kCmdToggleList));
    view->addAction(Action(kCmdTogglePane1));
    view->addAction(Action(kCmdTogglePane2));
    // The dock's own toggle action, which Qt keeps checked in step with the dock's visibility.
    QAction* distribution = m_distributionDock->toggleViewAction();
    distribution->setText(tr("&Distribution Pane"));
    distribution->setStatusTip(tr("Show or hide the distributions of the function's measurements in both reports"));
    view->addAction(distribution);
    view->addSeparator();
    // This one menu object is also given to the toolbar button, the list and pane context menus
    // and the tracers, so all of them show the same actions.
    m_timeUnitMenu = view->addMenu(tr("&Time Unit"));
    for (const TimeUnitCommand& unit : kTimeUnits)
        m_timeUnitMenu->addAction(Action(unit.command));
    view->addAction(m_lineNumbersAction);

    QMenu* window = menuBar()->addMenu(tr("&Window"));
    // The Window menu acts directly on the MDI area and does not go through RunCommand.
    window->addAction(tr("&Tile"), m_mdi, &QMdiArea::tileSubWindows);
    window->addAction(tr("&Cascade"), m_mdi, &QMdiArea::cascadeSubWindows);
    window->addAction(tr("Close &All"), QKeySequence(), m_mdi, &QMdiArea::closeAllSubWindows);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(Action(kCmdAbout));
    help->addAction(tr("About &Qt"), qApp, &QApplication::aboutQt);

    // Needs the docks from CreateDocks and the time-unit menu built above, which is why this runs
    // after both.
    m_listPane->SetContextActions({Action(kCmdCompareSettings), Action(kCmdSignificanceSettings)}, m_timeUnitMenu);
    for (MeasurementPaneDock* dock : m_paneDocks)
        dock->SetTimeUnitMenu(m_timeUnitMenu);
}

void MainWindow::CreateToolBar()
{
    QToolBar* bar = addToolBar(tr("Commands"));
    bar->setObjectName(QStringLiteral("Commands"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(20, 20));
    bar->addAction(Action(kCmdShowReports));
    bar->addSeparator();
    bar->addAction(Action(kCmdModeExecTime));
    bar->addAction(Action(kCmdModePeriod));
    bar->addAction(Action(kCmdModeSequence));
    bar->addSeparator();
    bar->addAction(Action(kCmdCompareSettings));
    // A text-only button whose menu pops up on click; timeUnitChanged keeps its label in step with
    // the current unit.
    auto* unit = new QToolButton(bar);
    unit->setMenu(m_timeUnitMenu);
    unit->setPopupMode(QToolButton::InstantPopup);
    unit->setToolButtonStyle(Qt::ToolButtonTextOnly);
    unit->setToolTip(tr("Time unit of every time shown"));
    // For example, a unit whose suffix is "ms" shows "Time unit: ms".
    auto showUnit = [unit](int value) { unit->setText(tr("Time unit: %1").arg(QString::fromLatin1(TimeUnitSuffix(value)))); };
    showUnit(m_shell.display.TimeUnit());
    connect(&m_shell.display, &DisplaySettings::timeUnitChanged, unit, showUnit);
    bar->addWidget(unit);
}

void MainWindow::CreateStatusBar()
{
    // Permanent widgets line up left to right in the order added, so the mode label, which
    // UpdateActions fills, sits right of the two report labels.
    m_modeLabel = new QLabel(this);
    m_modeLabel->setContentsMargins(6, 0, 6, 0);
    for (auto& label : m_reportLabels) {
        label = new QLabel(this);
        label->setContentsMargins(6, 0, 6, 0);
        statusBar()->addPermanentWidget(label);
    }
    statusBar()->addPermanentWidget(m_modeLabel);
    // The starting note disappears after 3000 ms.
    statusBar()->showMessage(tr("Ready"), 3000);
}

// Pane index for the current mode's pane kind on the given side.
int MainWindow::CurrentPaneOf(int side) const { return ComparisonModes::PaneOf(m_modes->ModePaneKind(), side); }

void MainWindow::TogglePane(int side)
{
    MeasurementPaneDock* dock = m_paneDocks[size_t(CurrentPaneOf(side))];
    dock->setVisible(!dock->isVisible());
}

// Maps exceptions to one message each. bad_alloc is caught before std::exception, from which it
// derives. Other standard exceptions show their what() text, anything else gets a fixed text, and
// UpdateActions runs whether or not the command threw.
void MainWindow::Guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::bad_alloc&) {
        m_shell.notifier.Message(ResText(kTextOutOfMemory));
    } catch (const std::exception& e) {
        m_shell.notifier.Message(e.what());
    } catch (...) {
        m_shell.notifier.Message(ResText(kTextUnexpected));
    }
    UpdateActions();
}

void MainWindow::RunCommand(int command)
{
    // Every command is dropped while a job runs, including one that arrives from a tracer's queued
    // mainCommand.
    if (m_shell.runner.IsBusy())
        return;
    Guarded([&] {
        switch (command) {
        case kCmdShowReports: m_modes->ShowReports(); break;
        case kCmdModeExecTime: m_modes->SwitchMode(kModeExecTime); break;
        case kCmdModePeriod: m_modes->SwitchMode(kModePeriod); break;
        case kCmdModeSequence: m_modes->SwitchMode(kModeSequence); break;
        case kCmdCompareSettings: ShowCompareSettings(); break;
        case kCmdSignificanceSettings: ShowSignificanceSettings(); break;
        case kCmdFilterReport1: EditFilter(0); break;
        case kCmdFilterReport2: EditFilter(1); break;
        case kCmdAnalysisOptions: ShowAnalysisOptions(); break;
        case kCmdToggleList: m_listPane->setVisible(!m_listPane->isVisible()); break;
        case kCmdTogglePane1: TogglePane(0); break;
        case kCmdTogglePane2: TogglePane(1); break;
        case kCmdAbout: ShowAboutDialog(this); break;
        // Any other id is looked up in the time-unit table, and an id that matches no entry does
        // nothing.
        default:
            for (const TimeUnitCommand& unit : kTimeUnits)
                if (unit.command == command)
                    m_shell.display.SetTimeUnit(unit.unit);
        }
    });
}

void MainWindow::ShowCompareSettings()
{
    // The dialog starts from the current compare settings. Only on accept are they replaced and
    // the comparison re-evaluated.
    CompareSettingsDialog dialog(m_shell.app.CompareSettings(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_shell.app.CompareSettings() = dialog.Settings();
    m_modes->Reevaluate();
}

void MainWindow::ShowSignificanceSettings()
{
    SignificanceSettingsDialog dialog(m_shell.app.Significance(), this);
    // A cancelled dialog leaves the significance settings as they were.
    if (dialog.exec() == QDialog::Accepted)
        m_modes->SetSignificanceSettings(dialog.Settings());
}

void MainWindow::ShowAnalysisOptions()
{
    AnalysisOptionsDialog dialog(m_modes->UseCoreTable(), m_modes->AnalyzerOption(), this);
    // Both analysis options are handed over together, and only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        m_modes->SetAnalysisOptions(dialog.UseCoreTable(), dialog.AnalyzerOption());
}

void MainWindow::EditFilter(int side)
{
    // Returns without an editor, or when EditFilter in the modes reports that no filter change was
    // made.
    if (m_filterEditor == nullptr || !m_modes->EditFilter(side, *m_filterEditor))
        return;
    // A storage error is reported, but the new filter is still applied below.
    if (CLumoReport* report = m_shell.reports.Slot(side); report && !report->FilterSettingsError().empty())
        m_shell.notifier.Message(tr("The filter could not be stored, so it applies only until MX-Lumo ends.\n\n%1")
                                     .arg(QString::fromStdString(report->FilterSettingsError()))
                                     .toStdString());
    // The record lists show the new filter once the reports are opened again:
    // at once with the difference step tracer; in a comparison mode, whose
    // lists come from the analysis, the documents close and the reports reopen.
    if (m_modes->Mode() == kModeNone) {
        m_modes->ShowReports();
    } else {
        m_mdi->closeAllSubWindows();
        m_modes->ReopenReports();
    }
    UpdateStatusReports();
}

void MainWindow::UpdateActions()
{
    // Busy state first enables or disables every command, then the checks below narrow particular
    // ones.
    const bool idle = !m_shell.runner.IsBusy();
    const int mode = m_modes->Mode();
    for (QAction* action : std::as_const(m_actions))
        action->setEnabled(idle);
    // The mode check marks follow Mode() rather than the click, so a switch that did not happen
    // shows its mark cleared again.
    Action(kCmdModeExecTime)->setChecked(mode == kModeExecTime);
    Action(kCmdModePeriod)->setChecked(mode == kModePeriod);
    Action(kCmdModeSequence)->setChecked(mode == kModeSequence);
    Action(kCmdFilterReport1)->setEnabled(idle && m_filterEditor && m_modes->CanEditFilter(0));
    Action(kCmdFilterReport2)->setEnabled(idle && m_filterEditor && m_modes->CanEditFilter(1));
    if (m_filterEditor == nullptr)
        for (int command : {kCmdFilterReport1, kCmdFilterReport2})
            Action(command)->setStatusTip(tr("The view filter dialog comes with a later version"));
    // The list toggle needs a comparison mode, and its check mark follows the list's visibility.
    Action(kCmdToggleList)->setEnabled(idle && mode != kModeNone);
    Action(kCmdToggleList)->setChecked(m_listPane->isVisible());
    // Each side's pane toggle follows the dock of the current mode's pane kind and also needs a
    // function shown in that dock.
    for (int side = 0; side < 2; ++side) {
        QAction* toggle = Action(side == 0 ? kCmdTogglePane1 : kCmdTogglePane2);
        MeasurementPaneDock* dock = m_paneDocks[size_t(CurrentPaneOf(side))];
        toggle->setEnabled(idle && mode != kModeNone && dock->Pane().Function() != nullptr);
        toggle->setChecked(dock->isVisible());
    }
    for (const TimeUnitCommand& unit : kTimeUnits)
        Action(unit.command)->setChecked(m_shell.display.TimeUnit() == unit.unit);

    // Names in mode order, indexed directly by Mode() and translated at use by tr.
    static const char* const kModeNames[] = {QT_TR_NOOP("Difference step tracer"), QT_TR_NOOP("Execution times"),
                                             QT_TR_NOOP("Periods"), QT_TR_NOOP("Call sequence")};
    // Skipped while CreateStatusBar has not yet created the label.
    if (m_modeLabel)
        m_modeLabel->setText(tr(kModeNames[mode]));
}

}  // namespace lumo::ui
