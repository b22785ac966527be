/*
 * Lays out bar, left list, strip, right list and bar, and keeps the two lists in step. The lists'
 * own vertical scroll bars are hidden. When one list's top row changes, the other is scrolled to
 * the aligned top from the document's alignment, and horizontal position and column widths are
 * copied across. The m_syncing flag, set by a Syncing guard, marks changes made in code, so the
 * changes they trigger are neither echoed back nor reported as the user's choice. UpdateStrip
 * refreshes the strip's view and the bars' margins after scrolls, resizes and current changes.
 */
#include "ui/views/DiffListView.h"

#include "ui/docs/CDiffStepTracerDoc.h"
#include "ui/models/RecordListModel.h"
#include "ui/views/DiffColors.h"
#include "ui/views/DiffConnectStrip.h"
#include "ui/views/DiffOverviewBar.h"
#include "ui/views/VirtualListView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace lumo::ui {

namespace {

// Runs a change of the lists that must not be taken for the user's.
class Syncing {
public:
    // The old value is restored rather than cleared, so a nested guard does not end an outer one
    // early.
    explicit Syncing(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~Syncing() { m_flag = m_was; }

private:
    bool& m_flag;
    bool m_was;
};

}  // namespace

DiffListView::DiffListView(QWidget* parent) : QWidget(parent), m_strip(new DiffConnectStrip(this))
{
    setObjectName(QStringLiteral("DiffList"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int side = 0; side < 2; ++side) {
        auto* list = new VirtualListView(this);
        list->setObjectName(side == 0 ? QStringLiteral("RecordList1") : QStringLiteral("RecordList2"));
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->SetPlaceholderText(tr("The report has no records."));
        // The viewports are watched for resizes, which change the rows in sight and so the strip.
        list->viewport()->installEventFilter(this);
        m_lists[side] = list;

        // The overview bar stands beside the rows, below the list's header.
        m_barHolders[side] = new QWidget(this);
        auto* holder = new QVBoxLayout(m_barHolders[side]);
        holder->setContentsMargins(0, 0, 0, 0);
        m_bars[side] = new DiffOverviewBar(side, m_barHolders[side]);
        holder->addWidget(m_bars[side]);
        // The overview bar follows the list's hidden vertical scroll bar.
        m_bars[side]->Follow(list->verticalScrollBar());

        connect(list, &VirtualListView::topRowChanged, this, [this, side](qint64 top) { OnTopChanged(side, top); });
        connect(list, &VirtualListView::currentRowChanged, this,
                [this, side](qint64 row) { OnCurrentChanged(side, row); });
    }
    layout->addWidget(m_barHolders[0]);
    layout->addWidget(m_lists[0], 1);
    layout->addWidget(m_strip);
    layout->addWidget(m_lists[1], 1);
    layout->addWidget(m_barHolders[1]);
    // The strip is watched so that wheel turns over it can be passed to the lists.
    m_strip->installEventFilter(this);
    connect(m_strip, &DiffConnectStrip::bandClicked, this, &DiffListView::differenceClicked);
    FollowColumns();
}

void DiffListView::FollowColumns()
{
    for (int side = 0; side < 2; ++side) {
        VirtualListView* list = m_lists[side];
        VirtualListView* other = m_lists[1 - side];
        // The guard stops the other list's matching change from coming back here.
        connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, other](int value) {
            if (m_syncing)
                return;
            Syncing syncing(m_syncing);
            other->horizontalScrollBar()->setValue(value);
        });
        connect(list->Header(), &QHeaderView::sectionResized, this, [this, other](int section, int, int size) {
            // Only sections the other header also has are resized, so lists with different column
            // counts do not overrun.
            if (m_syncing || section >= other->Header()->count())
                return;
            Syncing syncing(m_syncing);
            other->Header()->resizeSection(section, size);
        });
    }
}

void DiffListView::SetContent(const CDiffStepTracerDoc* doc, RecordListModel* left, RecordListModel* right)
{
    m_doc = doc;
    RecordListModel* models[2] = {left, right};
    for (int side = 0; side < 2; ++side) {
        // The tint reads doc at every paint, so the document must outlive the models' use of it.
        // Rows outside any block (item -1) keep the list's colours, and the current block is drawn
        // darker.
        models[side]->SetRowTint([doc, side](qint64 row) -> QColor {
            const DiffAlignment& alignment = doc->Alignment();
            const int64_t item = alignment.ItemAt(side, row);
            if (item < 0)
                return QColor();
            return diffcolors::Tint(alignment.Items()[size_t(item)].kind, item == doc->CurrentItem());
        });
        m_lists[side]->SetModel(models[side]);
        m_bars[side]->SetBlocks(&doc->Items(), doc->RowCount(side));
    }
    m_strip->SetBlocks(&doc->Items());
    // The strip and bars need the new counts and positions even before any scroll.
    UpdateStrip();
}

void DiffListView::ShowCurrent(int leadSide, Placement placement)
{
    if (m_doc == nullptr)
        return;
    {
        Syncing syncing(m_syncing);
        // Any leadSide is folded to 0 or 1.
        const int lead = leadSide & 1;
        const int follower = 1 - lead;
        VirtualListView* leader = m_lists[lead];
        const qint64 leadRow = m_doc->ShownRow(lead);
        if (leadRow >= 0) {
            // For example, with 30 rows visible and lead row 500, the top becomes 490, putting the
            // row a third of the way down.
            if (placement == Placement::Third)
                leader->ScrollToTop(leadRow - leader->VisibleRowCount() / 3);
            else
                leader->EnsureVisible(leadRow);
            // The follower aligns to the leader's actual top, which may differ from the one asked
            // for once scrolling is clamped.
            m_lists[follower]->ScrollToTop(m_doc->Alignment().AlignedTop(lead, leader->TopRow()));
        }
        // Rows are selected under the guard, so their currentRowChanged does not come back as
        // rowChosen. A side with no shown row (-1) loses its selection.
        for (int side : {lead, follower}) {
            const qint64 row = m_doc->ShownRow(side);
            if (row >= 0)
                m_lists[side]->SelectRow(row);
            else
                m_lists[side]->ClearSelection();
        }
    }
    const qint64 item = m_doc->CurrentItem();
    for (DiffOverviewBar* bar : m_bars)
        bar->SetCurrentItem(item);
    m_strip->SetCurrentItem(item);
    UpdateStrip();
    // A full repaint is needed because row tints depend on the document's current item.
    Repaint();
}

void DiffListView::Repaint()
{
    for (VirtualListView* list : m_lists) {
        list->viewport()->update();
        list->Header()->viewport()->update();
    }
    for (DiffOverviewBar* bar : m_bars)
        bar->update();
    m_strip->update();
}

void DiffListView::OnTopChanged(int side, qint64 top)
{
    // Only a scroll the user started moves the other list. That list's own topRowChanged arrives
    // with m_syncing set, so the two lists do not keep moving each other.
    if (!m_syncing && m_doc != nullptr) {
        Syncing syncing(m_syncing);
        m_lists[1 - side]->ScrollToTop(m_doc->Alignment().AlignedTop(side, top));
    }
    UpdateStrip();
}

void DiffListView::OnCurrentChanged(int side, qint64 row)
{
    // Changes made in code, and a cleared current row (negative), are not reported.
    if (!m_syncing && row >= 0)
        emit rowChosen(side, row);
}

void DiffListView::UpdateStrip()
{
    StripView view;
    // The left list's row height is used for both sides.
    view.rowHeight = m_lists[0]->RowHeight();
    for (int side = 0; side < 2; ++side) {
        view.top[side] = m_lists[side]->TopRow();
        view.height[side] = m_lists[side]->viewport()->height();
        view.count[side] = m_doc != nullptr ? m_doc->RowCount(side) : 0;
    }
    // The rows' top is given in the strip's coordinates: the left viewport's top minus the strip's
    // own y.
    const int rowsTop = m_lists[0]->viewport()->mapTo(this, QPoint(0, 0)).y() - m_strip->y();
    m_strip->SetView(view, rowsTop);
    // The bars stand beside the rows only.
    for (int side = 0; side < 2; ++side) {
        const int top = m_lists[side]->viewport()->mapTo(this, QPoint(0, 0)).y();
        // The bottom margin is the space below the viewport, for example a horizontal scroll bar;
        // it is clamped at zero.
        const int bottom = height() - (top + m_lists[side]->viewport()->height());
        const QMargins margins(0, top, 0, std::max(0, bottom));
        // Margins are set only when they change, so a scroll does not trigger a relayout.
        if (m_barHolders[side]->layout()->contentsMargins() != margins)
            m_barHolders[side]->layout()->setContentsMargins(margins);
    }
}

bool DiffListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && (watched == m_lists[0]->viewport() || watched == m_lists[1]->viewport()))
        UpdateStrip();
    if (watched == m_strip && event->type() == QEvent::Wheel) {
        // Turning the wheel over the strip scrolls the lists.
        QApplication::sendEvent(m_lists[0]->viewport(), event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace lumo::ui
