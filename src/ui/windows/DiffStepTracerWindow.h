#pragma once
// The difference step tracer's window (command 10587): above, the function
// tree and source view of report #1 and of #2; below, the difference list.
// The current pair of rows drives everything: stepping (F10, Shift+F10),
// the difference commands, a chosen row or a clicked band move the document,
// both lists show its rows and both sides show their rows' steps.

#include "ui/docs/CDiffStepTracerDoc.h"

#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QSplitter;

namespace lumo::ui {

class DiffListView;
class RecordListModel;
class SourcePanel;
class TracerBar;
struct Shell;

class DiffStepTracerWindow : public QWidget {
    Q_OBJECT
public:
    // The tracer's commands.
    enum Command : int {
        kCmdStepNext = 10561,
        kCmdStepPrevious = 10562,
        kCmdNextDifference = 10592,
        kCmdPreviousDifference = 10593,
        kCmdRelativeAndDateTime = 10391,  // display setting 0x806c = 3
        kCmdRelativeAndClock = 10392,     // 2
        kCmdRelativeTime = 10393,         // 0
        kCmdDateTime = 10394,             // 1
        kCmdStepNumbers = 10213,          // option 0 = 0 (also 10478)
        kCmdStepTexts = 10214,            // option 0 = 1 (also 10479)
        kCmdDecimalIds = 10215,           // option 1 = 0 (also 10480)
        kCmdHexadecimalIds = 10216,       // option 1 = 1 (also 10481)
        kCmdFilterReport1 = 10603,
        kCmdFilterReport2 = 10604,
        kCmdToggleTrees = 33012,
    };

    DiffStepTracerWindow(Shell& shell, CLumoReport& report1, CLumoReport& report2, QWidget* parent = nullptr);
    ~DiffStepTracerWindow() override;

    // Builds the record difference (asking first when it is large) and
    // shows both lists at their first rows.
    void Open();

    CDiffStepTracerDoc& Document() { return m_doc; }
    DiffListView* List() const { return m_list; }
    SourcePanel* Panel(int side) const { return m_panels[side & 1]; }
    QAction* Action(int command) const;

    // The main window's parts the tracer offers too: the time unit menu, the
    // source views' line numbers and the report filter commands (whose
    // state 10603 and 10604 follow).
    void SetMainParts(QMenu* timeUnit, QAction* lineNumbers, QAction* filter1, QAction* filter2);

    // Runs a command as its menu entry or key does.
    void RunCommand(int command);
    // The record list columns changed (message 33003).
    void ColumnsChanged();
    // A display setting changed (message 32979).
    void DisplayChanged();

signals:
    // A command of the main frame (the report filters).
    void mainCommand(int command);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateActions();
    QAction* AddAction(int command, const QString& text, const QKeySequence& shortcut, const QIcon& icon = {});
    void UpdateActions();
    // Shows the current rows in both lists and both rows' steps.
    void ShowCurrent(int leadSide, bool jump);
    void ShowSteps();

    Shell& m_shell;
    CDiffStepTracerDoc m_doc;
    std::unique_ptr<RecordListModel> m_models[2];
    SourcePanel* m_panels[2];
    DiffListView* m_list;
    TracerBar* m_bar;
    QSplitter* m_rows;
    QList<QAction*> m_actions;
    QMenu* m_timeUnitMenu = nullptr;
    QAction* m_lineNumbers = nullptr;
};

}  // namespace lumo::ui
