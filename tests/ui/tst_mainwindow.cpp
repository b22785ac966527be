// The main window on the demo workspace: commands and their enable rules,
// a double-clicked function filling both panes, and the panes' sort,
// smallest and largest value and copy onto the clipboard.

#include "UiTestSupport.h"

#include "app/MeasurementPane.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "ui/models/ComparisonListModel.h"
#include "ui/models/MeasurementModel.h"
#include "ui/views/VirtualListView.h"
#include "ui/windows/ComparisonListPane.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MeasurementPaneDock.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QtTest>

using namespace lumo;
using namespace lumo::ui;

namespace {

// Reads the raw value of column 1 for each row in the model's current order, so after a sort it
// returns the values as shown.
std::vector<qint64> Values(MeasurementModel& model)
{
    std::vector<qint64> values;
    for (qint64 row = 0; row < model.RowCount(); ++row)
        values.push_back(model.Data(row, 1, MeasurementModel::ValueRole).toLongLong());
    return values;
}

// The pane of report #1 after double-clicking the function with the most measurements.
MeasurementPaneDock& BusiestPane(MainWindow& window)
{
    // Picks the row with the largest count in column 2; the strict comparison keeps the earliest
    // row on a tie, and activating it fills the panes before pane 1 is returned.
    ComparisonListModel& list = window.ListPane()->Model();
    int best = 0;
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.index(row, 2).data(ComparisonListModel::CountRole).toLongLong() >
            list.index(best, 2).data(ComparisonListModel::CountRole).toLongLong())
            best = row;
    window.ListPane()->ActivateRow(best);
    return *window.PaneDock(ComparisonModes::kExecPane1);
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startsOnTheDifferenceTracerWithCommandsEnabledByState()
    {
        ui::test::DemoShell demo;
        const std::unique_ptr<MainWindow> shown = demo.StartWindow();
        QVERIFY(shown);
        MainWindow& window = *shown;
        // The demo opens on one MDI window, the difference tracer titled by both runs and their
        // comments.
        window.RunCommand(MainWindow::kCmdShowReports);
        QCOMPARE(window.MdiArea()->subWindowList().size(), 1);
        QCOMPARE(window.MdiArea()->subWindowList().first()->windowTitle(),
                 QStringLiteral("ReportDiff: run1[reference run] -- run2[filter change]"));
        // List and pane toggles stay disabled while no mode shows them.
        QVERIFY(!window.Action(MainWindow::kCmdToggleList)->isEnabled());
        QVERIFY(!window.Action(MainWindow::kCmdTogglePane1)->isEnabled());
        QVERIFY(!window.Action(MainWindow::kCmdFilterReport1)->isEnabled());  // no filter dialog yet

        window.Action(MainWindow::kCmdModeExecTime)->trigger();
        QVERIFY(window.Action(MainWindow::kCmdModeExecTime)->isChecked());
        // Switching to execution-time mode closes the tracer window and shows the list pane
        // instead.
        QVERIFY(window.MdiArea()->subWindowList().isEmpty());
        QVERIFY(window.ListPane()->isVisible());
        QVERIFY(window.Action(MainWindow::kCmdToggleList)->isEnabled());

        // A double-click on a differing row fills and shows both execution-time panes.
        QTableView& table = window.ListPane()->View();
        const int row = window.ListPane()->Model().FirstDifferingRow();
        QVERIFY(row >= 0);
        // Waits for the table to be laid out so visualRect gives viewport coordinates; a cell
        // outside the viewport would make the clicks below miss.
        QTRY_VERIFY(table.viewport()->isVisible() && table.viewport()->height() > 100);
        const QRect cell = table.visualRect(table.model()->index(row, 1));
        QVERIFY(table.viewport()->rect().contains(cell.center()));
        QSignalSpy activated(window.ListPane(), &ComparisonListPane::entryActivated);
        // A single click comes first as real input would; only the double-click may emit
        // entryActivated, hence exactly one signal.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(activated.count(), 1);
        // Side 0 is report #1 and side 1 report #2; the period panes stay hidden because only
        // execution time was activated.
        for (int side = 0; side < 2; ++side) {
            MeasurementPaneDock* exec = window.PaneDock(ComparisonModes::PaneOf(MeasurementPane::Kind::ExecTime, side));
            QVERIFY(exec->isVisible());
            QVERIFY(exec->Model().RowCount() > 0);
            QVERIFY(exec->windowTitle().startsWith(side == 0 ? "#1. " : "#2. "));
            QVERIFY(!window.PaneDock(ComparisonModes::PaneOf(MeasurementPane::Kind::Period, side))->isVisible());
        }
        // The toggle's check follows pane 1 being shown, and triggering it hides the pane.
        QVERIFY(window.Action(MainWindow::kCmdTogglePane1)->isChecked());
        window.Action(MainWindow::kCmdTogglePane1)->trigger();
        QVERIFY(!window.PaneDock(ComparisonModes::kExecPane1)->isVisible());

        // Time units: one command retitles every pane.
        window.Action(MainWindow::kCmdTimeUnitUs)->trigger();
        // Period pane 2 was never shown, yet its value header takes the new unit.
        QVERIFY(window.PaneDock(ComparisonModes::kPeriodPane2)->Model().HeaderData(1, Qt::DisplayRole).toString().endsWith("(us)"));
        QVERIFY(window.Action(MainWindow::kCmdTimeUnitUs)->isChecked());
    }

    void paneSortsSelectsExtremesAndCopies()
    {
        ui::test::DemoShell demo;
        const std::unique_ptr<MainWindow> shown = demo.StartWindow();
        QVERIFY(shown);
        MainWindow& window = *shown;
        window.RunCommand(MainWindow::kCmdModeExecTime);
        MeasurementPaneDock& pane = BusiestPane(window);
        MeasurementModel& model = pane.Model();
        QVERIFY(model.RowCount() > 3);
        // Taken before any header click, as the unsorted reference for both sort checks.
        const std::vector<qint64> recordOrder = Values(model);

        // A click on the value column's header sorts by value; a second reverses.
        QHeaderView* header = pane.View().Header();
        // Ten pixels into the value column's header section, at half its height.
        const QPoint valueTitle(header->sectionViewportPosition(1) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, valueTitle);
        std::vector<qint64> sorted = recordOrder;
        // The expected ascending order; the model's values must match it element by element.
        std::stable_sort(sorted.begin(), sorted.end());
        QCOMPARE(Values(model), sorted);
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, valueTitle);
        // The second click on the same header yields exactly the reverse of the ascending values.
        QCOMPARE(Values(model), std::vector<qint64>(sorted.rbegin(), sorted.rend()));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

        // Smallest and largest: the first row of the extreme value.
        const auto values = Values(model);
        // max_element returns the first of equal largest values, so SelectExtreme must pick the
        // topmost row of the extreme in the current descending order and make it current.
        const qint64 largest = pane.SelectExtreme(true);
        QCOMPARE(largest, qint64(std::max_element(values.begin(), values.end()) - values.begin()));
        QCOMPARE(pane.View().CurrentRow(), largest);
        const qint64 smallest = pane.SelectExtreme(false);
        QCOMPARE(smallest, qint64(std::min_element(values.begin(), values.end()) - values.begin()));

        // Copy: with header by command, without by Ctrl+C; read back from the clipboard.
        pane.View().SelectRow(0);
        QTest::keyClick(&pane.View(), Qt::Key_Down, Qt::ShiftModifier);
        // Rows 0 and 1 are selected; the text joins columns with tabs and lines with CRLF, with no
        // line break after the last row.
        QCOMPARE(pane.CopySelection(true), 0);
        const QString title = model.HeaderData(0, Qt::DisplayRole).toString() + "\t" +
                              model.HeaderData(1, Qt::DisplayRole).toString();
        const QString row0 = model.Data(0, 0, Qt::DisplayRole).toString() + "\t" + model.Data(0, 1, Qt::DisplayRole).toString();
        const QString row1 = model.Data(1, 0, Qt::DisplayRole).toString() + "\t" + model.Data(1, 1, Qt::DisplayRole).toString();
        QCOMPARE(QGuiApplication::clipboard()->text(), title + "\r\n" + row0 + "\r\n" + row1);
        // Ctrl+C is sent to the view with focus set on it and copies without the header line.
        pane.View().setFocus();
        QTest::keyClick(&pane.View(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), row0 + "\r\n" + row1);

        // Nothing selected and no header: the clipboard keeps what it had.
        pane.View().ClearSelection();
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        // An empty selection still returns 0 but writes nothing, so the text set just before
        // survives.
        QCOMPARE(pane.CopySelection(false), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void closingDuringAJobCancelsItFirst()
    {
        ui::test::DemoShell demo;
        const std::unique_ptr<MainWindow> shown = demo.StartWindow();
        QVERIFY(shown);
        MainWindow& window = *shown;
        bool sawCancel = false;
        demo.Get().runner.Run([&](IProgress& progress) {
            // The close is queued on the GUI thread, so it runs only while Run keeps events
            // flowing during the job; the close must then cancel it.
            QMetaObject::invokeMethod(&window, [&window] { window.close(); }, Qt::QueuedConnection);
            // Polls for at most 500 × 10 ms = 5 s; Report returning false is the cancel.
            for (int i = 0; i < 500 && progress.Report(0); ++i)
                QThread::msleep(10);
            sawCancel = !progress.Report(0);
            return 0;
        });
        QVERIFY(sawCancel);
        // The window hides once the cancelled job has ended; QTRY waits for it.
        QTRY_VERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
