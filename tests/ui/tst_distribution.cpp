// Which timing changes are real, as the GUI shows them on the demo workspace:
// the comparison list's figure columns and their roles, sorts and colours;
// the same figures as "mxlumo compare --stats"; the distribution pane of a
// double-clicked function; new significance settings judging again.

#include "UiTestSupport.h"

#include "analysis/SignificanceSettings.h"
#include "ui/models/ComparisonListModel.h"
#include "ui/views/HistogramView.h"
#include "ui/windows/ComparisonListPane.h"
#include "ui/windows/DistributionPaneDock.h"
#include "ui/windows/MainWindow.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace lumo;
using namespace lumo::ui;

namespace {

using Model = ComparisonListModel;

// Linear search over the function column by exact text; it returns -1 when no row shows that name,
// and each caller checks for that before using the row.
int RowOf(const Model& model, const QString& function)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, Model::kFunctionColumn).data().toString() == function)
            return row;
    return -1;
}

// Reads one cell through the model's data(). The default role gives the display text, while the
// figure roles give the raw values that the texts are made from.
QVariant Cell(const Model& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.index(row, column).data(role);
}

// The rows of "mxlumo compare --stats --format json" on the demo's two runs.
QJsonArray CommandLineRows(ui::test::DemoShell& demo)
{
    // The command-line tool is expected beside the test executable. It compares run1 with run2 in
    // exec mode, on the demo's own project file and environment.
    QProcess mxlumo;
    mxlumo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/mxlumo"),
                 {QStringLiteral("compare"), QString::fromStdString(demo.Demo().projectFile), QStringLiteral("--env"),
                  QString::fromStdString(demo.Demo().environmentName), QStringLiteral("--report1"),
                  QStringLiteral("run1"), QStringLiteral("--report2"), QStringLiteral("run2"), QStringLiteral("--mode"),
                  QStringLiteral("exec"), QStringLiteral("--stats"), QStringLiteral("--format"),
                  QStringLiteral("json")});
    // If the tool has not finished after 60 seconds, or exits non-zero, its error output is logged
    // and an empty array returned. The caller's row-count comparison then fails unless the list is
    // empty too.
    if (!mxlumo.waitForFinished(60000) || mxlumo.exitCode() != 0) {
        qWarning() << mxlumo.readAllStandardError();
        return {};
    }
    // Only the top-level "rows" array is read; output that is not a JSON object yields an empty
    // array.
    return QJsonDocument::fromJson(mxlumo.readAllStandardOutput()).object().value(QStringLiteral("rows")).toArray();
}

// Every side's p50 is labelled; labels stay between the strip names left of
// the plot and the widget's right edge, and the labels of a side never overlap.
void CheckPercentileLabels(const HistogramView& histogram, const QString& medianLabel)
{
    // A label may start at most 2 pixels left of where value 0 lands on the plot.
    const double plotLeft = histogram.ValueX(0);  // values below the first bin sit at its edge
    // Each side's last right edge starts far to the left, so the first label of each side always
    // passes the overlap check. The check expects a side's marks to come in left-to-right order.
    std::array<double, 2> labelsEnd{-1e9, -1e9};
    // Set for a side once one of its labels carries the wanted median text; both sides must be set
    // at the end.
    std::array<bool, 2> median{};
    for (const HistogramView::PercentileMark& mark : histogram.PercentileMarks()) {
        // Marks with an empty label rectangle have no drawn label and take no part in any check.
        if (mark.labelRect.isEmpty())
            continue;
        QVERIFY2(mark.labelRect.left() >= plotLeft - 2, qPrintable(mark.label));
        QVERIFY2(mark.labelRect.right() <= histogram.width(), qPrintable(mark.label));
        // mark.side indexes both arrays, so it must be 0 or 1.
        QVERIFY2(mark.labelRect.left() > labelsEnd[size_t(mark.side)], qPrintable(mark.label));
        labelsEnd[size_t(mark.side)] = mark.labelRect.right();
        median[size_t(mark.side)] = median[size_t(mark.side)] || mark.label == medianLabel;
    }
    QVERIFY(median[0] && median[1]);
}

}  // namespace

// Each test builds its own demo shell and window, so no settings, unit or sort state carries over
// from one test to the next.
class TestDistribution : public QObject {
    Q_OBJECT
private slots:
    void listFiguresSortAndColourTheRows()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        MainWindow window(demo.Get());
        Model& model = window.ListPane()->Model();
        // The tester watches the model through every change below and fails the test on any broken
        // model contract.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The list fills only once a mode is chosen; the figures checked below belong to the
        // execution-time mode.
        window.RunCommand(MainWindow::kCmdModeExecTime);
        QCOMPARE(model.columnCount(), int(Model::kColumnCount));
        QCOMPARE(model.headerData(Model::kHigh2Column, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("#2 p99"));
        const int sensor = RowOf(model, QStringLiteral("read_sensor"));
        QVERIFY(sensor >= 0);

        // Raw values in their roles, texts in the time unit.
        QCOMPARE(Cell(model, sensor, Model::kMedian1Column, Model::P50Role).toLongLong(), 90);
        QCOMPARE(Cell(model, sensor, Model::kMedian2Column, Model::P50Role).toLongLong(), 96);
        QCOMPARE(Cell(model, sensor, Model::kReport2Column, Model::P99Role).toLongLong(), 104);
        // The raw p50 of 90 shows as "900ns" and the raw p99 of 104 as "1,040ns". On this data one
        // raw unit therefore displays as ten nanoseconds, with a thousands separator.
        QCOMPARE(Cell(model, sensor, Model::kMedian1Column).toString(), QStringLiteral("900ns"));
        QCOMPARE(Cell(model, sensor, Model::kHigh2Column).toString(), QStringLiteral("1,040ns"));
        QCOMPARE(Cell(model, sensor, Model::kAdjustedPColumn).toString(), QStringLiteral("0.000715"));
        QCOMPARE(Cell(model, sensor, Model::kVerdictColumn).toString(), QStringLiteral("slower"));
        // The median shift role holds the raw difference of the two medians, 96 - 90 = 6. It is
        // read from column 0 because it does not depend on the column.
        QCOMPARE(Cell(model, sensor, 0, Model::MedianShiftRole).toLongLong(), 6);
        // Switching to microseconds changes only the text, 1,040ns becoming "1us", while the P99
        // role still gives 104. The unit is set back afterwards so that later texts compare in
        // nanoseconds.
        demo.Get().display.SetTimeUnit(kTimeUnitUs);
        QCOMPARE(Cell(model, sensor, Model::kHigh2Column).toString(), QStringLiteral("1us"));
        QCOMPARE(Cell(model, sensor, Model::kHigh2Column, Model::P99Role).toLongLong(), 104);
        demo.Get().display.SetTimeUnit(kTimeUnitNs);

        // Only the slower function is flagged; its verdict colours its row.
        for (int row = 0; row < model.rowCount(); ++row) {
            // read_sensor is the only row expected to be judged slower. Every other row must read
            // no change and have no background.
            const bool flagged = row == sensor;
            QCOMPARE(Cell(model, row, 0, Model::VerdictRole).toInt(),
                     int(flagged ? Verdict::kSlower : Verdict::kNoChange));
            QCOMPARE(Cell(model, row, Model::kFunctionColumn, Qt::BackgroundRole),
                     flagged ? QVariant(Model::SlowerRowColor()) : QVariant());
        }
        // The compare settings' own colour goes first; the verdict cell keeps its colour.
        CLumoCompareSettings& compare = demo.Get().app.CompareSettings();
        // With markLarge on and a limit of 1, read_sensor's row takes the compare settings'
        // colour. Reevaluate is needed for the list to take up the changed settings.
        compare.markLarge = true;
        compare.largeLimit = 1;
        window.Modes().Reevaluate();
        QCOMPARE(Cell(model, sensor, Model::kFunctionColumn, Qt::BackgroundRole).value<QColor>(),
                 QColor(251, 202, 191));
        // The verdict cell still shows the slower colour, so the settings' colour covers the row
        // but not the verdict column.
        QCOMPARE(Cell(model, sensor, Model::kVerdictColumn, Qt::BackgroundRole).value<QColor>(),
                 Model::SlowerRowColor());

        // Figure columns sort by value (changes first by verdict); the report columns do not sort.
        window.ListPane()->ClickHeader(Model::kVerdictColumn);
        // Sorting by verdict puts the single slower row first.
        QCOMPARE(Cell(model, 0, Model::kFunctionColumn).toString(), QStringLiteral("read_sensor"));
        // Two clicks on the same header: the check requires descending order after the second,
        // with p99 values never rising down the list.
        window.ListPane()->ClickHeader(Model::kHigh2Column);
        window.ListPane()->ClickHeader(Model::kHigh2Column);
        QCOMPARE(model.SortOrder(), Qt::DescendingOrder);
        for (int row = 1; row < model.rowCount(); ++row)
            QVERIFY(Cell(model, row - 1, Model::kHigh2Column, Model::P99Role).toLongLong() >=
                    Cell(model, row, Model::kHigh2Column, Model::P99Role).toLongLong());
        // Sorting by adjusted p also brings read_sensor to the top.
        window.ListPane()->ClickHeader(Model::kAdjustedPColumn);
        QCOMPARE(Cell(model, 0, Model::kFunctionColumn).toString(), QStringLiteral("read_sensor"));
        // Clicking a report column leaves the sort column where it was.
        window.ListPane()->ClickHeader(Model::kReport2Column);
        QCOMPARE(model.SortColumn(), int(Model::kAdjustedPColumn));

        // Stricter settings judge again: no row is flagged, none coloured by a verdict.
        SignificanceSettings strict;
        // With a minimum effect of 0.9, read_sensor's change no longer counts, so no row can be
        // flagged.
        strict.minimumEffect = 0.9;
        // markLarge is switched off and re-evaluated first, so no background from the compare
        // settings remains when backgrounds are checked.
        compare.markLarge = false;
        window.Modes().Reevaluate();
        window.Modes().SetSignificanceSettings(strict);
        // The new settings reach the application's stored significance settings, not only the
        // list.
        QCOMPARE(demo.Get().app.Significance(), strict);
        for (int row = 0; row < model.rowCount(); ++row) {
            QCOMPARE(Cell(model, row, Model::kVerdictColumn).toString(), QStringLiteral("no change"));
            QVERIFY(!Cell(model, row, Model::kFunctionColumn, Qt::BackgroundRole).isValid());
        }
        // Leaving the modes empties the list.
        window.RunCommand(MainWindow::kCmdShowReports);
        // Going to the report view leaves the list with no rows.
        QCOMPARE(model.rowCount(), 0);
    }

    void listHasTheFiguresOfTheCommandLine()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        MainWindow window(demo.Get());
        window.RunCommand(MainWindow::kCmdModeExecTime);
        const Model& model = window.ListPane()->Model();
        // The same demo runs go through the command-line tool. Each of its rows must be found in
        // the list by function name and show the same figures.
        const QJsonArray rows = CommandLineRows(demo);
        QCOMPARE(rows.size(), model.rowCount());
        int flagged = 0;
        for (const QJsonValue& value : rows) {
            const QJsonObject row = value.toObject();
            const int at = RowOf(model, row.value(QStringLiteral("function")).toString());
            QVERIFY(at >= 0);
            for (int side = 0; side < 2; ++side) {
                const QString key = side == 0 ? QStringLiteral("r1") : QStringLiteral("r2");
                const QJsonObject figures = row.value(key).toObject();
                // Each side's p99 column is taken to be the one directly after its median column.
                const int median = side == 0 ? Model::kMedian1Column : Model::kMedian2Column;
                // The JSON figures are doubles and are truncated to integers before being compared
                // with the raw roles.
                QCOMPARE(Cell(model, at, median, Model::P50Role).toLongLong(),
                         qint64(figures.value(QStringLiteral("p50")).toDouble()));
                QCOMPARE(Cell(model, at, median + 1, Model::P99Role).toLongLong(),
                         qint64(figures.value(QStringLiteral("p99")).toDouble()));
            }
            const QJsonObject test = row.value(QStringLiteral("test")).toObject();
            QCOMPARE(Cell(model, at, 0, Model::PValueRole).toDouble(), test.value(QStringLiteral("p")).toDouble());
            QCOMPARE(Cell(model, at, 0, Model::AdjustedPRole).toDouble(),
                     test.value(QStringLiteral("pAdjusted")).toDouble());
            QCOMPARE(Cell(model, at, 0, Model::CliffsDeltaRole).toDouble(),
                     test.value(QStringLiteral("cliffsDelta")).toDouble());
            // The tool writes "none" where the list shows "no change"; any other verdict text must
            // match as it stands.
            const QString verdict = test.value(QStringLiteral("verdict")).toString();
            QCOMPARE(Cell(model, at, Model::kVerdictColumn).toString(),
                     verdict == QStringLiteral("none") ? QStringLiteral("no change") : verdict);
            flagged += verdict == QStringLiteral("none") ? 0 : 1;
        }
        // Exactly one function is flagged, agreeing with the list's single slower row.
        QCOMPARE(flagged, 1);
    }

    void paneShowsTheDoubleClickedFunctionsDistributions()
    {
        ui::test::DemoShell demo;
        // StartWindow gives a shown window, which the pane's visibility checks need; null means
        // the demo failed to start.
        const std::unique_ptr<MainWindow> shown = demo.StartWindow();
        QVERIFY(shown);
        MainWindow& window = *shown;
        DistributionPaneDock& pane = *window.DistributionDock();
        window.RunCommand(MainWindow::kCmdModeExecTime);
        // The pane stays hidden until a row is activated.
        QVERIFY(!pane.isVisible());
        const Model& model = window.ListPane()->Model();
        const int sensor = RowOf(model, QStringLiteral("read_sensor"));
        // Activating a row opens the pane on that row's entry, and the function name ends the
        // pane's title.
        window.ListPane()->ActivateRow(sensor);
        QVERIFY(pane.isVisible());
        QCOMPARE(pane.Entry(), model.EntryOfRow(sensor));
        QVERIFY(pane.windowTitle().endsWith(QStringLiteral("read_sensor")));

        // The percentiles and the test of the list's row, listed and drawn.
        const QStringList expected[] = {{"#1", "24", "900ns", "970ns", "980ns", "980ns"},
                                        {"#2", "24", "960ns", "1,030ns", "1,040ns", "1,040ns"}};
        // Rows 1 and 2 carry the texts of report #1 and report #2 and must agree with the list.
        // For example, #2's 960ns and 1,040ns are the list's raw 96 and 104.
        for (int side = 0; side < 2; ++side)
            for (int column = 0; column < DistributionPaneDock::kFigureColumns; ++column)
                QCOMPARE(pane.FigureText(side + 1, column), expected[side][column]);
        // The pane shows the list's own test result, so the p-values must be exactly equal.
        QCOMPARE(pane.Pane().Comparison().test.p, Cell(model, sensor, 0, Model::PValueRole).toDouble());
        const QString test = pane.TestText();
        QVERIFY2(test.contains(QStringLiteral("p = 0.000102")), qPrintable(test));
        // The median shift of +60ns is the raw shift of 6 shown in nanoseconds.
        QVERIFY2(test.contains(QStringLiteral("median shift = +60ns")), qPrintable(test));
        QVERIFY2(test.contains(QStringLiteral("Adjusted p = 0.000715")) && test.contains(QStringLiteral("slower")),
                 qPrintable(test));
        HistogramView& histogram = pane.Histogram();
        QVERIFY(!histogram.IsEmpty());
        QVERIFY(histogram.TickLabels().size() >= 2);
        // The medians 90 and 96 must map from left to right along the value axis.
        QVERIFY(histogram.ValueX(90) < histogram.ValueX(96));  // the medians in order on the axis
        CheckPercentileLabels(histogram, QStringLiteral("p50"));
        // One measurement a side, at both ends of the axis: one label each.
        window.ListPane()->ActivateRow(RowOf(model, QStringLiteral("main")));
        CheckPercentileLabels(histogram, QStringLiteral("p50/90/99/99.9"));
        QCOMPARE(histogram.PercentileMarks().size(), size_t(2));
        // read_sensor is activated again so that the later checks see its figures.
        window.ListPane()->ActivateRow(sensor);

        // The time unit follows; new settings judge again and keep the pane.
        window.RunCommand(MainWindow::kCmdTimeUnitUs);
        // Row 2, column 4 holds #2's 1,040ns, which reads "1us" after the switch.
        QCOMPARE(pane.FigureText(2, 4), QStringLiteral("1us"));
        SignificanceSettings strict;
        // At a level of 1e-5, even the adjusted p of 0.000715 is too large, so the verdict turns
        // to no change while the pane keeps the same entry.
        strict.level = 1e-5;
        window.Modes().SetSignificanceSettings(strict);
        QCOMPARE(pane.Entry(), model.EntryOfRow(sensor));
        QVERIFY2(pane.TestText().contains(QStringLiteral("no change")), qPrintable(pane.TestText()));

        // Another mode empties and hides the pane.
        window.RunCommand(MainWindow::kCmdModePeriod);
        // Switching to the period mode resets the pane: its entry becomes -1, it hides, and the
        // histogram is cleared.
        QCOMPARE(pane.Entry(), -1);
        QVERIFY(!pane.isVisible());
        QVERIFY(pane.Histogram().IsEmpty());
    }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot as one
// test.
QTEST_MAIN(TestDistribution)
#include "tst_distribution.moc"
