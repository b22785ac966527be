/*
 * Shows one measurement pane as a dock: a model over the pane feeds a virtual list view, and four
 * actions on the view run the pane's sort, extreme search and copy. Sorting and searching always
 * run as jobs of the job runner, and so does a copy of many rows. The model is marked busy while
 * the pane's rows change, either around a sort here or between BeginChange and EndChange called
 * from outside. Afterwards the sort indicator and the title are read back from the pane. The
 * context menu finds its commands by the order in which the constructor adds them.
 */
#include "ui/windows/MeasurementPaneDock.h"

#include "app/MeasurementPane.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "ui/bridge/Clipboard.h"
#include "ui/bridge/DisplaySettings.h"
#include "ui/bridge/GuiNotifier.h"
#include "ui/bridge/JobRunner.h"
#include "ui/models/MeasurementModel.h"
#include "ui/views/VirtualListView.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <new>

namespace lumo::ui {

namespace {
constexpr int kTextOutOfMemory = 20295;
// Resource text numbers for the progress windows of the sort, search and copy jobs, and for the
// out-of-memory message.
constexpr int kTextSortTitle = 29404;
constexpr int kTextSortText = 29405;
constexpr int kTextSearchTitle = 29406;
constexpr int kTextSearchText = 29407;
constexpr int kTextCopyTitle = 29410;
constexpr int kTextCopyText = 29411;
// Copies of more rows than this are prepared behind a progress window.
constexpr qint64 kCopyInPlaceRows = 100000;
// Wide enough for the value column's title in every unit.
constexpr int kPreferredWidth = 270;

// Gives a job's progress window its title and text from the resource texts before the job does its
// work.
void Describe(IProgress& progress, int title, int text)
{
    progress.SetTitle(ResText(title));
    progress.SetText(ResText(text));
}

}  // namespace

MeasurementPaneDock::MeasurementPaneDock(MeasurementPane& pane, JobRunner& runner, GuiNotifier& notifier,
                                         DisplaySettings& display, QWidget* parent)
    : QDockWidget(parent), m_pane(pane), m_runner(runner), m_notifier(notifier), m_display(display),
      m_model(new MeasurementModel(pane, this)), m_view(new VirtualListView(this))
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The unit is set before the view gets the model, so the first paint already uses it; the
    // connection below keeps it in step afterwards.
    m_model->SetTimeUnit(display.TimeUnit());
    m_view->SetModel(m_model);
    m_view->Header()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_view->SetPlaceholderText(tr("Double-click a function in the comparison list to list its measurements."));
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->SetPreferredWidth(kPreferredWidth);
    m_view->setMinimumWidth(kPreferredWidth);
    setWidget(m_view);

    connect(m_view, &VirtualListView::headerClicked, this, [this](int column) { SortByColumn(column); });
    connect(m_view, &VirtualListView::activated, this, [this](qint64 row) { emit rowActivated(m_pane.Side(), row); });
    connect(m_view, &VirtualListView::customContextMenuRequested, this, &MeasurementPaneDock::ShowContextMenu);
    connect(&display, &DisplaySettings::timeUnitChanged, m_model, &MeasurementModel::SetTimeUnit);

    // The order of these four calls fixes the indexes that ShowContextMenu uses: 0 smallest, 1
    // largest, 2 copy with header, 3 copy.
    AddCommand(tr("Select the &smallest value"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
               [this] { SelectExtreme(false); });
    AddCommand(tr("Select the &largest value"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight),
               [this] { SelectExtreme(true); });
    AddCommand(tr("Copy with &header"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
               [this] { CopySelection(true); })
        ->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    AddCommand(tr("&Copy"), QKeySequence::Copy, [this] { CopySelection(false); });
    UpdateTitle();
}

QAction* MeasurementPaneDock::AddCommand(const QString& text, const QKeySequence& shortcut,
                                         const std::function<void()>& command)
{
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    // The actions belong to the view, so their keys fire only while the focus is in the list or
    // one of its children.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this, command);
    m_view->addAction(action);
    m_commands.push_back(action);
    return action;
}

void MeasurementPaneDock::UpdateTitle()
{
    // Any side other than 0 is titled as #2; for example, side 1 of a Periods pane with no caption
    // becomes "#2. Periods".
    const QString side = m_pane.Side() == 0 ? QStringLiteral("#1. ") : QStringLiteral("#2. ");
    const QString kind = m_pane.GetKind() == MeasurementPane::Kind::ExecTime ? tr("Execution times") : tr("Periods");
    setWindowTitle(m_pane.Caption().empty() ? side + kind : QString::fromStdString(m_pane.Caption()));
}

void MeasurementPaneDock::UpdateSortIndicator()
{
    const int column = m_pane.SortColumn();
    m_view->SetSortIndicator(column, m_pane.IsReverse() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void MeasurementPaneDock::BeginChange() { m_model->SetBusy(true); }

// The pane's rows, sort order or caption may have changed while the model was busy, so the model,
// indicator and title are all read again.
void MeasurementPaneDock::EndChange()
{
    m_model->SetBusy(false);
    m_model->Refresh();
    UpdateSortIndicator();
    UpdateTitle();
}

bool MeasurementPaneDock::SortByColumn(int column)
{
    // An out-of-range column or an empty pane starts no job; the indicator is still reset, so a
    // header click cannot leave a sort arrow the pane does not have.
    if (column < 0 || column >= MeasurementPane::kColumnCount || m_pane.Count() == 0) {
        UpdateSortIndicator();
        return false;
    }
    m_model->SetBusy(true);
    const int done = m_runner.Run([&](IProgress& progress) {
        Describe(progress, kTextSortTitle, kTextSortText);
        return m_pane.SortByColumn(column, &progress) ? 1 : 0;
    });
    m_model->SetBusy(false);
    // Whether or not the sort finished, the selection is dropped, the view goes back to the top
    // and listeners hear of the new row order, because row numbers now stand for other
    // measurements.
    m_view->ClearSelection();
    m_view->ScrollToTop(0);
    UpdateSortIndicator();
    emit m_model->rowsChanged();
    return done == 1;
}

qint64 MeasurementPaneDock::SelectExtreme(bool largest)
{
    qint64 row = -1;
    // The job's own result is ignored; the row found comes out through the captured reference and
    // stays -1 when the pane reports none, which leaves the selection alone.
    m_runner.Run([&](IProgress& progress) {
        Describe(progress, kTextSearchTitle, kTextSearchText);
        row = m_pane.ExtremeRow(largest, &progress);
        return 0;
    });
    if (row >= 0)
        m_view->SelectRow(row);
    return row;
}

int MeasurementPaneDock::CopySelection(bool withHeader)
{
    const RowSelection& selection = m_view->Selection();
    // A copy with header goes ahead even with nothing selected, so it can produce just the header
    // line.
    if (selection.IsEmpty() && !withHeader)
        return 0;
    const int unit = m_display.TimeUnit();
    std::optional<std::string> text;
    auto copy = [&] {
        const std::vector<quint64> rows = selection.Rows(selection.Count());
        text = m_pane.CopyText(std::vector<uint64_t>(rows.begin(), rows.end()), withHeader, unit);
    };
    try {
        // Up to and including 100000 rows are copied on the GUI thread; 100001 rows or more go
        // behind a progress window.
        if (selection.Count() <= kCopyInPlaceRows) {
            copy();
        } else {
            m_runner.Run([&](IProgress& progress) {
                Describe(progress, kTextCopyTitle, kTextCopyText);
                copy();
                return 0;
            });
        }
    } catch (const std::bad_alloc&) {
        m_notifier.Message(ResText(kTextOutOfMemory));
        return kTextOutOfMemory;
    }
    // When the pane gives back no text, nothing goes to the clipboard and the call counts as done.
    if (!text)
        return 0;
    const int failure = PutTextOnClipboard(QString::fromStdString(*text));
    if (failure != 0)
        m_notifier.Message(ResText(failure));
    return failure;
}

void MeasurementPaneDock::ShowContextMenu(const QPoint& position)
{
    const bool hasRows = m_model->RowCount() > 0;
    // Both searches need rows and plain copy needs a selection; copy with header stays enabled in
    // every case.
    m_commands[0]->setEnabled(hasRows);
    m_commands[1]->setEnabled(hasRows);
    m_commands[3]->setEnabled(!m_view->Selection().IsEmpty());
    QMenu menu(this);
    for (QAction* action : m_commands) {
        menu.addAction(action);
        // Separators follow the two search commands and the two copy commands, with the time unit
        // submenu (when one was set) below them.
        if (action == m_commands[1] || action == m_commands[3])
            menu.addSeparator();
    }
    if (m_timeUnitMenu)
        menu.addMenu(m_timeUnitMenu);
    menu.exec(m_view->viewport()->mapToGlobal(position));
}

}  // namespace lumo::ui
