#pragma once
// A measurement pane as a dock: the list of one function's measurements of
// one report, sortable by header click, with the commands of its context
// menu: select the smallest or largest value, copy the selected rows with or
// without a header line (Ctrl+Shift+C, Ctrl+C), and the time unit.

#include <QDockWidget>
#include <functional>

class QAction;
class QMenu;

namespace lumo {
class MeasurementPane;
}

namespace lumo::ui {

class DisplaySettings;
class GuiNotifier;
class JobRunner;
class MeasurementModel;
class VirtualListView;

class MeasurementPaneDock : public QDockWidget {
    Q_OBJECT
public:
    // Command numbers of the context menu.
    static constexpr int kCmdSelectSmallest = 10351;
    static constexpr int kCmdSelectLargest = 10350;
    static constexpr int kCmdCopyWithHeader = 10065;
    static constexpr int kCmdCopy = 10185;

    MeasurementPaneDock(MeasurementPane& pane, JobRunner& runner, GuiNotifier& notifier, DisplaySettings& display,
                        QWidget* parent = nullptr);

    MeasurementPane& Pane() { return m_pane; }
    MeasurementModel& Model() { return *m_model; }
    VirtualListView& View() { return *m_view; }
    // The time unit commands to offer in the context menu.
    void SetTimeUnitMenu(QMenu* menu) { m_timeUnitMenu = menu; }

    // Around a change of the pane's rows by the comparison modes.
    void BeginChange();
    void EndChange();

    // The commands; each returns what it did for tests and tools.
    bool SortByColumn(int column);
    qint64 SelectExtreme(bool largest);
    // 0 when copied (or nothing to copy), else the failure text number.
    int CopySelection(bool withHeader);

signals:
    // A row was activated (double-click or Enter): side 0 for #1, 1 for #2.
    void rowActivated(int side, qint64 row);

private:
    void ShowContextMenu(const QPoint& position);
    void UpdateTitle();
    void UpdateSortIndicator();
    QAction* AddCommand(const QString& text, const QKeySequence& shortcut, const std::function<void()>& command);

    MeasurementPane& m_pane;
    JobRunner& m_runner;
    GuiNotifier& m_notifier;
    DisplaySettings& m_display;
    MeasurementModel* m_model;
    VirtualListView* m_view;
    QMenu* m_timeUnitMenu = nullptr;
    QList<QAction*> m_commands;
};

}  // namespace lumo::ui
