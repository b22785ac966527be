#pragma once
// The two analysis options: hand the task table to the analyzer, and
// measure per task instead of per core.

#include <QDialog>

class QCheckBox;

namespace lumo::ui {

class AnalysisOptionsDialog : public QDialog {
    Q_OBJECT
public:
    AnalysisOptionsDialog(bool useCoreTable, bool analyzerOption, QWidget* parent = nullptr);

    bool UseCoreTable() const;
    bool AnalyzerOption() const;

private:
    QCheckBox* m_useCoreTable;
    QCheckBox* m_analyzerOption;
};

}  // namespace lumo::ui
