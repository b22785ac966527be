// The 64-bit list view over a model of ten billion rows: only visible rows
// are asked for, the scroll bar reaches the last row, the keyboard moves and
// extends, selections stay ranges.

#include "ui/models/VirtualListModel.h"
#include "ui/views/RowSelection.h"
#include "ui/views/VirtualListView.h"

#include <QScrollBar>
#include <QtTest>

using namespace lumo::ui;

namespace {

// Reports ten billion rows and records, for display requests only, how many were made and the
// lowest and highest row asked.
class HugeModel : public VirtualListModel {
public:
    // Ten billion is beyond int, so every row index here stays 64-bit.
    static constexpr qint64 kRows = 10'000'000'000;
    int ColumnCount() const override { return 2; }
    qint64 RowCount() const override { return kRows; }
    QVariant Data(qint64 row, int column, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        ++asked;
        lowest = std::min(lowest, row);
        highest = std::max(highest, row);
        return column == 0 ? QString::number(row) : QStringLiteral("value");
    }
    QVariant HeaderData(int column, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Column %1").arg(column)) : QVariant();
    }
    int DefaultColumnWidth(int) const override { return 120; }
    // Sets lowest to kRows and highest to -1 so the first asked row replaces both; if nothing is
    // asked, these values and asked == 0 remain.
    void ResetCounts() const
    {
        asked = 0;
        lowest = kRows;
        highest = -1;
    }
    mutable qint64 asked = 0;
    mutable qint64 lowest = kRows;
    mutable qint64 highest = -1;
};

// A shown view of 400 x 300 pixels over the model.
class ShownView : public VirtualListView {
public:
    explicit ShownView(HugeModel& model)
    {
        resize(400, 300);
        SetModel(&model);
        show();
    }
};

}  // namespace

class TestListView : public QObject {
    Q_OBJECT
private slots:
    void paintsOnlyTheVisibleRowsAnywhere()
    {
        HugeModel model;
        ShownView view(model);
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        model.ResetCounts();
        view.viewport()->repaint();
        const qint64 visible = view.VisibleRowCount();
        QVERIFY(model.asked > 0);
        // At the top, no row past the visible count plus one partly shown row may be fetched.
        QVERIFY(model.highest <= visible + 1);

        // End goes to the very last row; the scroll bar sits at its end.
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.CurrentRow(), HugeModel::kRows - 1);
        QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
        model.ResetCounts();
        view.viewport()->repaint();
        // At the bottom the fetched rows must lie within the last visible rows, with two rows of
        // slack.
        QVERIFY(model.lowest >= HugeModel::kRows - visible - 2);
        QCOMPARE(model.highest, HugeModel::kRows - 1);

        // The scroll bar's middle is the middle of the rows.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
        const qint64 middle = HugeModel::kRows / 2;
        // Half the scroll bar maximum must land within kRows / 1000 = 10,000,000 rows of row
        // 5,000,000,000.
        QVERIFY(qAbs(view.TopRow() - middle) < HugeModel::kRows / 1000);
        // The scroll bar's int range cannot count ten billion rows, so its maximum stays within
        // kScrollRange.
        QVERIFY(view.verticalScrollBar()->maximum() <= VirtualListView::kScrollRange);
    }

    void keyboardAndMouseSelectRanges()
    {
        HugeModel model;
        ShownView view(model);
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const int rowHeight = view.RowHeight();
        // The view is at its top, so y = 2 * rowHeight + 2 falls two pixels into row 2; with a
        // 20-pixel row that is y = 42.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, rowHeight * 2 + 2));
        QCOMPARE(view.CurrentRow(), 2);
        // Shift+Down twice extends from row 2 to row 4, kept as the single inclusive range {2, 4}.
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(view.Selection().Ranges(), (std::vector<RowSelection::Range>{{2, 4}}));
        // Ctrl+click adds row 6 without clearing: three rows plus one make four.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(20, rowHeight * 6 + 2));
        QCOMPARE(view.Selection().Count(), 4);

        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(view.Selection().Ranges(), (std::vector<RowSelection::Range>{{0, HugeModel::kRows - 1}}));
        QCOMPARE(view.Selection().Count(), HugeModel::kRows);

        QSignalSpy activated(&view, &VirtualListView::activated);
        // A double-click one row height plus two pixels down hits the second visible row, whose
        // number arrives as a 64-bit value in the signal.
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, rowHeight + 2));
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.first().first().toLongLong(), view.TopRow() + 1);
    }

    void selectionRangesMergeAndSplit()
    {
        RowSelection selection;
        selection.Add(10, 20);
        selection.Add(22, 30);
        selection.Add(21, 21);
        // Adding the single row 21 bridges {10, 20} and {22, 30} into one range.
        QCOMPARE(selection.Ranges(), (std::vector<RowSelection::Range>{{10, 30}}));
        selection.Toggle(15);
        QCOMPARE(selection.Ranges(), (std::vector<RowSelection::Range>{{10, 14}, {16, 30}}));
        QVERIFY(!selection.Contains(15) && selection.Contains(16) && !selection.Contains(31));
        selection.Clamp(20);
        // Clamp(20) drops every row from 20 up, cutting {16, 30} to {16, 19}.
        QCOMPARE(selection.Ranges(), (std::vector<RowSelection::Range>{{10, 14}, {16, 19}}));
        // Rows(3) gives the first three selected rows in order.
        QCOMPARE(selection.Rows(3), (std::vector<quint64>{10, 11, 12}));
    }
};

QTEST_MAIN(TestListView)
#include "tst_listview.moc"
