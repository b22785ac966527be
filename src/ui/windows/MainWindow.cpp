/*
 * Builds the main frame and carries out the requests that ComparisonModes sends back through the
 * IComparisonView overrides. The constructor creates the tabbed document area first, then the
 * docks, actions, menus, toolbar and status bar, in that order. Change notices come in pairs:
 * ListChanging with ListChanged, and PaneChanging with PaneChanged. The other requests show or
 * hide docks and open tracer documents, and several of them then refresh the hint, the status
 * labels or the action states. Dock sizes are set in zero-delay timers so that the layout has
 * placed newly shown docks first, and closing waits until a busy job runner has stopped.
 */
#include "ui/windows/MainWindow.h"

#include "app/CLumoReport.h"
#include "filter/FilterSummary.h"
#include "project/CRAFuncProp.h"
#include "project/CRARepViewFilter.h"
#include "report/CMXReportDataMgr.h"
#include "ui/docs/CAdvStepTracerDoc.h"
#include "ui/models/FilterConditionModel.h"
#include "ui/models/ComparisonListModel.h"
#include "ui/models/MeasurementModel.h"
#include "ui/views/VirtualListView.h"
#include "ui/windows/AdvStepTracerWindow.h"
#include "ui/windows/ComparisonListPane.h"
#include "ui/windows/DiffStepTracerWindow.h"
#include "ui/windows/DistributionPaneDock.h"
#include "ui/windows/Icons.h"
#include "ui/windows/MeasurementPaneDock.h"
#include "ui/windows/Shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

namespace lumo::ui {

namespace {

// How long a status note stays in the status bar, in milliseconds, so 10 seconds.
constexpr int kStatusNoteMs = 10000;
// Width in pixels that ShowPane requests for each visible, docked measurement pane.
constexpr int kPaneWidth = 260;
// Settings key under which closeEvent stores the window geometry and from which the constructor
// restores it.
const QString kGeometryKey = QStringLiteral("MainWindow/geometry");

// Builds the status-bar text for one report slot: a side tag, the report's caption, then record
// counts once its data is open. An empty slot gives an empty string, and data that is not open
// stops the text after the caption.
QString ReportSummary(int side, CLumoReport* report)
{
    if (report == nullptr)
        return QString();
    // The side is zero-based, so side 0 gives "#1: " and side 1 gives "#2: ".
    QString text = QStringLiteral("#%1: ").arg(side + 1) + QString::fromStdString(ComparisonModes::CaptionText(*report));
    CMXReportDataMgr* data = report->ReportData();
    if (data == nullptr || !data->IsOpen())
        return text;
    // The total is formatted with the locale's digit grouping, so 1234567 becomes "1,234,567" in
    // an English locale.
    const QString total = QLocale().toString(qulonglong(data->Data().TotalRecords()));
    // Unfiltered data shows only the total, for example "#1: caption · 1,200 records".
    if (!data->IsFiltered())
        return text + QStringLiteral(" · ") + QObject::tr("%1 records").arg(total);
    // Collects the name of every condition kind that is on, walking kFirstKind to kLastKind
    // inclusive.
    QStringList conditions;
    if (const CRARepViewFilter* filter = report->ViewFilter())
        for (int kind = CRARepViewFilter::kFirstKind; kind <= CRARepViewFilter::kLastKind; ++kind)
            if (filter->IsOn(kind))
                conditions << FilterConditionModel::ConditionName(kind);
    // RowCount is the number of rows left after filtering and is shown against the total, for
    // example "filtered by A, B: 300 of 1,200 records".
    return text + QStringLiteral(" · ") +
           QObject::tr("filtered by %1: %2 of %3 records")
               .arg(conditions.join(QStringLiteral(", ")), QLocale().toString(qulonglong(data->Data().RowCount())), total);
}

// Every condition that is on with its summary text, one a line.
QString FilterTip(CLumoReport* report)
{
    // A null report, or a report with no view filter, gives the fixed "No view filter is on" text.
    const CRARepViewFilter* filter = report ? report->ViewFilter() : nullptr;
    // When IsOn(0) is false, no per-kind line is built at all, whatever the other kinds report.
    if (filter == nullptr || !filter->IsOn(0))
        return QObject::tr("No view filter is on");
    QStringList lines;
    for (int kind = CRARepViewFilter::kFirstKind; kind <= CRARepViewFilter::kLastKind; ++kind)
        if (filter->IsOn(kind))
            lines << FilterConditionModel::ConditionName(kind) + QStringLiteral(": ") +
                         QString::fromStdString(FilterSummaryText(*filter, kind));
    // Newline-joined, so the tool tip shows one line per condition.
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

MainWindow::MainWindow(Shell& shell, QWidget* parent)
    : QMainWindow(parent), m_shell(shell), m_mdi(new QMdiArea(this)), m_mdiHint(new QLabel(m_mdi->viewport()))
{
    setObjectName(QStringLiteral("MainWindow"));
    // Only the file name of the project path goes into the title; an empty path gives the bare
    // program title.
    const QString project = QString::fromStdString(shell.app.ProjectPath());
    setWindowTitle(project.isEmpty() ? QStringLiteral("MX-Lumo")
                                     : QStringLiteral("MX-Lumo — ") + QFileInfo(project).fileName());
    // ComparisonModes gets this window as its view so that it can call the overrides below. It is
    // created before CreateDocks because the docks read its panes.
    m_modes = std::make_unique<ComparisonModes>(shell.app, shell.reports, shell.runner, *this);
    shell.runner.SetParentWindow(this);
    shell.notifier.SetParentWindow(this);
    // Any non-zero LineNumbers environment setting turns source line numbers on.
    shell.display.SetSourceLineNumbers(shell.app.EnvSettings().LineNumbers() != 0);

    // Documents fill the area, one tab each, so their titles stay in sight.
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setDocumentMode(true);
    m_mdi->setTabsClosable(true);
    m_mdi->setTabsMovable(true);
    setCentralWidget(m_mdi);
    m_mdiHint->setAlignment(Qt::AlignCenter);
    m_mdiHint->setWordWrap(true);
    m_mdiHint->setStyleSheet(QStringLiteral("color: palette(light); font-size: 11pt;"));
    // The viewport filter lets eventFilter keep the centred hint sized to the viewport on every
    // resize.
    m_mdi->viewport()->installEventFilter(this);
    // Activating another document, or closing the last one, changes whether the hint should show.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { UpdateMdiHint(); });

    // Giving both right corners to the right dock area lets the measurement and distribution panes
    // run the full height beside the bottom comparison list.
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    // CreateMenus and CreateToolBar fetch the actions and docks made by the two calls before them.
    // CreateStatusBar makes the labels that UpdateStatusReports fills below.
    CreateDocks();
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    // A new time unit reformats the list's figures and moves the check mark to the new unit's
    // action.
    connect(&shell.display, &DisplaySettings::timeUnitChanged, this, [this](int unit) {
        m_listPane->Model().SetTimeUnit(unit);
        UpdateActions();
    });
    connect(&shell.runner, &JobRunner::busyChanged, this, [this](bool busy) {
        UpdateActions();
        // When closeEvent deferred a close, the window closes once the job stops. The zero-delay
        // timer runs close from the event loop rather than inside this signal.
        if (!busy && m_closePending)
            QTimer::singleShot(0, this, &QWidget::close);
    });

    // Without a primary screen, a 1600x1000 area is assumed.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1600, 1000);
    // The default size is 90% of the available area, capped at 1480x920. For example, a 1366x728
    // area gives 1229x655.
    resize(qMin(1480, int(screen.width() * 0.9)), qMin(920, int(screen.height() * 0.9)));
    // Where the user left the window last time (the profile store "Pallisk").
    restoreGeometry(QSettings(QStringLiteral("Pallisk"), QStringLiteral("MX-Lumo")).value(kGeometryKey).toByteArray());
    // Every dock starts hidden, and the modes show the ones they need. When no geometry has been
    // stored, restoreGeometry leaves the default size above.
    HideAllPanes();
    UpdateStatusReports();
    UpdateMdiHint();
    UpdateActions();
}

// The docks are deleted here, while m_modes still exists. Left to QObject parent cleanup, they
// would be deleted only after the m_modes member had been destroyed.
MainWindow::~MainWindow()
{
    // The docks' models read the panes of the modes: let them go first.
    for (MeasurementPaneDock* dock : m_paneDocks)
        delete dock;
    delete m_distributionDock;
    delete m_listPane;
}

// Puts the comparison list at the bottom, one measurement dock per ComparisonModes pane on the
// right, and the distribution dock below them.
void MainWindow::CreateDocks()
{
    m_listPane = new ComparisonListPane(*m_modes, this);
    m_listPane->setObjectName(QStringLiteral("ComparisonList"));
    addDockWidget(Qt::BottomDockWidgetArea, m_listPane);
    // Activating a list entry fills the panes for that row and then the distribution pane. Guarded
    // turns a core exception into a message and refreshes the actions.
    connect(m_listPane, &ComparisonListPane::entryActivated, this, [this](int entry) {
        Guarded([&] {
            m_modes->ShowRow(size_t(entry));
            ShowDistribution(entry);
        });
    });

    // m_paneDocks is indexed by pane number, so PaneOf(kind, side) selects a side's dock for a
    // pane kind.
    for (int pane = 0; pane < ComparisonModes::kPaneCount; ++pane) {
        auto* dock = new MeasurementPaneDock(m_modes->GetPane(pane), m_shell.runner, m_shell.notifier,
                                             m_shell.display, this);
        dock->setObjectName(QStringLiteral("MeasurementPane%1").arg(pane));
        m_paneDocks[size_t(pane)] = dock;
        connect(dock, &MeasurementPaneDock::rowActivated, this, &MainWindow::OnMeasurementActivated);
        // Showing or hiding a dock by hand keeps the toggle check marks in step through
        // UpdateActions.
        connect(dock, &QDockWidget::visibilityChanged, this, [this] { UpdateActions(); });
    }
    using Kind = MeasurementPane::Kind;
    MeasurementPaneDock* exec1 = m_paneDocks[size_t(ComparisonModes::PaneOf(Kind::ExecTime, 0))];
    MeasurementPaneDock* exec2 = m_paneDocks[size_t(ComparisonModes::PaneOf(Kind::ExecTime, 1))];
    addDockWidget(Qt::RightDockWidgetArea, exec1);
    // Side 0's execution-time dock sits left of side 1's, and each side's period dock is tabbed
    // behind it.
    splitDockWidget(exec1, exec2, Qt::Horizontal);
    tabifyDockWidget(exec1, m_paneDocks[size_t(ComparisonModes::PaneOf(Kind::Period, 0))]);
    tabifyDockWidget(exec2, m_paneDocks[size_t(ComparisonModes::PaneOf(Kind::Period, 1))]);
    // The distributions of both sides under their measurements.
    m_distributionDock = new DistributionPaneDock(*m_modes, m_shell.runner, m_shell.display, this);
    m_distributionDock->setObjectName(QStringLiteral("DistributionPane"));
    // Qt::Vertical stacks the distribution dock below the measurement docks in the right area.
    addDockWidget(Qt::RightDockWidgetArea, m_distributionDock, Qt::Vertical);
    connect(m_listPane, &QDockWidget::visibilityChanged, this, [this] { UpdateActions(); });
}

void MainWindow::SetFilterEditor(IReportFilterEditor* editor)
{
    // A null editor leaves the filter commands disabled; UpdateActions re-enables them as soon as
    // an editor is set.
    m_filterEditor = editor;
    UpdateActions();
}

// ---- what the comparison modes ask of the window

void MainWindow::CloseAllDocuments() { m_mdi->closeAllSubWindows(); }

// Begins a list-model change that ListChanged ends, so the two must come in pairs.
void MainWindow::ListChanging() { m_listPane->Model().BeginChange(); }

// Ends the model change, retitles the list for the current mode and lets the distribution dock
// react. It then refreshes the hint and actions, since an empty or filled list changes both.
void MainWindow::ListChanged()
{
    m_listPane->Model().EndChange();
    m_listPane->SetModeTitle(m_modes->Mode());
    m_distributionDock->ListChanged();
    UpdateMdiHint();
    UpdateActions();
}

// The same begin and end pairing for one measurement dock, indexed by pane number.
void MainWindow::PaneChanging(int pane) { m_paneDocks[size_t(pane)]->BeginChange(); }

void MainWindow::PaneChanged(int pane) { m_paneDocks[size_t(pane)]->EndChange(); }

void MainWindow::HideAllPanes()
{
    m_listPane->hide();
    for (MeasurementPaneDock* dock : m_paneDocks)
        dock->hide();
    m_distributionDock->hide();
}

void MainWindow::ShowComparisonList()
{
    m_listPane->show();
    // raise brings the list to the front when it is tabbed with another dock.
    m_listPane->raise();
    // The list is the mode's main content: give it most of the height.
    resizeDocks({m_listPane}, {int(height() * 0.55)}, Qt::Vertical);
}

// Hiding needs no resize and returns at once; showing raises the dock and evens out the widths.
void MainWindow::ShowPane(int pane, bool show)
{
    MeasurementPaneDock* dock = m_paneDocks[size_t(pane)];
    dock->setVisible(show);
    if (!show)
        return;
    dock->raise();
    // Both sides get the same width once the other has been shown too.
    QTimer::singleShot(0, this, [this] {
        // Deferred so that the newly shown dock is placed first. Floating docks are left out
        // because resizeDocks sizes only docked ones.
        QList<QDockWidget*> shown;
        for (MeasurementPaneDock* each : m_paneDocks)
            if (each->isVisible() && !each->isFloating())
                shown << each;
        layout()->activate();
        // Each visible, docked pane is asked for kPaneWidth, so two shown panes get {260, 260}.
        resizeDocks(shown, QList<int>(shown.size(), kPaneWidth), Qt::Horizontal);
    });
}

void MainWindow::ShowDistribution(int entry)
{
    // Whether the dock was hidden is read before ShowEntry shows it. Only a pane that is just
    // appearing is resized; one already shown keeps the height the user gave it.
    const bool appearing = m_distributionDock->isHidden();
    m_distributionDock->ShowEntry(entry);
    if (!appearing)
        return;
    // A pane that appears gets half the height beside the measurement panes.
    QTimer::singleShot(0, this, [this] {
        layout()->activate();
        // Half the window height, so a 920-pixel window gives the pane 460 pixels.
        resizeDocks({m_distributionDock}, {height() / 2}, Qt::Vertical);
    });
}

void MainWindow::OpenDifferenceTracer()
{
    // Slot 0 is required. When slot 1 is empty, the tracer is given the first report for both
    // sides.
    CLumoReport* first = m_shell.reports.Slot(0);
    if (first == nullptr)
        return;
    CLumoReport* second = m_shell.reports.Slot(1);
    auto* tracer = new DiffStepTracerWindow(m_shell, *first, second != nullptr ? *second : *first);
    // The tracer shares the main time-unit menu and line-number action, so its checks stay in step
    // with the main window's.
    tracer->SetMainParts(m_timeUnitMenu, m_lineNumbersAction);
    tracer->FollowFilterActions(Action(kCmdFilterReport1), Action(kCmdFilterReport2));
    // Queued, so a command sent by the tracer runs from the event loop after its emitting call has
    // returned.
    connect(tracer, &DiffStepTracerWindow::mainCommand, this, &MainWindow::RunCommand, Qt::QueuedConnection);
    AddDocument(tracer, icons::ShowReports());
    UpdateStatusReports();
    tracer->Open();
}

void MainWindow::AddDocument(QWidget* document, const QIcon& icon)
{
    QMdiSubWindow* window = m_mdi->addSubWindow(document);
    window->setWindowIcon(icon);
    // Closing the sub-window deletes it, and the document widget with it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
    UpdateMdiHint();
    // A document beside the comparison list gets most of the height.
    if (m_listPane->isVisible() && !m_listPane->isFloating())
        resizeDocks({m_listPane}, {int(height() * 0.3)}, Qt::Vertical);
}

void MainWindow::StatusNote(const std::string& text)
{
    // A later note replaces the current one before its time runs out.
    statusBar()->showMessage(QString::fromStdString(text), kStatusNoteMs);
}

// ---- the window's own parts

void MainWindow::UpdateStatusReports()
{
    // Sides 0 and 1 map to report slots 0 and 1. Each label gets its summary, and its tool tip
    // lists that report's filter conditions.
    for (int side = 0; side < 2; ++side) {
        m_reportLabels[size_t(side)]->setText(ReportSummary(side, m_shell.reports.Slot(side)));
        m_reportLabels[size_t(side)]->setToolTip(FilterTip(m_shell.reports.Slot(side)));
    }
}

void MainWindow::UpdateMdiHint()
{
    QString hint;
    // The hint appears only while no document is open, and its text depends on the mode and on
    // whether the list has rows.
    if (m_mdi->subWindowList().isEmpty()) {
        switch (m_modes->Mode()) {
        case kModeNone: hint = tr("No document is open. Show Reports (Ctrl+R) opens the two reports again."); break;
        default:
            hint = m_listPane->Model().rowCount() == 0
                       ? tr("The comparison list is empty: no function of this mode was measured.")
                       : tr("Double-click a function in the comparison list to list its measurements of both "
                            "reports, and a measurement to trace its records.\nF3 in the list goes to the next "
                            "function whose figures differ.");
        }
    }
    m_mdiHint->setText(hint);
    m_mdiHint->setVisible(!hint.isEmpty());
    // In a comparison mode without documents the list takes the whole height.
    m_mdi->setVisible(!(m_modes->Mode() != kModeNone && m_mdi->subWindowList().isEmpty()));
    // Inset by 40 pixels on each side, so an 800x600 viewport gives a 720x520 hint at (40,40).
    m_mdiHint->setGeometry(m_mdi->viewport()->rect().adjusted(40, 40, -40, -40));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only viewport resizes are handled here, and every event is still passed on to the base
    // class.
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize)
        m_mdiHint->setGeometry(m_mdi->viewport()->rect().adjusted(40, 40, -40, -40));
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::OnMeasurementActivated(int side, qint64 row)
{
    // The dock is the one for the current mode's pane kind on that side, so the row belongs to
    // that dock's model.
    MeasurementPaneDock* dock = m_paneDocks[size_t(CurrentPaneOf(side))];
    const MeasurementModel& model = dock->Model();
    CLumoReport* report = m_shell.reports.Slot(side);
    const CRAFuncProp* function = dock->Pane().Function();
    // Stops on an empty slot, on a pane with no function, or on a row outside the model.
    if (report == nullptr || function == nullptr || row < 0 || row >= model.RowCount())
        return;
    // The measurement number and its start and end record numbers are read from column 0 through
    // the model's custom roles.
    const quint64 number = model.Data(row, 0, MeasurementModel::NumberRole).toULongLong();
    const quint32 start = model.Data(row, 0, MeasurementModel::StartRecordRole).toUInt();
    const quint32 end = model.Data(row, 0, MeasurementModel::EndRecordRole).toUInt();
    auto document = std::make_unique<CAdvStepTracerDoc>(*report, side, function->Name(), number, RecordNumber(start),
                                                        RecordNumber(end));
    // The tracer takes over the document and shares m_timeLink with every other step tracer opened
    // here.
    auto* tracer = new AdvStepTracerWindow(m_shell, m_timeLink, std::move(document));
    tracer->SetMainParts(m_timeUnitMenu, m_lineNumbersAction);
    AddDocument(tracer, icons::StepForward());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A running job is cancelled first; the window closes once it has stopped.
    if (m_shell.runner.IsBusy()) {
        // ignore keeps the window open, and the busyChanged handler calls close again once the
        // runner stops.
        m_closePending = true;
        m_shell.runner.CancelCurrent();
        event->ignore();
        return;
    }
    // Documents are closed before the geometry is saved and the close is accepted.
    m_mdi->closeAllSubWindows();
    QSettings(QStringLiteral("Pallisk"), QStringLiteral("MX-Lumo")).setValue(kGeometryKey, saveGeometry());
    event->accept();
}

}  // namespace lumo::ui
