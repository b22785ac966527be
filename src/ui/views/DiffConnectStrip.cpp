/*
 * Draws the bands that StripBands works out for the blocks in sight, and turns clicks on them into
 * block requests. SetBlocks only stores the items and repaints; bands are recomputed in SetView,
 * so new blocks appear only after the next SetView. SetCurrentItem flags the bands in place
 * without recomputing them. Painting and hit-testing both rebuild each band's path from the
 * current width and rows top, so the two always agree.
 */
#include "ui/views/DiffConnectStrip.h"

#include "ui/views/DiffColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace lumo::ui {

namespace {

// The outline of a band: its left edge, an S-curve across, its right edge
// and the S-curve back.
QPainterPath BandPath(const StripBand& band, double width, double top)
{
    // Both control points sit 45% of the width in from their side, which makes the S-curve: at
    // width 56 they fall at x 25.2 and 30.8.
    const double bend = width * 0.45;
    // Band offsets are measured from the top of the rows, so the header height is added.
    QPainterPath path(QPointF(0, top + band.leftTop));
    path.cubicTo(QPointF(bend, top + band.leftTop), QPointF(width - bend, top + band.rightTop),
                 QPointF(width, top + band.rightTop));
    path.lineTo(QPointF(width, top + band.rightBottom));
    path.cubicTo(QPointF(width - bend, top + band.rightBottom), QPointF(bend, top + band.leftBottom),
                 QPointF(0, top + band.leftBottom));
    // Closing the path draws the straight left edge from the bottom back to the top.
    path.closeSubpath();
    return path;
}

}  // namespace

DiffConnectStrip::DiffConnectStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConnectStrip"));
    // The strip keeps a fixed width and grows with the lists' height.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setToolTip(tr("Blocks of records in which the reports differ: rose only in #1, green only in #2, blue "
                  "changed. Click a band to go to its block."));
}

void DiffConnectStrip::SetView(const StripView& view, int rowsTop)
{
    m_view = view;
    m_rowsTop = rowsTop;
    Recompute();
    update();
}

void DiffConnectStrip::SetCurrentItem(qint64 item)
{
    if (item == m_current)
        return;
    m_current = item;
    for (StripBand& band : m_bands)
        band.current = band.item == item;
    update();
}

void DiffConnectStrip::Recompute()
{
    // Passing m_current means freshly computed bands already carry the current flag. With no
    // blocks set there are no bands.
    m_bands = m_items ? StripBands(*m_items, m_view, m_current) : std::vector<StripBand>();
}

void DiffConnectStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, palette().color(QPalette::Base));

    // The part beside the headers looks like a header.
    QStyleOptionHeader header;
    header.initFrom(this);
    header.rect = QRect(0, 0, width(), m_rowsTop);
    header.position = QStyleOptionHeader::Middle;
    // The header-style part is drawn m_rowsTop high, so it lines up with the lists' headers.
    style()->drawControl(QStyle::CE_Header, &header, &painter, this);

    // Clipping keeps bands that start above the rows from painting over the header part.
    painter.setClipRect(QRect(0, m_rowsTop, width(), height() - m_rowsTop));
    painter.setRenderHint(QPainter::Antialiasing);
    const double top = m_rowsTop;
    for (int pass = 0; pass < 2; ++pass) {
        // The current band goes last, over its neighbours.
        for (const StripBand& band : m_bands) {
            if (band.current != (pass == 1))
                continue;
            const QPainterPath path = BandPath(band, width(), top);
            QColor fill = diffcolors::Tint(band.kind, band.current);
            // The current band's edge is drawn two pixels wide; every other band's edge is one
            // pixel.
            painter.setPen(QPen(diffcolors::Edge(band.kind), band.current ? 2.0 : 1.0));
            painter.setBrush(fill);
            painter.drawPath(path);
        }
    }
    // The side borders are drawn unclipped and without antialiasing, along the full height
    // including the header part.
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(208, 208, 208));
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.drawLine(area.topRight(), area.bottomRight());
}

void DiffConnectStrip::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    QPainterPathStroker stroker;
    stroker.setWidth(6);  // a band without rows on a side is still easy to hit
    // Bands later in the vector are tried first, and the first hit wins.
    for (auto band = m_bands.rbegin(); band != m_bands.rend(); ++band) {
        const QPainterPath path = BandPath(*band, width(), m_rowsTop);
        // A stroke 6 pixels wide adds 3 pixels on each side of the outline, so even a band of zero
        // height can be clicked.
        if (path.contains(at) || stroker.createStroke(path).contains(at)) {
            emit bandClicked(band->item);
            return;
        }
    }
    // A click that misses every band goes on to the base class.
    QWidget::mousePressEvent(event);
}

}  // namespace lumo::ui
