#pragma once
// The scroll bar of one record list of the difference list: an ordinary
// scroll bar whose track also shows where the list's difference blocks lie
// (the whole list at once), with the current block outlined. The marks are
// worked out once per size of the track, not per paint.

#include "ui/docs/DiffOverviewMarks.h"

#include <QScrollBar>
#include <vector>

namespace lumo::ui {

class DiffOverviewBar : public QScrollBar {
    Q_OBJECT
public:
    DiffOverviewBar(int side, QWidget* parent = nullptr);

    // The blocks (owned by the document) and the list's row count.
    void SetBlocks(const std::vector<CDiffItem>* items, qint64 rowCount);
    void SetCurrentItem(qint64 item);
    // Mirrors a list's own (hidden) scroll bar: range, page and value.
    void Follow(QScrollBar* source);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect Track() const;
    const std::vector<OverviewMark>& Marks();

    int m_side;
    const std::vector<CDiffItem>* m_items = nullptr;
    qint64 m_rowCount = 0;
    qint64 m_current = -1;
    std::vector<OverviewMark> m_marks;
    int m_marksHeight = -1;
};

}  // namespace lumo::ui
