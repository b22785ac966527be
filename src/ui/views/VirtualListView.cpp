/*
 * Shows a VirtualListModel as a list that asks the model only for the rows in sight and paints
 * them itself. Column titles and widths come from a QHeaderView fed by HeaderModel, which has no
 * rows, and the header's section positions decide where each cell is drawn. m_top, the first
 * visible row, is the state that scrolling, painting and RowAt share: SetTop clamps it, and the
 * vertical scroll bar is kept in step with it both ways, guarded by m_syncingScrollBar. Mouse and
 * key input go through MoveCurrent, which updates m_selection, m_anchor and m_current together and
 * then scrolls the current row into view.
 */
#include "ui/views/VirtualListView.h"

#include "ui/models/VirtualListModel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace lumo::ui {

// The header needs an item model; this one has the list's columns and no rows.
class VirtualListView::HeaderModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Resets the header model rather than signalling column changes, so the header reads both the
    // column count and the titles again.
    void SetSource(VirtualListModel* source)
    {
        beginResetModel();
        m_source = source;
        endResetModel();
    }
    // The guard avoids emitting a range of 0 to -1 when there are no columns.
    void TitlesChanged()
    {
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 0; }
    // The table is flat: a valid parent has no columns, and so does a header without a source.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return m_source && !parent.isValid() ? m_source->ColumnCount() : 0;
    }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (!m_source || orientation != Qt::Horizontal)
            return {};
        return m_source->HeaderData(section, role);
    }

private:
    // A QPointer reads as null once the model is destroyed, so the header then shows no columns
    // instead of calling into a deleted object.
    QPointer<VirtualListModel> m_source;
};

namespace {
constexpr int kRowPadding = 6;
constexpr int kCellPadding = 6;
}  // namespace

VirtualListView::VirtualListView(QWidget* parent)
    : QAbstractScrollArea(parent), m_header(new QHeaderView(Qt::Horizontal, this)), m_headerModel(new HeaderModel(this))
{
    m_header->setModel(m_headerModel);
    m_header->setSectionsClickable(true);
    m_header->setSectionsMovable(false);
    m_header->setHighlightSections(false);
    m_header->setStretchLastSection(true);
    m_header->setSortIndicatorShown(false);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_header, &QHeaderView::sectionClicked, this, &VirtualListView::headerClicked);
    // The content width is the header's length, so a section resize needs both a repaint and a new
    // horizontal range.
    connect(m_header, &QHeaderView::sectionResized, viewport(), qOverload<>(&QWidget::update));
    connect(m_header, &QHeaderView::sectionResized, this, [this] { UpdateScrollBars(); });

    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // While the rows fit in kScrollRange, one scroll-bar unit is one row.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);
    UpdateGeometry();
}

VirtualListView::~VirtualListView() = default;

void VirtualListView::SetModel(VirtualListModel* model)
{
    // Drops every connection from the previous model, so its signals no longer reach this view.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_headerModel->SetSource(model);
    if (model) {
        connect(model, &VirtualListModel::reset, this, &VirtualListView::OnModelReset);
        connect(model, &VirtualListModel::rowsChanged, viewport(), qOverload<>(&QWidget::update));
        connect(model, &VirtualListModel::headerChanged, this, &VirtualListView::OnHeaderChanged);
    }
    // Headers go first so the columns and widths are in place before the reset clamps the top and
    // repaints.
    OnHeaderChanged();
    OnModelReset();
}

void VirtualListView::OnHeaderChanged()
{
    const int columns = m_model ? m_model->ColumnCount() : 0;
    // The header is reset and given default widths only when the column count changes; a change to
    // titles alone keeps the widths the user set.
    if (m_header->count() != columns) {
        m_headerModel->SetSource(m_model);
        for (int column = 0; column < columns; ++column)
            m_header->resizeSection(column, m_model->DefaultColumnWidth(column));
    }
    m_headerModel->TitlesChanged();
    m_header->viewport()->update();
}

void VirtualListView::OnModelReset()
{
    // New rows: nothing of the old selection means anything now.
    m_selection.Clear();
    m_current = -1;
    m_anchor = -1;
    // Clamps the old top to the new row count: top 500 with 100 rows now and 20 visible becomes
    // 80.
    SetTop(m_top);
    UpdateScrollBars();
    viewport()->update();
    emit selectionChanged();
    emit currentRowChanged(m_current);
}

int VirtualListView::RowHeight() const { return fontMetrics().height() + kRowPadding; }

// At least 1, so a viewport shorter than a row still pages and scrolls by one row.
int VirtualListView::VisibleRowCount() const { return std::max(1, viewport()->height() / RowHeight()); }

// The highest top row that still fills the view: 1000 rows with 25 visible gives 975, and fewer
// rows than fit gives 0.
qint64 VirtualListView::MaxTop() const
{
    const qint64 rows = m_model ? m_model->RowCount() : 0;
    return std::max<qint64>(0, rows - VisibleRowCount());
}

void VirtualListView::UpdateGeometry()
{
    const int headerHeight = m_header->sizeHint().height();
    // The margin reserves the header's height above the viewport, and the header is placed in that
    // gap at the viewport's width so its sections line up with the cells.
    setViewportMargins(0, headerHeight, 0, 0);
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
    UpdateScrollBars();
}

void VirtualListView::UpdateScrollBars()
{
    const qint64 maxTop = MaxTop();
    // A resize changes MaxTop, so the top is clamped before the bar is rebuilt from it.
    SetTop(m_top);
    QScrollBar* bar = verticalScrollBar();
    // Changing the range can move the bar's value; the flag keeps scrollContentsBy from turning
    // that move back into a new top.
    m_syncingScrollBar = true;
    if (maxTop <= kScrollRange) {
        bar->setRange(0, int(maxTop));
        bar->setPageStep(VisibleRowCount());
    } else {
        bar->setRange(0, int(kScrollRange));
        // The page step is scaled like the rows: maxTop 2^32 with 40 visible rows gives 40 * 2^30
        // / 2^32 = 10 units, and never less than 1.
        bar->setPageStep(int(std::max<qint64>(1, qint64(VisibleRowCount()) * kScrollRange / maxTop)));
    }
    m_syncingScrollBar = false;
    SyncScrollBarToTop();

    // With columns 900 px wide and a 600 px viewport, the bar scrolls over 0..300.
    const int contentWidth = m_header->length();
    QScrollBar* hbar = horizontalScrollBar();
    hbar->setRange(0, std::max(0, contentWidth - viewport()->width()));
    hbar->setPageStep(viewport()->width());
}

void VirtualListView::SyncScrollBarToTop()
{
    const qint64 maxTop = MaxTop();
    // Above kScrollRange the value is m_top scaled onto the bar and rounded, with top = maxTop / 2
    // giving 2^29. The long double arithmetic is used because top times 2^30 can exceed qint64.
    const int value = maxTop <= kScrollRange
                          ? int(m_top)
                          : int((long double)(m_top) * (long double)(kScrollRange) / (long double)(maxTop) + 0.5L);
    m_syncingScrollBar = true;
    verticalScrollBar()->setValue(value);
    m_syncingScrollBar = false;
}

void VirtualListView::scrollContentsBy(int dx, int)
{
    // The header's offset follows the horizontal bar; painting takes cell x positions from
    // sectionViewportPosition, which includes that offset.
    if (dx != 0)
        m_header->setOffset(horizontalScrollBar()->value());
    // Only a move made by the user maps the bar back to a row, using the inverse of
    // SyncScrollBarToTop's scaling. dy is not used because rows are always repainted from m_top.
    if (!m_syncingScrollBar) {
        const qint64 maxTop = MaxTop();
        const qint64 value = verticalScrollBar()->value();
        SetTop(maxTop <= kScrollRange
                   ? value
                   : qint64((long double)(value) * (long double)(maxTop) / (long double)(kScrollRange) + 0.5L));
    }
    viewport()->update();
}

void VirtualListView::SetTop(qint64 top)
{
    top = std::clamp<qint64>(top, 0, MaxTop());
    // topRowChanged is emitted only when the top really moves.
    if (top == m_top)
        return;
    m_top = top;
    emit topRowChanged(top);
}

void VirtualListView::ScrollToTop(qint64 row)
{
    SetTop(row);
    // The bar is then set from the clamped top, under the sync flag, so the rounding of the
    // mapping never changes the top.
    SyncScrollBarToTop();
    viewport()->update();
}

void VirtualListView::EnsureVisible(qint64 row)
{
    // A row above the view becomes the top; a row below becomes the last visible one: top 100 with
    // 20 visible and row 130 gives top 111.
    if (row < m_top)
        ScrollToTop(row);
    else if (row >= m_top + VisibleRowCount())
        ScrollToTop(row - VisibleRowCount() + 1);
}

qint64 VirtualListView::RowAt(int y) const
{
    if (!m_model || y < 0)
        return -1;
    // Integer division picks the row under y; a row past the model's count, such as a click below
    // the last row, gives -1.
    const qint64 row = m_top + y / RowHeight();
    return row < m_model->RowCount() ? row : -1;
}

void VirtualListView::SetSortIndicator(int column, Qt::SortOrder order)
{
    m_header->setSortIndicatorShown(column >= 0);
    m_header->setSortIndicator(column, order);
}

QSize VirtualListView::sizeHint() const
{
    const int columns = m_header->length() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return QSize(std::max(columns, m_preferredWidth), m_header->sizeHint().height() + RowHeight() * 12);
}

void VirtualListView::SetGridShown(bool shown)
{
    m_gridShown = shown;
    viewport()->update();
}

void VirtualListView::SetPlaceholderText(const QString& text)
{
    m_placeholder = text;
    viewport()->update();
}

void VirtualListView::SetCurrent(qint64 row)
{
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

void VirtualListView::SelectRow(qint64 row)
{
    // Rows out of range are ignored here, whereas MoveCurrent clamps them.
    if (m_model && row >= 0 && row < m_model->RowCount())
        MoveCurrent(row, Qt::NoModifier);
}

void VirtualListView::SelectAll()
{
    const qint64 rows = m_model ? m_model->RowCount() : 0;
    if (rows == 0)
        return;
    m_selection.SelectOnly(0, rows - 1);
    viewport()->update();
    emit selectionChanged();
}

void VirtualListView::ClearSelection()
{
    m_selection.Clear();
    viewport()->update();
    emit selectionChanged();
}

void VirtualListView::MoveCurrent(qint64 row, Qt::KeyboardModifiers modifiers)
{
    const qint64 rows = m_model ? m_model->RowCount() : 0;
    if (rows == 0)
        return;
    // Shift with an anchor replaces the selection by anchor..row and keeps the anchor, so
    // successive Shift moves extend from the same row. Ctrl toggles one row and plain moves select
    // only it; both move the anchor there.
    row = std::clamp<qint64>(row, 0, rows - 1);
    if ((modifiers & Qt::ShiftModifier) && m_anchor >= 0) {
        m_selection.SelectOnly(m_anchor, row);
    } else if (modifiers & Qt::ControlModifier) {
        m_selection.Toggle(row);
        m_anchor = row;
    } else {
        m_selection.SelectOnly(row, row);
        m_anchor = row;
    }
    SetCurrent(row);
    EnsureVisible(row);
    viewport()->update();
    emit selectionChanged();
}

void VirtualListView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const qint64 row = RowAt(int(event->position().y()));
    // A left click below the rows clears the selection; other buttons leave it.
    if (row < 0) {
        if (event->button() == Qt::LeftButton)
            ClearSelection();
        return;
    }
    // A right click on a selected row keeps the selection for the context menu.
    if (event->button() == Qt::RightButton && m_selection.Contains(row)) {
        SetCurrent(row);
        viewport()->update();
        return;
    }
    MoveCurrent(row, event->modifiers());
}

void VirtualListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_anchor < 0 || !m_model)
        return;
    const int y = int(event->position().y());
    // Dragging above the view aims at the row before the top, and the scroll in MoveCurrent then
    // brings up one row per move event, stopping at row 0. Dragging below the last row selects to
    // the last row, and an empty list is left to MoveCurrent's check.
    qint64 row = y < 0 ? m_top - 1 : RowAt(y);
    if (row < 0)
        row = y < 0 ? 0 : m_model->RowCount() - 1;
    MoveCurrent(row, Qt::ShiftModifier);
}

void VirtualListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const qint64 row = RowAt(int(event->position().y()));
    if (row >= 0 && event->button() == Qt::LeftButton)
        emit activated(row);
}

void VirtualListView::keyPressEvent(QKeyEvent* event)
{
    const qint64 rows = m_model ? m_model->RowCount() : 0;
    // A page is one row less than the view, so one row stays in sight after Page Up or Down.
    const qint64 page = std::max(1, VisibleRowCount() - 1);
    // With no current row, moves start from the top row, and Up or Down first makes that row
    // current without stepping.
    const qint64 current = m_current < 0 ? m_top : m_current;
    // Only Shift is passed on, so Ctrl with a movement key moves like the plain key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & Qt::ShiftModifier;
    // Alt with a movement key is a command's shortcut (a disabled one reaches
    // the list): it never moves the current row.
    if (event->modifiers() & Qt::AltModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up: MoveCurrent(m_current < 0 ? current : current - 1, modifiers); return;
    case Qt::Key_Down: MoveCurrent(m_current < 0 ? current : current + 1, modifiers); return;
    case Qt::Key_PageUp: MoveCurrent(current - page, modifiers); return;
    case Qt::Key_PageDown: MoveCurrent(current + page, modifiers); return;
    case Qt::Key_Home: MoveCurrent(0, modifiers); return;
    // In an empty list this asks for row -1, which MoveCurrent ignores because there are no rows.
    case Qt::Key_End: MoveCurrent(rows - 1, modifiers); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current >= 0)
            emit activated(m_current);
        return;
    default: break;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void VirtualListView::changeEvent(QEvent* event)
{
    // Both events change the header's height and the row height.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateGeometry();
    QAbstractScrollArea::changeEvent(event);
}

void VirtualListView::resizeEvent(QResizeEvent* event)
{
    // The base class runs first so the viewport's geometry is current before the header is placed
    // against it.
    QAbstractScrollArea::resizeEvent(event);
    UpdateGeometry();
}

void VirtualListView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette& colours = palette();
    const qint64 rows = m_model ? m_model->RowCount() : 0;
    if (rows == 0) {
        if (!m_placeholder.isEmpty()) {
            painter.setPen(colours.color(QPalette::Disabled, QPalette::Text));
            painter.drawText(viewport()->rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                             m_placeholder);
        }
        return;
    }
    const int height = RowHeight();
    // The extra row covers a partly visible row at the bottom: a viewport of 100 px with rows of
    // 22 px paints top..top+5, limited to the last row.
    const qint64 last = std::min(rows - 1, m_top + viewport()->height() / height + 1);
    for (qint64 row = m_top; row <= last; ++row)
        PaintRow(painter, row, QRect(0, int(row - m_top) * height, viewport()->width(), height));
    if (m_gridShown) {
        painter.setPen(colours.color(QPalette::Midlight));
        // Column lines stop at the bottom of the last painted row, or at the viewport's edge.
        const int bottom = std::min(viewport()->height(), int(last - m_top + 1) * height);
        for (int visual = 0; visual < m_header->count(); ++visual) {
            const int x = m_header->sectionViewportPosition(m_header->logicalIndex(visual)) +
                          m_header->sectionSize(m_header->logicalIndex(visual)) - 1;
            painter.drawLine(x, 0, x, bottom - 1);
        }
    }
}

void VirtualListView::PaintRow(QPainter& painter, qint64 row, const QRect& rect)
{
    const QPalette& colours = palette();
    const bool selected = m_selection.Contains(row);
    // The inactive colours are used only when the view has no focus and its window is not active.
    const bool active = hasFocus() || isActiveWindow();
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    const QVariant background = m_model->RowBackground(row);
    // Selection wins over the model's row background, which wins over the striping of odd rows.
    if (selected)
        painter.fillRect(rect, colours.color(group, QPalette::Highlight));
    else if (background.isValid())
        painter.fillRect(rect, background.value<QColor>());
    else if (row % 2 == 1)
        painter.fillRect(rect, colours.color(group, QPalette::AlternateBase));

    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        const int x = m_header->sectionViewportPosition(column);
        const int width = m_header->sectionSize(column);
        // Columns lying wholly left or right of the viewport are skipped.
        if (x + width < 0 || x > rect.width())
            continue;
        if (!selected) {
            const QVariant own = m_model->Data(row, column, Qt::BackgroundRole);
            // A cell's own background is drawn only where it differs from the row's, and never on
            // a selected row, so the highlight stays whole.
            if (own.isValid() && own != background)
                painter.fillRect(QRect(x, rect.top(), width, rect.height()), own.value<QColor>());
        }
        const QRect cell(x + kCellPadding, rect.top(), width - 2 * kCellPadding, rect.height());
        const QString text = m_model->Data(row, column, Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const QVariant foreground = m_model->Data(row, column, Qt::ForegroundRole);
        painter.setPen(selected                ? colours.color(group, QPalette::HighlightedText)
                       : foreground.isValid() ? foreground.value<QColor>()
                                              : colours.color(group, QPalette::Text));
        const QVariant alignment = m_model->Data(row, column, Qt::TextAlignmentRole);
        const int flags = alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
        // Text is elided at the right to fit the cell, which is inset by kCellPadding on both
        // sides.
        painter.drawText(cell, flags, painter.fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
    }
    if (m_gridShown) {
        painter.setPen(colours.color(QPalette::Midlight));
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    }
    // The dotted frame of the current row shows only with focus, in a colour that contrasts with
    // the highlight when the row is selected.
    if (row == m_current && hasFocus()) {
        QPen pen(selected ? colours.color(group, QPalette::HighlightedText) : colours.color(group, QPalette::Highlight));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

}  // namespace lumo::ui
