/*
 * Builds the single-report tracer window around a CAdvStepTracerDoc it owns: a SourcePanel above
 * and a VirtualListView of the document's rows below, both fed from the same report. Stepping goes
 * through the shared TracerTimeLink, which moves documents and signals moved. The window reacts
 * only when the moved document is its own, then selects the row, shows its step and rebuilds the
 * bar text. A click in the list writes the chosen row back into the document, and m_showing stops
 * the window's own selection from echoing back. The document is added to the link on construction
 * and removed in the destructor.
 */
#include "ui/windows/AdvStepTracerWindow.h"

#include "app/CLumoReport.h"
#include "report/TimeText.h"
#include "ui/docs/CAdvStepTracerDoc.h"
#include "ui/docs/TracerTimeLink.h"
#include "ui/models/RecordListModel.h"
#include "ui/views/VirtualListView.h"
#include "ui/windows/Icons.h"
#include "ui/windows/Shell.h"
#include "ui/windows/SourcePanel.h"
#include "ui/windows/TracerBar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>

namespace lumo::ui {

AdvStepTracerWindow::AdvStepTracerWindow(Shell& shell, TracerTimeLink& link, std::unique_ptr<CAdvStepTracerDoc> doc,
                                         QWidget* parent)
    : StepTracerWindow(shell, parent),
      m_link(link),
      m_doc(std::move(doc)),
      m_model(std::make_unique<RecordListModel>(m_doc->Report(), shell.app.EnvSettings().ColorColumns())),
      m_list(new VirtualListView(this))
{
    setObjectName(QStringLiteral("AdvStepTracer"));
    setWindowTitle(QString::fromStdString(m_doc->Title()));
    // The panel label numbers the side from 1: Side() 0 on a report named "A" reads "#1 A".
    const QString side =
        QStringLiteral("#%1 %2").arg(m_doc->Side() + 1).arg(QString::fromStdString(m_doc->Report().ReportName()));
    m_panel = new SourcePanel(shell, m_doc->Report(), side, this);
    m_panel->SetDocumentTitle(m_doc->Title());
    m_model->SetOptions(shell.display.RecordOptions());
    // The list covers only this document's rows: RowCount() rows counted from FirstReportRow() in
    // the report.
    m_model->SetRows({m_doc->FirstReportRow(), m_doc->RowCount(), false});
    m_list->setObjectName(QStringLiteral("TracerRecordList"));
    m_list->SetModel(m_model.get());
    m_list->SetPlaceholderText(tr("The measurement has no records to show."));
    SetFrame(m_panel, m_list);

    AddAction(kCmdStepPrevious, tr("Previous Step"), QKeySequence(Qt::SHIFT | Qt::Key_F10), icons::StepBack());
    AddAction(kCmdStepNext, tr("Next Step"), QKeySequence(Qt::Key_F10), icons::StepForward());
    // The tree action starts checked. RunCommand later sets its check from whether the panel's
    // tree is collapsed.
    QAction* tree = AddAction(kCmdToggleTree, tr("Function Tree"), QKeySequence(Qt::CTRL | Qt::Key_T), icons::FunctionTree());
    tree->setCheckable(true);
    tree->setChecked(true);
    Bar()->SetActions({Action(kCmdStepPrevious), Action(kCmdStepNext), nullptr, tree});

    // Adding the document to the link lets steps taken through the link move this document too.
    m_link.Add(m_doc.get());
    // The moved signal carries the document that moved, so the window ignores documents other than
    // its own.
    connect(&m_link, &TracerTimeLink::moved, this, [this](CAdvStepTracerDoc* moved) {
        if (moved == m_doc.get())
            ShowCurrent();
    });
    // A new link offset changes the time text in the bar, so the bar is rebuilt.
    connect(&m_link, &TracerTimeLink::offsetChanged, this, &AdvStepTracerWindow::UpdateBar);
    // While ShowCurrent selects the row itself, m_showing is set so that selection does not call
    // SetCurrent again. A negative row (no selection) is ignored.
    connect(m_list, &VirtualListView::currentRowChanged, this, [this](qint64 row) {
        if (m_showing || row < 0)
            return;
        m_doc->SetCurrent(row);
        ShowCurrent();
    });
    // The call is queued, so the current row is shown once the event loop runs after construction.
    // It is skipped when the document has no rows.
    if (m_doc->RowCount() > 0)
        QMetaObject::invokeMethod(this, &AdvStepTracerWindow::ShowCurrent, Qt::QueuedConnection);
    UpdateBar();
}

AdvStepTracerWindow::~AdvStepTracerWindow()
{
    // The document is taken out of the link before m_doc is destroyed with the window's members.
    m_link.Remove(m_doc.get());
    // The list is a child widget and would otherwise be deleted only after members such as m_model
    // are gone. Deleting it here stops the view using the model first.
    delete m_list;
    m_list = nullptr;
}

void AdvStepTracerWindow::RunCommand(int command)
{
    switch (command) {
    case kCmdStepNext:
    // Both step commands go through the link so that linked tracers follow; true steps forward.
    case kCmdStepPrevious: m_link.Step(*m_doc, command == kCmdStepNext); break;
    case kCmdToggleTree:
        m_panel->ToggleTree();
        // After the toggle, the check mark follows the panel's actual tree state.
        Action(kCmdToggleTree)->setChecked(!m_panel->TreeCollapsed());
        break;
    default: break;
    }
}

void AdvStepTracerWindow::ShowCurrent()
{
    const qint64 row = m_doc->Current();
    // A negative current row means there is nothing to select or show.
    if (row < 0)
        return;
    // m_showing guards the list's currentRowChanged handler during this programmatic selection.
    m_showing = true;
    m_list->SelectRow(row);
    m_showing = false;
    // If the row has no step location, the panel stays as it was.
    if (const std::optional<StepLocation> step = m_doc->CurrentStep())
        m_panel->ShowStep(*step);
    UpdateBar();
}

void AdvStepTracerWindow::UpdateBar()
{
    // With 1234 rows and no link offset, an English locale reads "1,234 records". With an offset,
    // the time after the start is appended in the display's time unit.
    QString state = tr("%1 records").arg(QLocale().toString(m_doc->RowCount()));
    if (const std::optional<int64_t> offset = m_link.Offset())
        state += QStringLiteral("   ·   ") +
                 tr("%1 after the start").arg(QString::fromStdString(TimeText(*offset, m_shell.display.TimeUnit(), true)));
    const qint64 row = m_doc->Current();
    // The text counts from 1: current row 0 of 50 gives "record 1 of 50". With no current row the
    // text is empty.
    const QString rows = row >= 0 ? tr("record %1 of %2")
                                        .arg(QLocale().toString(row + 1))
                                        .arg(QLocale().toString(m_doc->RowCount()))
                                  : QString();
    Bar()->SetTexts(state, rows);
}

void AdvStepTracerWindow::ColumnsChanged() { m_model->SetColumns(m_shell.app.EnvSettings().ColorColumns()); }

// Options change how rows already in the model are drawn, so the viewport is repainted after they
// are applied.
void AdvStepTracerWindow::DisplayChanged()
{
    m_model->SetOptions(m_shell.display.RecordOptions());
    m_panel->ApplySettings();
    m_list->viewport()->update();
    UpdateBar();
}

// The menu holds the step actions, the base window's main parts and the tree toggle. It lives on
// the stack only while exec runs.
void AdvStepTracerWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(Action(kCmdStepPrevious));
    menu.addAction(Action(kCmdStepNext));
    menu.addSeparator();
    AddMainParts(menu);
    menu.addAction(Action(kCmdToggleTree));
    menu.exec(event->globalPos());
}

}  // namespace lumo::ui
