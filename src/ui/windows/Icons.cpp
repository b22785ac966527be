#include "ui/windows/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace lumo::ui::icons {

namespace {

constexpr int kSize = 32;
const QColor kInk(52, 73, 94);
const QColor kAccent(41, 128, 185);

QIcon Draw(const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return QIcon(pixmap);
}

}  // namespace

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
        p.setPen(QPen(QColor(192, 57, 43), 2));
        p.drawLine(21, 15, 26, 15);
    });
}

QIcon ExecutionTimes()
{
    return Draw([](QPainter& p) {
        p.setPen(QPen(kInk, 2));
        p.setBrush(Qt::white);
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
        QPainterPath left;
        left.moveTo(9, 16);
        left.lineTo(13, 12);
        left.lineTo(13, 20);
        left.closeSubpath();
        QPainterPath right;
        right.moveTo(23, 16);
        right.lineTo(19, 12);
        right.lineTo(19, 20);
        right.closeSubpath();
        p.fillPath(left, kAccent);
        p.fillPath(right, kAccent);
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
        p.setBrush(QColor(187, 255, 252));
        p.drawRect(4, 5, 24, 9);
        p.setBrush(QColor(251, 202, 191));
        p.drawRect(4, 18, 24, 9);
    });
}

}  // namespace lumo::ui::icons
