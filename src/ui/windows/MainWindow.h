#pragma once
// The main frame: an MDI area for the documents (shown maximized), the
// comparison list and the four measurement panes as docks, one action per
// command with its menu entry, toolbar button and shortcut, and a status bar
// that names the open reports. The comparison modes themselves are the
// core's; this window shows what they hold.

#include "app/ComparisonModes.h"
#include "ui/docs/TracerTimeLink.h"

#include <QMainWindow>
#include <QMap>
#include <array>
#include <memory>

class QLabel;
class QMdiArea;
class QMenu;

namespace lumo::ui {

class ComparisonListPane;
class DistributionPaneDock;
class MeasurementPaneDock;
struct Shell;

class MainWindow : public QMainWindow, public IComparisonView {
    Q_OBJECT
public:
    // The commands of the main frame.
    enum Command : int {
        kCmdShowReports = 10587,
        kCmdModeExecTime = 10569,
        kCmdModePeriod = 10568,
        kCmdModeSequence = 10567,
        kCmdCompareSettings = 10578,
        kCmdSignificanceSettings = 10579,
        kCmdFilterReport1 = 10601,
        kCmdFilterReport2 = 10602,
        kCmdAnalysisOptions = 14305,
        kCmdToggleList = 10583,
        kCmdTogglePane1 = 10584,
        kCmdTogglePane2 = 10585,
        kCmdTimeUnitNs = 10346,
        kCmdTimeUnitUs = 10344,
        kCmdTimeUnitMs = 10345,
        kCmdTimeUnitS = 10347,
        kCmdAbout = 57664,
    };

    explicit MainWindow(Shell& shell, QWidget* parent = nullptr);
    ~MainWindow() override;

    ComparisonModes& Modes() { return *m_modes; }
    QAction* Action(int command) const { return m_actions.value(command); }
    QMdiArea* MdiArea() const { return m_mdi; }
    ComparisonListPane* ListPane() const { return m_listPane; }
    MeasurementPaneDock* PaneDock(int pane) const { return m_paneDocks[size_t(pane)]; }
    DistributionPaneDock* DistributionDock() const { return m_distributionDock; }

    // The view filter dialog, once there is one; without it the filter
    // commands stay disabled.
    void SetFilterEditor(IReportFilterEditor* editor);
    // Enables every command as the state allows.
    void UpdateActions();

public slots:
    // Runs a command as its menu entry does.
    void RunCommand(int command);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // IComparisonView
    void CloseAllDocuments() override;
    void ListChanging() override;
    void PaneChanging(int pane) override;
    void ListChanged() override;
    void PaneChanged(int pane) override;
    void HideAllPanes() override;
    void ShowComparisonList() override;
    void ShowPane(int pane, bool show) override;
    void OpenDifferenceTracer() override;
    void StatusNote(const std::string& text) override;

    void CreateDocks();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void ShowSignificanceSettings();
    // Fills the distribution pane for a comparison list entry and shows it.
    void ShowDistribution(int entry);
    QAction* AddAction(int command, const QString& text, const QKeySequence& shortcut, const QString& tip);
    int CurrentPaneOf(int side) const;
    void TogglePane(int side);
    void ShowCompareSettings();
    void ShowAnalysisOptions();
    void EditFilter(int side);
    void OnMeasurementActivated(int side, qint64 row);
    // Adds a document to the MDI area, shown maximized.
    void AddDocument(QWidget* document, const QIcon& icon);
    void UpdateStatusReports();
    void UpdateMdiHint();
    // Runs a command; errors of the core become one message box.
    void Guarded(const std::function<void()>& command);

    Shell& m_shell;
    std::unique_ptr<ComparisonModes> m_modes;
    IReportFilterEditor* m_filterEditor = nullptr;
    DistributionPaneDock* m_distributionDock = nullptr;
    QMdiArea* m_mdi;
    QLabel* m_mdiHint;
    ComparisonListPane* m_listPane = nullptr;
    std::array<MeasurementPaneDock*, ComparisonModes::kPaneCount> m_paneDocks{};
    QMap<int, QAction*> m_actions;
    QMenu* m_timeUnitMenu = nullptr;
    QAction* m_lineNumbersAction = nullptr;
    TracerTimeLink m_timeLink;
    QLabel* m_modeLabel = nullptr;
    std::array<QLabel*, 2> m_reportLabels{};
    bool m_closePending = false;
};

}  // namespace lumo::ui
