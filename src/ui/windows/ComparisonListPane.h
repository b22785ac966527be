#pragma once
// The comparison list as a dock: one row per function pair with the
// statistics of both reports, grey when they are equal, on the compare
// settings' colour when the difference is small or large. Columns 0 and 1
// and the figure columns after the two report columns sort by a click on
// their header (ascending, then descending); a double-click or Enter lists
// the row's measurements in the data panes.

#include <QDockWidget>

class QMenu;
class QTableView;

namespace lumo {
class ComparisonModes;
}

namespace lumo::ui {

class ComparisonListModel;

class ComparisonListPane : public QDockWidget {
    Q_OBJECT
public:
    explicit ComparisonListPane(const ComparisonModes& modes, QWidget* parent = nullptr);

    ComparisonListModel& Model() { return *m_model; }
    QTableView& View() { return *m_view; }
    // Extra commands of the context menu (compare settings, time unit).
    void SetContextActions(QList<QAction*> actions, QMenu* timeUnitMenu);

    // A header click on a column (what the header does, for tests and tools).
    void ClickHeader(int column);
    // Selects the table row and asks for its measurements.
    void ActivateRow(int row);
    // Copies the selected rows with the header line as tab-separated text.
    void CopySelection();
    // The title for the comparison mode (0: none).
    void SetModeTitle(int mode);

signals:
    // A row was double-clicked: its index in the comparison list.
    void entryActivated(int entry);

private:
    void ResetColumnWidths();
    void ShowContextMenu(const QPoint& position);

    ComparisonListModel* m_model;
    QTableView* m_view;
    QList<QAction*> m_contextActions;
    QMenu* m_timeUnitMenu = nullptr;
    QAction* m_showAction;
    QAction* m_copyAction;
    QAction* m_nextDifferenceAction;
    int m_columns = 0;
};

}  // namespace lumo::ui
