#pragma once
// The slim bar above a step tracer's record list: its navigation commands
// as buttons, where the tracer stands, and the current rows.

#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;

namespace lumo::ui {

class TracerBar : public QWidget {
    Q_OBJECT
public:
    explicit TracerBar(QWidget* parent = nullptr);

    // Buttons for the actions, in order; a null entry is a gap.
    void SetActions(const QList<QAction*>& actions);
    // What the tracer shows (left, emphasised) and its rows (right).
    void SetTexts(const QString& state, const QString& rows);
    QString StateText() const;

private:
    QHBoxLayout* m_buttons;
    QLabel* m_state;
    QLabel* m_rows;
};

}  // namespace lumo::ui
