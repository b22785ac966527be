/*
 * Draws the application's icons in code. Each public function paints onto a transparent,
 * antialiased 32×32 pixmap through Draw and wraps it in a QIcon. The shared helpers are
 * FillTriangle and Arrow, along with a common ink and accent colour. The step and difference icons
 * come in down/up pairs from one painter with a direction flag. The coverage icon reuses the
 * source views' colours for lost and gained lines.
 */
#include "ui/windows/Icons.h"

#include "ui/views/DiffColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace lumo::ui::icons {

namespace {

constexpr int kSize = 32;
const QColor kInk(52, 73, 94);
const QColor kAccent(41, 128, 185);

// A new pixmap is painted on every call. Filling it with transparent first keeps the unpainted
// pixels see-through.
QIcon Draw(const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return QIcon(pixmap);
}

// fillPath fills the triangle without any outline, whatever pen is set.
void FillTriangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& colour)
{
    QPainterPath triangle;
    triangle.moveTo(a);
    triangle.lineTo(b);
    triangle.lineTo(c);
    triangle.closeSubpath();
    p.fillPath(triangle, colour);
}

// An arrow pointing up or down onto a line or block at its end.
void Arrow(QPainter& p, bool down, const QColor& colour)
{
    // The down arrow's shaft starts at y 7 and its tip is at y 27; the up arrow runs from 25 to 5.
    // The shaft ends 3 px inside the 7-px-tall, 12-px-wide head, so its round cap is covered.
    const int tip = down ? 27 : 5;
    const int tail = down ? 7 : 25;
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(16, tail, 16, tip + (down ? -3 : 3));
    FillTriangle(p, {16, qreal(tip)}, {10, qreal(tip + (down ? -7 : 7))}, {22, qreal(tip + (down ? -7 : 7))}, colour);
}

QIcon StepIcon(bool down)
{
    return Draw([down](QPainter& p) {
        p.setPen(QPen(kInk, 2));
        // The bar sits just beyond the arrow's tip, at y 29 for the down arrow (tip 27) and at y 3
        // for the up arrow (tip 5).
        const int y = down ? 29 : 3;
        p.drawLine(6, y, 26, y);
        Arrow(p, down, kAccent);
    });
}

QIcon DifferenceIcon(bool down)
{
    return Draw([down](QPainter& p) {
        p.setPen(QPen(QColor(82, 108, 206), 1));
        p.setBrush(QColor(225, 232, 252));
        p.drawRoundedRect(QRectF(4, down ? 22 : 2, 24, 8), 2, 2);
        // The shift pushes the arrow's tip into the block. Down: block 22 to 30, tip 27 - 4 = 23.
        // Up: block 2 to 10, tip 5 + 4 = 9.
        p.translate(0, down ? -4 : 4);
        Arrow(p, down, kInk);
    });
}

}  // namespace

QIcon StepForward() { return StepIcon(true); }
QIcon StepBack() { return StepIcon(false); }
QIcon NextDifference() { return DifferenceIcon(true); }
QIcon PreviousDifference() { return DifferenceIcon(false); }

QIcon NextCoverageChange()
{
    return Draw([](QPainter& p) {
        p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
        // A shaft and head pointing right end at x 16. The triangles to their right repeat the
        // source marks.
        p.drawLine(3, 16, 12, 16);
        FillTriangle(p, {16, 16}, {10, 11}, {10, 21}, kInk);
        // The source views' marks: lost points down, gained up.
        FillTriangle(p, {18, 4}, {30, 4}, {24, 14}, diffcolors::CoverageLost());
        FillTriangle(p, {18, 29}, {30, 29}, {24, 19}, diffcolors::CoverageGained());
    });
}

QIcon FunctionTree()
{
    return Draw([](QPainter& p) {
        p.setPen(QPen(kInk, 2));
        p.drawLine(9, 7, 9, 25);
        p.drawLine(9, 16, 17, 16);
        p.drawLine(9, 25, 17, 25);
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawRoundedRect(4, 3, 10, 8, 2, 2);
        p.drawRoundedRect(17, 12, 11, 8, 2, 2);
        p.drawRoundedRect(17, 21, 11, 8, 2, 2);
    });
}

QIcon Module()
{
    return Draw([](QPainter& p) {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(241, 196, 15));
        p.drawRoundedRect(QRectF(4, 9, 24, 18), 2, 2);
        p.setBrush(QColor(243, 156, 18));
        p.drawRoundedRect(QRectF(4, 5, 11, 6), 2, 2);
    });
}

QIcon SourceFile()
{
    return Draw([](QPainter& p) {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::white);
        QPainterPath page;
        page.moveTo(7, 3);
        page.lineTo(20, 3);
        page.lineTo(26, 9);
        page.lineTo(26, 29);
        page.lineTo(7, 29);
        page.closeSubpath();
        p.drawPath(page);
        p.setPen(QPen(kAccent, 1.5));
        // Four text lines are drawn, and the third one, at y 21, is shorter.
        for (int y : {13, 17, 21, 25})
            p.drawLine(10, y, y == 21 ? 18 : 23, y);
    });
}

QIcon Function()
{
    return Draw([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(142, 68, 173));
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
        QFont font = p.font();
        font.setPixelSize(22);
        font.setItalic(true);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(3, 2, 26, 26), Qt::AlignCenter, QStringLiteral("f"));
    });
}

QIcon ShowReports()
{
    return Draw([](QPainter& p) {
        p.setPen(QPen(kInk, 2));
        p.setBrush(Qt::white);
        p.drawRect(3, 5, 11, 22);
        p.drawRect(18, 5, 11, 22);
        p.setPen(QPen(kAccent, 2));
        for (int y : {10, 15, 20}) {
            p.drawLine(6, y, 11, y);
            p.drawLine(21, y, 26, y);
        }
        // The right page's middle line is drawn again in red over the blue one, marking a line
        // that differs between the pages.
        p.setPen(QPen(QColor(192, 57, 43), 2));
        p.drawLine(21, 15, 26, 15);
    });
}

QIcon ExecutionTimes()
{
    return Draw([](QPainter& p) {
        p.setPen(QPen(kInk, 2));
        p.setBrush(Qt::white);
        // The icon is a stopwatch: the face, the button on top, and two hands from the centre.
        p.drawEllipse(QPointF(16, 18), 11, 11);
        p.drawLine(13, 4, 19, 4);
        p.drawLine(16, 4, 16, 7);
        p.setPen(QPen(kAccent, 2.5));
        p.drawLine(QPointF(16, 18), QPointF(16, 11));
        p.drawLine(QPointF(16, 18), QPointF(21, 21));
    });
}

QIcon Periods()
{
    return Draw([](QPainter& p) {
        p.setPen(QPen(kInk, 2.5));
        p.drawLine(6, 6, 6, 26);
        p.drawLine(26, 6, 26, 26);
        p.setPen(QPen(kAccent, 2));
        p.drawLine(9, 16, 23, 16);
        FillTriangle(p, {9, 16}, {13, 12}, {13, 20}, kAccent);
        FillTriangle(p, {23, 16}, {19, 12}, {19, 20}, kAccent);
    });
}

QIcon CallSequence()
{
    return Draw([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRoundedRect(3, 5, 26, 5, 2, 2);
        p.setBrush(kAccent);
        p.drawRoundedRect(8, 13, 16, 5, 2, 2);
        p.setBrush(QColor(39, 174, 96));
        p.drawRoundedRect(12, 21, 8, 5, 2, 2);
    });
}

QIcon CompareSettings()
{
    return Draw([](QPainter& p) {
        p.setPen(QPen(kInk, 1.5));
        // Two stacked boxes in contrasting fills.
        p.setBrush(QColor(187, 255, 252));
        p.drawRect(4, 5, 24, 9);
        p.setBrush(QColor(251, 202, 191));
        p.drawRect(4, 18, 24, 9);
    });
}

}  // namespace lumo::ui::icons
