/*
 * Builds a one-row bar: a nested strip of tool buttons on the left, a bold state label beside it,
 * a stretch, and a right-aligned rows label. The constructor lays out these parts once. SetActions
 * later fills the button strip, SetTexts replaces both label texts, and StateText reads the left
 * one back.
 */
#include "ui/windows/TracerBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace lumo::ui {

TracerBar::TracerBar(QWidget* parent)
    : QWidget(parent), m_buttons(new QHBoxLayout), m_state(new QLabel(this)), m_rows(new QLabel(this))
{
    setObjectName(QStringLiteral("TracerBar"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    // Buttons sit flush against each other. The outer layout's spacing of 10 only separates the
    // button group, the state and the rows.
    m_buttons->setSpacing(0);
    QFont bold = m_state->font();
    bold.setBold(true);
    m_state->setFont(bold);
    m_state->setObjectName(QStringLiteral("TracerState"));
    m_rows->setObjectName(QStringLiteral("TracerRows"));
    m_rows->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Passing this makes the outer layout the widget's own. m_buttons gets its parent only when
    // addLayout adopts it below.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 8, 1);
    layout->setSpacing(10);
    layout->addLayout(m_buttons);
    layout->addWidget(m_state);
    layout->addStretch(1);
    layout->addWidget(m_rows);
}

void TracerBar::SetActions(const QList<QAction*>& actions)
{
    // Each call appends, so buttons from an earlier call stay in place.
    for (QAction* action : actions) {
        if (action == nullptr) {
            // A null action becomes an 8-pixel gap instead of a button, which lets callers group
            // commands.
            m_buttons->addSpacing(8);
            continue;
        }
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setIconSize(QSize(18, 18));
        m_buttons->addWidget(button);
    }
}

void TracerBar::SetTexts(const QString& state, const QString& rows)
{
    m_state->setText(state);
    m_rows->setText(rows);
}

QString TracerBar::StateText() const { return m_state->text(); }

}  // namespace lumo::ui
