/*
 * Draws a vertical scroll bar for one side of a diff whose groove shows coloured marks for the
 * difference blocks and an outline around the current block, while its range and value stay tied
 * to another scroll bar. SetBlocks and SetCurrentItem supply the data and request a repaint, and
 * Follow links this bar both ways with a source bar. The marks are cached and keyed on the groove
 * height: SetBlocks and resizeEvent reset that key to -1, so the next paint rebuilds them through
 * OverviewMarks. When painting, the style draws only the arrow buttons; this class paints the
 * groove, marks, outline and handle itself.
 */
#include "ui/views/DiffOverviewBar.h"

#include "ui/views/DiffColors.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace lumo::ui {

DiffOverviewBar::DiffOverviewBar(int side, QWidget* parent) : QScrollBar(Qt::Vertical, parent), m_side(side)
{
    // Side 0 gets one object name and every other side value the second, so the two bars carry
    // distinct names.
    setObjectName(side == 0 ? QStringLiteral("OverviewBar1") : QStringLiteral("OverviewBar2"));
}

void DiffOverviewBar::SetBlocks(const std::vector<CDiffItem>* items, qint64 rowCount)
{
    // Only the pointer is kept; Marks and paintEvent read through it, so the vector must stay
    // alive until another SetBlocks call replaces it.
    m_items = items;
    m_rowCount = rowCount;
    // No groove height equals -1, so the next Marks call rebuilds the cache from the new blocks.
    m_marksHeight = -1;
    update();
}

void DiffOverviewBar::SetCurrentItem(qint64 item)
{
    // Setting the same block again does not trigger a repaint.
    if (item == m_current)
        return;
    m_current = item;
    update();
}

void DiffOverviewBar::Follow(QScrollBar* source)
{
    auto copy = [this, source] {
        // Blocking this bar's signals while copying keeps the value changes from setRange and
        // setValue from being pushed back into the source through the reverse connection below.
        const QSignalBlocker blocker(this);
        setRange(source->minimum(), source->maximum());
        setPageStep(source->pageStep());
        setSingleStep(source->singleStep());
        setValue(source->value());
    };
    connect(source, &QScrollBar::rangeChanged, this, copy);
    connect(source, &QScrollBar::valueChanged, this, copy);
    // Dragging this bar or clicking its arrows moves the source, whose valueChanged then runs the
    // copy again under the blocker.
    connect(this, &QScrollBar::valueChanged, source, &QScrollBar::setValue);
    // One copy now, so the bar matches the source before either one emits a signal.
    copy();
}

QSize DiffOverviewBar::sizeHint() const
{
    QSize size = QScrollBar::sizeHint();
    // The four extra pixels match the two-pixel inset on each side of the mark lane in paintEvent.
    size.setWidth(size.width() + 4);
    return size;
}

void DiffOverviewBar::resizeEvent(QResizeEvent* event)
{
    // The groove height follows the widget size, so the cached marks go stale here.
    m_marksHeight = -1;
    QScrollBar::resizeEvent(event);
}

QRect DiffOverviewBar::Track() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
}

const std::vector<OverviewMark>& DiffOverviewBar::Marks()
{
    // The cache key is the groove height alone; changes of side, blocks or row count reach it only
    // through SetBlocks, which resets the key.
    const int height = Track().height();
    if (height != m_marksHeight) {
        // With no blocks set, an empty list is cached and the groove shows no marks.
        m_marks = m_items ? OverviewMarks(*m_items, m_side, m_rowCount, height) : std::vector<OverviewMark>();
        m_marksHeight = height;
    }
    return m_marks;
}

void DiffOverviewBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The arrows as the style draws them; the track, marks and handle our own.
    option.subControls = QStyle::SC_ScrollBarAddLine | QStyle::SC_ScrollBarSubLine;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);

    const QRect track = Track();
    // The groove background is the base colour, slightly darkened.
    painter.fillRect(track, palette().color(QPalette::Base).darker(104));
    const QRect lane = track.adjusted(2, 0, -2, 0);
    for (const OverviewMark& mark : Marks())
        painter.fillRect(QRect(lane.left(), track.top() + mark.top, lane.width(), mark.bottom - mark.top),
                         diffcolors::Edge(mark.kind));
    // The outline is drawn only for an index inside the block vector, so the initial -1 draws
    // none.
    if (m_items && m_current >= 0 && m_current < qint64(m_items->size())) {
        // The current block's extent is computed directly rather than looked up in the cached
        // marks, using the same side, row count and groove height.
        const OverviewMark mark = OverviewMarkOf((*m_items)[size_t(m_current)], m_side, m_rowCount, track.height());
        painter.setPen(QPen(palette().color(QPalette::Text), 1));
        painter.setBrush(Qt::NoBrush);
        // The rectangle starts one pixel above the mark and spans the whole groove width, so it
        // frames the mark instead of covering it.
        painter.drawRect(QRect(track.left(), track.top() + mark.top - 1, track.width() - 1, mark.bottom - mark.top + 1));
    }

    const QRect handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // No handle is drawn when the range is empty, so a list that fits in its view leaves every
    // mark uncovered.
    if (handle.isValid() && maximum() > minimum()) {
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::Mid);
        // The handle is most opaque while pressed, less so when hovered and least at rest, but
        // always translucent so the marks show through.
        fill.setAlpha(isSliderDown() ? 150 : underMouse() ? 120 : 95);
        painter.setPen(QPen(palette().color(QPalette::Dark), 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(handle).adjusted(1.5, 0.5, -1.5, -0.5), 3, 3);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(track.topLeft(), track.bottomLeft());
}

}  // namespace lumo::ui
