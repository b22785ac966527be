#pragma once
// A list over a VirtualListModel of any size: 64-bit row numbers, only the
// visible rows are asked for and painted, the selection is kept as ranges,
// and the scroll bar maps its int range onto the rows when they are too many
// for it. Full-row selection, a header with resizable columns, keyboard
// navigation (arrows, Page Up/Down, Home/End, Shift to extend, Ctrl+A) and
// activation by double-click or Enter.

#include "ui/models/VirtualListModel.h"
#include "ui/views/RowSelection.h"

#include <QAbstractScrollArea>
#include <QPointer>

class QHeaderView;

namespace lumo::ui {

class VirtualListModel;

class VirtualListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Rows beyond this are mapped onto the scroll bar proportionally.
    static constexpr qint64 kScrollRange = qint64(1) << 30;

    explicit VirtualListView(QWidget* parent = nullptr);
    ~VirtualListView() override;

    void SetModel(VirtualListModel* model);
    VirtualListModel* Model() const { return m_model; }
    QHeaderView* Header() const { return m_header; }

    qint64 CurrentRow() const { return m_current; }
    // Makes the row current, selects only it and scrolls it into view.
    void SelectRow(qint64 row);
    const RowSelection& Selection() const { return m_selection; }
    void SelectAll();
    void ClearSelection();

    qint64 TopRow() const { return m_top; }
    // Scrolls so that the row is the top one (as far as the list allows).
    void ScrollToTop(qint64 row);
    // Scrolls as little as needed to show the row.
    void EnsureVisible(qint64 row);
    int RowHeight() const;
    int VisibleRowCount() const;
    // The row at a point of the viewport; -1 below the last row.
    qint64 RowAt(int y) const;

    // The header's sort mark; column -1 removes it.
    void SetSortIndicator(int column, Qt::SortOrder order);
    // Horizontal grid lines under each row and between columns.
    void SetGridShown(bool shown);
    // A line of text shown in the middle of an empty list.
    void SetPlaceholderText(const QString& text);
    // The width the columns want (at least the given minimum), a few rows high.
    QSize sizeHint() const override;
    void SetPreferredWidth(int width) { m_preferredWidth = width; }

signals:
    // The top row changed (a scroll by the user or by a call).
    void topRowChanged(qint64 top);
    void currentRowChanged(qint64 row);
    void selectionChanged();
    void activated(qint64 row);
    void headerClicked(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    class HeaderModel;

    void OnModelReset();
    void OnHeaderChanged();
    void UpdateGeometry();
    void UpdateScrollBars();
    void SyncScrollBarToTop();
    qint64 MaxTop() const;
    void MoveCurrent(qint64 row, Qt::KeyboardModifiers modifiers);
    void SetCurrent(qint64 row);
    void SetTop(qint64 top);
    void PaintRow(QPainter& painter, qint64 row, const QRect& rect);

    QPointer<VirtualListModel> m_model;
    QHeaderView* m_header;
    HeaderModel* m_headerModel;
    RowSelection m_selection;
    qint64 m_top = 0;
    qint64 m_current = -1;
    qint64 m_anchor = -1;
    bool m_syncingScrollBar = false;
    bool m_gridShown = true;
    QString m_placeholder;
    int m_preferredWidth = 0;
};

}  // namespace lumo::ui
