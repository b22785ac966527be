// The item models over core results, checked by QAbstractItemModelTester
// through resets and sorts, and what their roles and texts hold.

#include "UiTestSupport.h"

#include "app/ReportSelectionRules.h"
#include "app/MeasurementPane.h"
#include "platform/ResourceTexts.h"
#include "ui/models/CatalogueModel.h"
#include "ui/models/ComparisonListModel.h"
#include "ui/models/MeasurementModel.h"
#include "ui/windows/ComparisonListPane.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MeasurementPaneDock.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace lumo;
using namespace lumo::ui;

class TestModels : public QObject {
    Q_OBJECT
private slots:
    void comparisonListThroughModesAndSorts()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        // The window is built but not shown; its list model is tested directly.
        MainWindow window(demo.Get());
        ComparisonListModel& model = window.ListPane()->Model();
        // The tester checks every signal and index of the model against Qt's rules through the
        // resets and sorts below, failing the test on a breach.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 2);  // no captions before an analysis

        window.RunCommand(MainWindow::kCmdModeExecTime);
        QVERIFY(model.rowCount() > 0);
        // Running the mode fills the rows and widens the model to its full column count.
        QCOMPARE(model.columnCount(), int(ComparisonListModel::kColumnCount));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString::fromStdString(ResText(29008)));
        // The report column title joins report number, environment, run and its comment.
        QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("#1. controller / run1 [reference run]"));
        bool sawEqual = false;
        bool sawDiffering = false;
        for (int row = 0; row < model.rowCount(); ++row) {
            const bool differs = model.index(row, 0).data(ComparisonListModel::DiffersRole).toBool();
            const QVariant foreground = model.index(row, 1).data(Qt::ForegroundRole);
            // Only rows that agree carry a foreground, a grey of (96, 96, 96); differing rows
            // leave the role empty.
            QCOMPARE(foreground.isValid(), !differs);
            if (!differs)
                QCOMPARE(foreground.value<QColor>(), QColor(96, 96, 96));
            sawEqual |= !differs;
            sawDiffering |= differs;
        }
        // The demo must hold both kinds, or the loop would check only one branch.
        QVERIFY(sawEqual && sawDiffering);

        // The time unit changes the texts, not the raw values.
        const QModelIndex cell = model.index(0, ComparisonListModel::kReport1Column);
        const QString inNs = cell.data().toString();
        const qint64 average = cell.data(ComparisonListModel::AverageRole).toLongLong();
        // Changing the unit on the shared display settings updates this model without rerunning
        // the mode; the raw average read before must stay the same.
        demo.Get().display.SetTimeUnit(kTimeUnitUs);
        QVERIFY(cell.data().toString() != inNs);
        QVERIFY(cell.data().toString().contains(QStringLiteral("us")));
        QCOMPARE(cell.data(ComparisonListModel::AverageRole).toLongLong(), average);

        // Header clicks on the function column: ascending, then descending.
        window.ListPane()->ClickHeader(ComparisonListModel::kFunctionColumn);
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, 1).data().toString();
        QStringList sorted = names;
        // Compares the names as UTF-8 byte strings, the order the model's ascending sort must
        // match.
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toStdString() < b.toStdString(); });
        QCOMPARE(names, sorted);
        window.ListPane()->ClickHeader(ComparisonListModel::kFunctionColumn);
        // The second click reverses: the first row now holds the last name of the ascending order.
        QCOMPARE(model.index(0, 1).data().toString(), sorted.last());
        QCOMPARE(model.SortOrder(), Qt::DescendingOrder);
        window.ListPane()->ClickHeader(ComparisonListModel::kReport1Column);  // does nothing
        // The sort column stays on the function column after the report column's click.
        QCOMPARE(model.SortColumn(), int(ComparisonListModel::kFunctionColumn));

        window.RunCommand(MainWindow::kCmdModePeriod);
        window.RunCommand(MainWindow::kCmdShowReports);
        // Leaving for period mode and then showing the reports empties the list.
        QCOMPARE(model.rowCount(), 0);
    }

    void catalogueOfTheDemo()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        CatalogueModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The demo project has two runs, one row each.
        model.SetChoices(CatalogueChoices(demo.Get().app.Project().EnvironmentList(), 0));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0, CatalogueModel::kNameColumn).data().toString(), QStringLiteral("run1"));
        QCOMPARE(model.index(1, CatalogueModel::kCommentColumn).data().toString(), QStringLiteral("filter change"));
        // RowOfFolder maps a choice's report folder back to its row, here row 1.
        QCOMPARE(model.RowOfFolder(model.Choice(1).reportFolder), 1);
        model.Clear();
        QCOMPARE(model.rowCount(), 0);
    }

    void measurementsRetitleAndHoldBackWhileBusy()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        MainWindow window(demo.Get());
        window.RunCommand(MainWindow::kCmdModeExecTime);
        // Activating the first differing row fills execution-time pane 1.
        window.ListPane()->ActivateRow(window.ListPane()->Model().FirstDifferingRow());
        MeasurementModel& model = window.PaneDock(ComparisonModes::kExecPane1)->Model();
        QVERIFY(model.RowCount() > 0);
        QCOMPARE(model.HeaderData(1, Qt::DisplayRole).toString(), QString::fromStdString(ResText(29010)) + "(ns)");
        // Row 0 shows 1 in column 0, so the first column counts from one.
        QCOMPARE(model.Data(0, 0, Qt::DisplayRole).toString(), QStringLiteral("1"));
        QVERIFY(model.Data(0, 1, MeasurementModel::ValueRole).isValid());
        // Alignment may also carry vertical flags, so only the right-alignment bit is tested.
        QCOMPARE(model.Data(0, 1, Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

        QSignalSpy retitled(&model, &VirtualListModel::headerChanged);
        demo.Get().display.SetTimeUnit(kTimeUnitMs);
        // One unit change emits headerChanged exactly once on this model.
        QCOMPARE(retitled.count(), 1);
        QCOMPARE(model.HeaderData(1, Qt::DisplayRole).toString(), QString::fromStdString(ResText(29010)) + "(ms)");
        // Every pane follows the unit, shown or not.
        for (int pane = 0; pane < ComparisonModes::kPaneCount; ++pane)
            QCOMPARE(window.PaneDock(pane)->Model().TimeUnit(), int(kTimeUnitMs));

        model.SetBusy(true);
        // While busy, display data is withheld; clearing busy brings it back.
        QVERIFY(!model.Data(0, 0, Qt::DisplayRole).isValid());
        model.SetBusy(false);
        QVERIFY(model.Data(0, 0, Qt::DisplayRole).isValid());
    }
};

QTEST_MAIN(TestModels)
#include "tst_models.moc"
