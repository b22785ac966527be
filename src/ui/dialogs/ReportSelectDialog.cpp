/*
 * Start-up dialog that holds two report choices, one per side, each shown as a group of selectable
 * labels with its own choose button. Both sides are built before the default offer is applied,
 * because SetChoice writes into their labels. Each side's button opens the test report dialog
 * seeded with that side's current choice. On OK it feeds the result back through SetChoice, which
 * refreshes the labels and re-evaluates the Open button.
 */
#include "ui/dialogs/ReportSelectDialog.h"

#include "app/ReportSelectionRules.h"
#include "project/CRAProject.h"
#include "project/ProjectPaths.h"
#include "ui/dialogs/TestReportDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lumo::ui {

ReportSelectDialog::ReportSelectDialog(CRAProject& project, INotifier& notifier, QWidget* parent)
    : QDialog(parent), m_project(project), m_notifier(notifier)
{
    setWindowTitle(tr("MX-Lumo — Select Test Reports"));
    auto* intro = new QLabel(
        tr("<b>Project:</b> %1<br>Choose the two test reports to compare: #1 is the reference, #2 the run to "
           "check against it.")
            .arg(QString::fromStdString(project.FilePath()).toHtmlEscaped()));
    intro->setWordWrap(true);
    auto* sides = new QHBoxLayout;
    sides->setSpacing(14);
    sides->addWidget(MakeSide(0));
    sides->addWidget(MakeSide(1));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(tr("&Open"));
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(intro);
    layout->addLayout(sides);
    layout->addWidget(buttons);
    setMinimumWidth(760);

    // SetChoice needs both sides' labels and m_ok, so the offer is applied only after MakeSide and
    // the button box exist.
    const auto offer = DefaultReportChoices(project);
    SetChoice(0, offer.first);
    SetChoice(1, offer.second);
    // Focus moves to Open only when both offered sides already name an environment; otherwise
    // focus is left as it is.
    if (m_ok->isEnabled())
        m_ok->setFocus();
}

QWidget* ReportSelectDialog::MakeSide(int side)
{
    auto* box = new QGroupBox(side == 0 ? tr("Report #1") : tr("Report #2"));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    auto field = [form](const QString& label) {
        auto* value = new QLabel;
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        value->setMinimumWidth(220);
        form->addRow(label, value);
        return value;
    };
    Fields& fields = m_fields[size_t(side)];
    fields.environment = field(tr("Environment:"));
    fields.date = field(tr("Recorded:"));
    fields.report = field(tr("Report:"));
    fields.comment = field(tr("Comment:"));
    auto* choose = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                   side == 0 ? tr("Choose report #&1…") : tr("Choose report #&2…"));
    // Capturing side by value ties each button to its own slot in m_choices.
    connect(choose, &QPushButton::clicked, this, [this, side] { ChooseReport(side); });
    m_choose[size_t(side)] = choose;
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(choose, 0, Qt::AlignRight);
    return box;
}

void ReportSelectDialog::SetChoice(int side, const ReportChoice& choice)
{
    // side & 1 folds any side into 0 or 1, so an odd side means report #2.
    m_choices[size_t(side & 1)] = choice;
    const Fields& fields = m_fields[size_t(side & 1)];
    // An empty environment name stands for no choice: the label shows "(none)" and UpdateOk keeps
    // Open disabled.
    const bool none = choice.environmentName.empty();
    fields.environment->setText(none ? tr("(none)") : QString::fromStdString(choice.environmentName));
    fields.date->setText(QString::fromStdString(choice.dateText));
    // Only the folder's title is shown; the full path is in the tool tip.
    fields.report->setText(QString::fromStdString(FileTitle(choice.reportFolder)));
    fields.report->setToolTip(QString::fromStdString(choice.reportFolder));
    fields.comment->setText(QString::fromStdString(choice.comment));
    UpdateOk();
}

void ReportSelectDialog::ChooseReport(int side)
{
    TestReportDialog dialog(m_project.EnvironmentList(), m_notifier, m_choices[size_t(side)], this);
    // Cancelling the test report dialog leaves the side's choice and labels unchanged.
    if (dialog.exec() == QDialog::Accepted)
        SetChoice(side, dialog.Choice());
}

void ReportSelectDialog::UpdateOk()
{
    // The null check guards any call made before m_ok is set.
    if (m_ok)
        m_ok->setEnabled(!m_choices[0].environmentName.empty() && !m_choices[1].environmentName.empty());
}

}  // namespace lumo::ui
