/*
 * Builds a dock around a table view over ComparisonListModel, handling column widths, header-click
 * sorting, row activation, copying and a context menu. On a model reset the column widths are set
 * again only when the column count changed. A header click toggles the model's sort and copies it
 * into the header's indicator. A double-click, Return or Enter selects a row and emits
 * entryActivated with the model's entry index. The list, copy and next-difference actions belong
 * to the view with widget-only shortcuts. They open the context menu, followed by any actions and
 * time-unit menu passed to SetContextActions.
 */
#include "ui/windows/ComparisonListPane.h"

#include "app/ComparisonModes.h"
#include "platform/ResourceTexts.h"
#include "ui/bridge/Clipboard.h"
#include "ui/models/ComparisonListModel.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTableView>

namespace lumo::ui {

namespace {

// Resource text id of the pane title, read through ResText.
constexpr int kTextTitle = 29016;

// A table that draws its grid after the rows: a line at the right edge of
// each column down to the last row (or the bottom when the rows fill the
// page) and a line under each visible row.
class GridTableView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base paint runs first so that the lines are drawn over the cells.
        QTableView::paintEvent(event);
        QPainter painter(viewport());
        painter.setPen(QPen(QColor(128, 128, 128), 1));
        // With no model there are no rows, and nothing is drawn.
        const int rows = model() ? model()->rowCount() : 0;
        int bottom = 0;
        // The loop starts at the row at the top of the viewport. rowAt(0) is -1 when no row is
        // there, and that ends the loop at once.
        for (int row = rowAt(0); row >= 0 && row < rows; ++row) {
            // y is the row's last pixel line: a row at 20 with height 22 gets its line at 41.
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            // Stops once a row begins below the viewport.
            if (y - rowHeight(row) > viewport()->height())
                break;
            painter.drawLine(0, y, viewport()->width(), y);
            bottom = y;
        }
        // If the last row ends below the viewport, the rows fill the page and the column lines run
        // down to the bottom edge.
        if (rows > 0 && rowViewportPosition(rows - 1) + rowHeight(rows - 1) > viewport()->height())
            bottom = viewport()->height();
        // When no row line was drawn and the page is not full, no column lines are drawn either.
        if (bottom == 0)
            return;
        const QHeaderView* header = horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            // Like the row lines, each column line sits on the column's last pixel.
            const int x = columnViewportPosition(column) + columnWidth(column) - 1;
            painter.drawLine(x, 0, x, bottom);
        }
    }
};

// Any mode not listed gives an empty string. SetModeTitle never appends a name for kModeNone.
QString ModeName(int mode)
{
    switch (mode) {
    case kModeExecTime: return QObject::tr("Execution times");
    case kModePeriod: return QObject::tr("Periods");
    case kModeSequence: return QObject::tr("Call sequence (net times)");
    default: return {};
    }
}

}  // namespace

ComparisonListPane::ComparisonListPane(const ComparisonModes& modes, QWidget* parent)
    : QDockWidget(parent), m_model(new ComparisonListModel(modes, this)), m_view(new GridTableView(this))
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The built-in grid is off because GridTableView draws its own lines.
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->verticalHeader()->hide();
    // Row height is the font height plus 8 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The sort mark stays hidden until a sortable column is clicked.
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    setWidget(m_view);
    SetModeTitle(kModeNone);

    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &ComparisonListPane::ClickHeader);
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { ActivateRow(index.row()); });
    connect(m_view, &QTableView::customContextMenuRequested, this, &ComparisonListPane::ShowContextMenu);
    // Widths are set again after every model reset, but ResetColumnWidths acts only when the
    // column count changed.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ComparisonListPane::ResetColumnWidths);

    m_showAction = new QAction(tr("&List measurements"), this);
    m_showAction->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // WidgetShortcut: Return and Enter fire only while the table view, which holds the action, has
    // focus.
    m_showAction->setShortcutContext(Qt::WidgetShortcut);
    connect(m_showAction, &QAction::triggered, this, [this] { ActivateRow(m_view->currentIndex().row()); });
    m_copyAction = new QAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), tr("&Copy rows"), this);
    m_copyAction->setShortcut(QKeySequence::Copy);
    m_copyAction->setShortcutContext(Qt::WidgetShortcut);
    connect(m_copyAction, &QAction::triggered, this, &ComparisonListPane::CopySelection);
    m_nextDifferenceAction = new QAction(tr("Go to the &next differing function"), this);
    m_nextDifferenceAction->setShortcut(QKeySequence(Qt::Key_F3));
    m_nextDifferenceAction->setShortcutContext(Qt::WidgetShortcut);
    connect(m_nextDifferenceAction, &QAction::triggered, this, [this] {
        // The search runs forward from the row after the current one and wraps round. With no
        // current row (-1) it starts at row 0. For 5 rows with current row 3 it tries 4, 0, 1, 2
        // and then 3. If no row differs, nothing changes. With zero rows the loop never runs, so
        // no modulo by zero happens.
        const int rows = m_model->rowCount();
        for (int step = 1; step <= rows; ++step) {
            const int row = (std::max(m_view->currentIndex().row(), -1) + step) % rows;
            if (m_model->index(row, 0).data(ComparisonListModel::DiffersRole).toBool()) {
                m_view->selectRow(row);
                return;
            }
        }
    });
    // Adding the actions to the view makes their shortcuts live there, and the context menu shows
    // their keys.
    for (QAction* action : {m_showAction, m_copyAction, m_nextDifferenceAction}) {
        action->setShortcutVisibleInContextMenu(true);
        m_view->addAction(action);
    }
}

// The pane keeps these pointers and adds them to each context menu it opens.
void ComparisonListPane::SetContextActions(QList<QAction*> actions, QMenu* timeUnitMenu)
{
    m_contextActions = std::move(actions);
    m_timeUnitMenu = timeUnitMenu;
}

void ComparisonListPane::SetModeTitle(int mode)
{
    const QString title = QString::fromStdString(ResText(kTextTitle));
    // For kModePeriod the title is the resource text, an em dash and "Periods". kModeNone gives
    // the resource text alone.
    setWindowTitle(mode == kModeNone ? title : title + QStringLiteral(" — ") + ModeName(mode));
}

void ComparisonListPane::ResetColumnWidths()
{
    const int columns = m_model->columnCount();
    // With the same column count as before, widths the user has set are kept.
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (int column = 0; column < columns; ++column) {
        // Columns before kReport1Column get the text width, kReport1Column through kReport2Column
        // get the report width, and later columns get the figure width.
        int width = ComparisonListModel::kFigureColumnWidth;
        if (column < ComparisonListModel::kReport1Column)
            width = ComparisonListModel::kTextColumnWidth;
        else if (column <= ComparisonListModel::kReport2Column)
            width = ComparisonListModel::kReportColumnWidth;
        m_view->setColumnWidth(column, width);
    }
}

void ComparisonListPane::ClickHeader(int column)
{
    QHeaderView* header = m_view->horizontalHeader();
    if (ComparisonListModel::IsSortable(column)) {
        // A click on the column already sorted ascending sorts it descending. Any other click on a
        // sortable column sorts ascending.
        const bool ascendingNow = m_model->SortColumn() == column && m_model->SortOrder() == Qt::AscendingOrder;
        const Qt::SortOrder order = ascendingNow ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_model->sort(column, order);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, order);
        return;
    }
    // The report columns do not sort; the header keeps its mark.
    header->setSortIndicatorShown(m_model->SortColumn() >= 0);
    // Shows the mark for the model's current sort, or hides it when the model's sort column is
    // negative.
    header->setSortIndicator(m_model->SortColumn(), m_model->SortOrder());
}

void ComparisonListPane::ActivateRow(int row)
{
    const int entry = m_model->EntryOfRow(row);
    // A negative entry means the row has no entry: nothing is selected or emitted.
    if (entry < 0)
        return;
    m_view->selectRow(row);
    emit entryActivated(entry);
}

void ComparisonListPane::CopySelection()
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    QStringList lines;
    QStringList titles;
    for (int column = 0; column < m_model->columnCount(); ++column)
        titles << m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << titles.join(QLatin1Char('\t'));
    QList<int> ordered;
    for (const QModelIndex& index : rows)
        ordered << index.row();
    // Sorting the row numbers makes the copy follow table order, whatever order the rows were
    // selected in.
    std::sort(ordered.begin(), ordered.end());
    for (int row : ordered) {
        QStringList cells;
        for (int column = 0; column < m_model->columnCount(); ++column)
            cells << m_model->index(row, column).data().toString();
        lines << cells.join(QLatin1Char('\t'));
    }
    // The header line comes first, cells are joined with tabs and lines with CRLF. Two selected
    // rows give three lines.
    PutTextOnClipboard(lines.join(QStringLiteral("\r\n")));
}

void ComparisonListPane::ShowContextMenu(const QPoint& position)
{
    const QModelIndex index = m_view->indexAt(position);
    // "List measurements" is enabled only over a row, copying only with a selection, and the
    // next-difference action only when some row differs.
    m_showAction->setEnabled(index.isValid());
    m_copyAction->setEnabled(m_view->selectionModel()->hasSelection());
    m_nextDifferenceAction->setEnabled(m_model->FirstDifferingRow() >= 0);
    QMenu menu(this);
    menu.addAction(m_showAction);
    menu.addAction(m_nextDifferenceAction);
    menu.addAction(m_copyAction);
    // The separator is added only when extra items follow it.
    if (!m_contextActions.isEmpty() || m_timeUnitMenu)
        menu.addSeparator();
    for (QAction* action : m_contextActions)
        menu.addAction(action);
    if (m_timeUnitMenu)
        menu.addMenu(m_timeUnitMenu);
    // The request position is in viewport coordinates, so it is mapped from the viewport to
    // global.
    menu.exec(m_view->viewport()->mapToGlobal(position));
}

}  // namespace lumo::ui
