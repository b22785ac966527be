/*
 * Shows the two analysis options as check boxes preset from the caller's values, with a note that
 * they apply from the next analysis on. The caller runs the dialog and, on OK, reads UseCoreTable
 * and AnalyzerOption back. The dialog stores nothing itself, so Cancel leaves the caller's values
 * as they were.
 */
#include "ui/dialogs/AnalysisOptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace lumo::ui {

AnalysisOptionsDialog::AnalysisOptionsDialog(bool useCoreTable, bool analyzerOption, QWidget* parent)
    : QDialog(parent), m_useCoreTable(new QCheckBox(tr("Use the &core table: name the tasks each core ran"))),
      m_analyzerOption(new QCheckBox(tr("Measure per &task instead of per core")))
{
    setWindowTitle(tr("Analysis Options"));
    m_useCoreTable->setChecked(useCoreTable);
    m_analyzerOption->setChecked(analyzerOption);
    auto* note = new QLabel(tr("The options apply to both reports from their next analysis on; a report that "
                               "has been analysed keeps its results."));
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_useCoreTable);
    layout->addWidget(m_analyzerOption);
    layout->addSpacing(6);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setMinimumWidth(440);
}

// Both getters read the check boxes live, so they give the user's ticks whether or not the dialog
// was accepted; the result of exec decides whether to take them.
bool AnalysisOptionsDialog::UseCoreTable() const { return m_useCoreTable->isChecked(); }
bool AnalysisOptionsDialog::AnalyzerOption() const { return m_analyzerOption->isChecked(); }

}  // namespace lumo::ui
