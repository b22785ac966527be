/*
 * A modal dialog with a text, a 0 to 100 bar and a Cancel button, which never closes itself.
 * Cancel, Escape and the close button all go through reject, which only shows the cancelling state
 * and emits cancelRequested once. The owner deletes the dialog when the job ends.
 */
#include "ui/bridge/ProgressDialog.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo::ui {

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent), m_text(new QLabel(this)), m_bar(new QProgressBar(this)), m_cancel(new QPushButton(tr("Cancel"), this))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setMinimumWidth(420);
    m_text->setWordWrap(true);
    m_text->setMinimumHeight(m_text->fontMetrics().height() * 2);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(true);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
}

void ProgressDialog::SetText(const QString& text)
{
    // After a cancel, the job's text no longer replaces the cancelling notice.
    if (m_text->text() != text && !m_cancelRequested)
        m_text->setText(text);
}

// Out-of-range values are clamped: 130 shows 100, -5 shows 0.
void ProgressDialog::SetPercent(int percent) { m_bar->setValue(qBound(0, percent, 100)); }

void ProgressDialog::ShowCancelling()
{
    m_cancel->setEnabled(false);
    m_text->setText(tr("Cancelling…"));
}

void ProgressDialog::reject()
{
    // The dialog stays until the job has stopped; it only passes the wish on.
    if (m_cancelRequested)
        return;
    m_cancelRequested = true;
    ShowCancelling();
    emit cancelRequested();
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the close keeps the dialog up until the job stops.
    event->ignore();
    reject();
}

}  // namespace lumo::ui
