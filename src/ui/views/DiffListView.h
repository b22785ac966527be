#pragma once
// The difference list: the record lists of report #1 (left) and #2 (right)
// with the connecting strip between them and an overview scroll bar on the
// outer side of each. Scrolling one list scrolls the other along the
// difference blocks; columns and the horizontal position follow each other
// too. Choosing a row in a list is told to the owner, which moves the
// document and asks the lists to show the document's current rows.

#include <QWidget>

namespace lumo::ui {

class CDiffStepTracerDoc;
class DiffConnectStrip;
class DiffOverviewBar;
class RecordListModel;
class VirtualListView;

class DiffListView : public QWidget {
    Q_OBJECT
public:
    explicit DiffListView(QWidget* parent = nullptr);

    // The document's blocks and alignment, and the two lists' rows. The
    // rows of a block take its colour.
    void SetContent(const CDiffStepTracerDoc* doc, RecordListModel* left, RecordListModel* right);

    VirtualListView* List(int side) const { return m_lists[side & 1]; }
    DiffConnectStrip* Strip() const { return m_strip; }
    DiffOverviewBar* Bar(int side) const { return m_bars[side & 1]; }

    // Where the current rows go: just into sight, or a third down the lists
    // (a jump to a block).
    enum class Placement { InSight, Third };
    // Selects the document's current rows in both lists; the lead side's
    // list moves as little as it can and the other follows it.
    void ShowCurrent(int leadSide = 0, Placement placement = Placement::InSight);
    // Repaints rows, strip and bars (a display setting changed).
    void Repaint();

signals:
    // The user chose a row of a list (click or keys).
    void rowChosen(int side, qint64 row);
    // The user clicked a block's band in the strip.
    void differenceClicked(qint64 item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTopChanged(int side, qint64 top);
    void OnCurrentChanged(int side, qint64 row);
    void FollowColumns();
    void UpdateStrip();

    const CDiffStepTracerDoc* m_doc = nullptr;
    VirtualListView* m_lists[2];
    DiffOverviewBar* m_bars[2];
    QWidget* m_barHolders[2];
    DiffConnectStrip* m_strip;
    bool m_syncing = false;
};

}  // namespace lumo::ui
