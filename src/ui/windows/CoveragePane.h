#pragma once
// The difference tracer's coverage pane: a line on what ran in one report
// only (or why nothing was compared), a legend of the source views' marks,
// and the functions with lost or gained steps with their counts. A
// double-clicked function asks the tracer to show its first change.

#include <QWidget>
#include <vector>

class QLabel;
class QTreeWidget;

namespace lumo {
struct FunctionCoverage;
}

namespace lumo::ui {

class DiffCoverage;

class CoveragePane : public QWidget {
    Q_OBJECT
public:
    enum Column : int { kFunctionColumn, kSourceColumn, kLostColumn, kGainedColumn, kRan1Column, kRan2Column,
                        kColumnCount };

    explicit CoveragePane(QWidget* parent = nullptr);

    // Fills the list from a built coverage; without one, the note says why.
    void Show(const DiffCoverage& coverage);
    void ShowNote(const QString& note);
    QString Note() const;
    QTreeWidget* List() const { return m_list; }
    QSize minimumSizeHint() const override;
    // The function of a row of the list (in the order shown).
    const FunctionCoverage* FunctionAt(int row) const;

    // The marks' tool tips, which the legend repeats.
    static QString LostText();
    static QString GainedText();

signals:
    void functionChosen(const lumo::FunctionCoverage* function);

private:
    QLabel* m_note;
    QLabel* m_legend;
    QTreeWidget* m_list;
    std::vector<const FunctionCoverage*> m_functions;
};

}  // namespace lumo::ui
