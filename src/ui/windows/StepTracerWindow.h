#pragma once
// What both step tracer windows share: the frame (an upper row above the
// record list and its bar, both starting at half the height), their
// commands as actions with keys that work anywhere in the window, the main
// window's parts they offer in their context menus (time unit, line
// numbers), and following the program-wide display settings.

#include <QWidget>

class QAction;
class QMenu;
class QSplitter;

namespace lumo::ui {

class TracerBar;
struct Shell;

class StepTracerWindow : public QWidget {
    Q_OBJECT
public:
    // The action of a command (or of another number for the same command).
    QAction* Action(int command) const;
    // The time unit menu and the source views' line numbers of the main window.
    void SetMainParts(QMenu* timeUnit, QAction* lineNumbers);

    // Runs a command as its menu entry or key does.
    virtual void RunCommand(int command) = 0;
    // Message 33003: the record list columns changed.
    virtual void ColumnsChanged() = 0;
    // Message 32979: a display setting changed; lists, panes and views repaint.
    virtual void DisplayChanged() = 0;

protected:
    StepTracerWindow(Shell& shell, QWidget* parent);

    // The window's layout: the upper row above the bar and the list.
    void SetFrame(QWidget* upper, QWidget* list);
    QAction* AddAction(int command, const QString& text, const QKeySequence& shortcut, const QIcon& icon = {});
    // The number a command goes by (some have two).
    virtual int CanonicalCommand(int command) const { return command; }
    // The main window's parts, for a context menu.
    void AddMainParts(QMenu& menu) const;
    TracerBar* Bar() const { return m_bar; }
    QSplitter* Rows() const { return m_rows; }

    Shell& m_shell;

private:
    TracerBar* m_bar;
    QSplitter* m_rows = nullptr;
    QList<QAction*> m_actions;
    QMenu* m_timeUnitMenu = nullptr;
    QAction* m_lineNumbers = nullptr;
};

}  // namespace lumo::ui
