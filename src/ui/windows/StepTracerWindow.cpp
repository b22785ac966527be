/*
 * Holds the frame and command handling shared by step tracer windows. A derived window builds its
 * upper row and list, puts them into the vertical frame, and registers its commands as actions
 * that carry their command numbers. A triggered action, like a call from outside, runs through the
 * virtual RunCommand. Display changes reach the derived window through the virtual DisplayChanged.
 */
#include "ui/windows/StepTracerWindow.h"

#include "ui/windows/Shell.h"
#include "ui/windows/TracerBar.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

namespace lumo::ui {

StepTracerWindow::StepTracerWindow(Shell& shell, QWidget* parent)
    : QWidget(parent), m_shell(shell), m_bar(new TracerBar(this))
{
    // Going through a lambda calls the derived override when the signal arrives, after
    // construction is over.
    connect(&shell.display, &DisplaySettings::changed, this, [this] { DisplayChanged(); });
}

void StepTracerWindow::SetFrame(QWidget* upper, QWidget* list)
{
    auto* lower = new QWidget(this);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    // The bar is moved into the lower half, directly above the list, and the list takes any spare
    // height.
    lowerLayout->addWidget(m_bar);
    lowerLayout->addWidget(list, 1);
    m_rows = new QSplitter(Qt::Vertical, this);
    m_rows->addWidget(upper);
    m_rows->addWidget(lower);
    m_rows->setChildrenCollapsible(false);
    // Equal sizes make the two rows start at half the height each.
    m_rows->setSizes({1, 1});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_rows);
}

QAction* StepTracerWindow::AddAction(int command, const QString& text, const QKeySequence& shortcut, const QIcon& icon)
{
    auto* action = new QAction(icon, text, this);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The command number is kept in the action so that Action can find it again.
    action->setData(command);
    if (!shortcut.isEmpty())
        action->setToolTip(text + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    addAction(action);
    m_actions << action;
    return action;
}

QAction* StepTracerWindow::Action(int command) const
{
    // Only the requested number is mapped, so an action is found only when it was added under the
    // canonical number.
    command = CanonicalCommand(command);
    for (QAction* action : m_actions)
        if (action->data().toInt() == command)
            return action;
    return nullptr;
}

void StepTracerWindow::SetMainParts(QMenu* timeUnit, QAction* lineNumbers)
{
    m_timeUnitMenu = timeUnit;
    m_lineNumbers = lineNumbers;
}

void StepTracerWindow::AddMainParts(QMenu& menu) const
{
    // Parts that were never set are skipped.
    if (m_timeUnitMenu)
        menu.addMenu(m_timeUnitMenu);
    if (m_lineNumbers)
        menu.addAction(m_lineNumbers);
}

}  // namespace lumo::ui
