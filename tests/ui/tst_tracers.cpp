// The step tracer windows on the demo workspace, offscreen: the difference
// tracer that opens at start-up (both lists, the strip, both source views
// and function trees), F10 and Shift+F10, the difference commands, a row
// chosen in one list, scrolling in step, display settings, a single-report
// tracer opened from a measurement that steps in time with another, and the
// source view's failures.

#include "UiTestSupport.h"

#include "platform/ResourceTexts.h"
#include "app/CLumoReport.h"
#include "project/CRAFuncProp.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "source/CSyntaxEdit.h"
#include "source/SourceViewSession.h"
#include "ui/docs/CAdvStepTracerDoc.h"
#include "ui/models/ComparisonListModel.h"
#include "ui/models/FunctionTreeModel.h"
#include "ui/models/MeasurementModel.h"
#include "ui/models/RecordListModel.h"
#include "ui/views/DiffConnectStrip.h"
#include "ui/views/DiffListView.h"
#include "ui/views/SourceView.h"
#include "ui/views/VirtualListView.h"
#include "ui/windows/AdvStepTracerWindow.h"
#include "ui/windows/ComparisonListPane.h"
#include "ui/windows/CoveragePane.h"
#include "ui/windows/DiffStepTracerWindow.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MeasurementPaneDock.h"
#include "ui/windows/SourcePanel.h"

#include <QAction>
#include <QFile>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace lumo;
using namespace lumo::ui;

namespace {

template <class Document>
Document* Active(MainWindow& window)
{
    QMdiSubWindow* active = window.MdiArea()->activeSubWindow();
    return active != nullptr ? qobject_cast<Document*>(active->widget()) : nullptr;
}

// The function the tree of a panel has selected.
QString SelectedFunction(SourcePanel& panel)
{
    return panel.Tree()->currentIndex().data().toString();
}

// The main window on the demo with the difference tracer that 10587 opened.
struct OpenedTracer {
    ui::test::DemoShell demo;
    std::unique_ptr<MainWindow> window;
    DiffStepTracerWindow* tracer = nullptr;

    bool Open()
    {
        window = demo.StartWindow();
        if (!window)
            return false;
        window->RunCommand(MainWindow::kCmdShowReports);
        tracer = Active<DiffStepTracerWindow>(*window);
        return tracer != nullptr;
    }
};

QString Rows(DiffStepTracerWindow& tracer)
{
    return QStringLiteral("%1/%2").arg(tracer.List()->List(0)->CurrentRow()).arg(tracer.List()->List(1)->CurrentRow());
}

// A source text coloured by the default scheme, as a loaded source view holds it.
struct ColoredText {
    ColoredText(std::string name, std::u16string text)
    {
        source.fileName = std::move(name);
        source.text.Assign(std::move(text));
        source.colorizer = std::make_unique<SourceColorizer>(source.text, scheme, SourceColorInput{});
    }
    SyntaxColorSettings colours;
    CSyntaxEdit scheme{colours};
    ColoredSource source;
};

}  // namespace

class TestTracers : public QObject {
    Q_OBJECT
private slots:
    void differenceTracerOpensAlignedWithStepsShown()
    {
        OpenedTracer opened;
        QVERIFY(opened.Open());
        ui::test::DemoShell& demo = opened.demo;
        DiffStepTracerWindow* tracer = opened.tracer;
        QCOMPARE(tracer->windowTitle(), QStringLiteral("ReportDiff: run1[reference run] -- run2[filter change]"));
        QVERIFY(tracer->Document().IsBuilt());
        QCOMPARE(tracer->Document().Items().size(), size_t(16));
        QCOMPARE(tracer->List()->List(0)->Model()->RowCount(), qint64(demo.Demo().report1Records));
        QCOMPARE(tracer->List()->List(1)->Model()->RowCount(), qint64(demo.Demo().report2Records));
        // Record 0 is an event trigger: the tracer opens at the first step.
        QCOMPARE(Rows(*tracer), QStringLiteral("1/1"));
        for (int side = 0; side < 2; ++side) {
            SourcePanel& panel = *tracer->Panel(side);
            QVERIFY(panel.Session().Shown());
            QVERIFY(QString::fromStdString(panel.Session().Shown()->fileName).endsWith(QStringLiteral("main.c")));
            QCOMPARE(SelectedFunction(panel), QStringLiteral("main"));
            QCOMPARE(panel.View()->SelectionFirst(), qint64(2));  // main's step 0 on its first line, line 3
        }
    }

    // The demo's run 1 executes the step at control.c line 11, run 2 does
    // not: both views mark that line lost, Ctrl+J goes there from either
    // side, and the pane lists control alone, its row leading there too.
    void coverageMarksTheLostLineAndGoesToIt()
    {
        OpenedTracer opened;
        QVERIFY(opened.Open());
        DiffStepTracerWindow& tracer = *opened.tracer;
        QVERIFY(tracer.Coverage().IsBuilt());
        QVERIFY(tracer.Document().IsExact());
        QVERIFY(!tracer.findChild<QWidget*>(QStringLiteral("TracerState"))->property("text").toString().contains(
            QStringLiteral("approximate")));
        QTreeWidget& list = *tracer.Coverages()->List();
        QCOMPARE(list.topLevelItemCount(), 1);
        QTreeWidgetItem& row = *list.topLevelItem(0);
        QCOMPARE(row.text(CoveragePane::kFunctionColumn), QStringLiteral("control"));
        QCOMPARE(row.text(CoveragePane::kSourceColumn), QStringLiteral("control.c"));
        QCOMPARE(row.text(CoveragePane::kLostColumn), QStringLiteral("1"));
        QCOMPARE(row.text(CoveragePane::kGainedColumn), QStringLiteral("0"));
        QCOMPARE(row.text(CoveragePane::kRan1Column), QStringLiteral("5"));
        QCOMPARE(row.text(CoveragePane::kRan2Column), QStringLiteral("4"));
        QVERIFY(tracer.Coverages()->Note().contains(QStringLiteral("lost 1, gained 0 of 18 matched steps")));

        // From main.c (where the tracer opens) Ctrl+J in #1's view goes on to control.c line 11.
        auto showsLostLine = [&](int side) {
            SourcePanel& panel = *tracer.Panel(side);
            const QString file = QString::fromStdString(panel.ShownFile());
            const int64_t line = panel.View()->SelectionFirst();
            return file.endsWith(QStringLiteral("control.c")) && line == 10 &&
                   panel.View()->MarkAt(line) == SourceView::MarkKind::Lost && !panel.View()->MarkAt(line - 1) &&
                   !panel.View()->MarkAt(line + 1);
        };
        SourcePanel& left = *tracer.Panel(0);
        QVERIFY(left.ShownFile().ends_with("main.c"));
        QVERIFY(left.View()->MarkColumnWidth() > 0);
        left.View()->setFocus();
        QTest::keyClick(left.View(), Qt::Key_J, Qt::ControlModifier);
        QVERIFY(showsLostLine(0));
        QVERIFY(showsLostLine(1));  // the partner step on #2's side
        QCOMPARE(SelectedFunction(left), QStringLiteral("control"));
        // The only change: the next one is the same line again.
        tracer.Panel(1)->View()->setFocus();
        QTest::keyClick(tracer.Panel(1)->View(), Qt::Key_J, Qt::ControlModifier);
        QVERIFY(showsLostLine(0));
        QVERIFY(showsLostLine(1));

        // Elsewhere, a double-clicked function shows its first change.
        for (int i = 0; i < 4; ++i)
            tracer.RunCommand(DiffStepTracerWindow::kCmdStepNext);
        QVERIFY(left.ShownFile().ends_with("sensor.c"));
        QVERIFY(!left.View()->MarkAt(left.View()->SelectionFirst()));
        const QPoint centre = list.visualItemRect(&row).center();
        QSignalSpy chosen(tracer.Coverages(), &CoveragePane::functionChosen);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);  // a single click shows nothing
        QVERIFY(left.ShownFile().ends_with("sensor.c"));
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(chosen.count(), 1);
        QVERIFY(showsLostLine(0));
        QVERIFY(showsLostLine(1));
    }

    void stepsAndDifferencesMoveEverythingTogether()
    {
        OpenedTracer opened;
        QVERIFY(opened.Open());
        DiffStepTracerWindow& tracer = *opened.tracer;
        VirtualListView& left = *tracer.List()->List(0);
        left.setFocus();

        // F10 and Shift+F10 on the keyboard step both lists and both sides.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(&left, Qt::Key_F10);
        QCOMPARE(Rows(tracer), QStringLiteral("5/5"));
        QCOMPARE(SelectedFunction(*tracer.Panel(0)), QStringLiteral("read_sensor"));
        QCOMPARE(SelectedFunction(*tracer.Panel(1)), QStringLiteral("read_sensor"));
        QVERIFY(QString::fromStdString(tracer.Panel(1)->Session().Shown()->fileName).endsWith(QStringLiteral("sensor.c")));
        QTest::keyClick(&left, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(Rows(tracer), QStringLiteral("4/4"));
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(&left, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(Rows(tracer), QStringLiteral("0/0"));  // the first rows stay

        // 10592: the first block, then on to the block of records only in #1.
        QVERIFY(!tracer.Action(DiffStepTracerWindow::kCmdPreviousDifference)->isEnabled());
        tracer.RunCommand(DiffStepTracerWindow::kCmdNextDifference);
        QCOMPARE(Rows(tracer), QStringLiteral("10/10"));
        QCOMPARE(tracer.Document().CurrentItem(), int64_t(0));
        QVERIFY(!tracer.Action(DiffStepTracerWindow::kCmdPreviousDifference)->isEnabled());
        QTest::keyClick(&left, Qt::Key_Up, Qt::AltModifier);  // the first block stays
        QCOMPARE(Rows(tracer), QStringLiteral("10/10"));
        for (int i = 0; i < 14; ++i)
            QTest::keyClick(&left, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(tracer.Document().CurrentItem(), int64_t(14));
        QCOMPARE(Rows(tracer), QStringLiteral("224/222"));
        // Stepping through it: the left walks through its three records while the right waits.
        for (int i = 0; i < 3; ++i)
            tracer.RunCommand(DiffStepTracerWindow::kCmdStepNext);
        QCOMPARE(Rows(tracer), QStringLiteral("227/222"));
        tracer.RunCommand(DiffStepTracerWindow::kCmdStepNext);
        QCOMPARE(Rows(tracer), QStringLiteral("228/223"));
        // The last block, and no further.
        tracer.RunCommand(DiffStepTracerWindow::kCmdNextDifference);
        tracer.RunCommand(DiffStepTracerWindow::kCmdNextDifference);
        QCOMPARE(tracer.Document().CurrentItem(), int64_t(15));
        QVERIFY(!tracer.Action(DiffStepTracerWindow::kCmdNextDifference)->isEnabled());
        const QString last = Rows(tracer);
        QTest::keyClick(&left, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(Rows(tracer), last);
        tracer.RunCommand(DiffStepTracerWindow::kCmdPreviousDifference);
        QCOMPARE(tracer.Document().CurrentItem(), int64_t(14));

        // The strip draws the blocks in sight, the current one marked.
        const std::vector<StripBand>& bands = tracer.List()->Strip()->Bands();
        QVERIFY(!bands.empty());
        QVERIFY(std::any_of(bands.begin(), bands.end(), [](const StripBand& band) { return band.current && band.item == 14; }));
        for (const StripBand& band : bands)
            QVERIFY(band.leftBottom >= 0 || band.rightBottom >= 0);
    }

    void chosenRowsAndScrollingKeepTheListsAligned()
    {
        OpenedTracer opened;
        QVERIFY(opened.Open());
        DiffStepTracerWindow& tracer = *opened.tracer;
        VirtualListView& left = *tracer.List()->List(0);
        VirtualListView& right = *tracer.List()->List(1);

        // A click on a right row past the left-only block selects its counterpart on the left.
        right.ScrollToTop(240);
        QCOMPARE(left.TopRow(), qint64(245));  // the left follows along the blocks
        const int y = int(right.RowHeight() * 2.5);
        QTest::mouseClick(right.viewport(), Qt::LeftButton, {}, QPoint(30, y));
        QCOMPARE(right.CurrentRow(), qint64(242));
        QCOMPARE(left.CurrentRow(), qint64(247));
        QCOMPARE(tracer.Document().Current().left, int64_t(247));

        // Scrolling the left list scrolls the right one; the strip follows.
        left.ScrollToTop(100);
        QCOMPARE(right.TopRow(), qint64(98));  // two records fewer in #2's first blocks
        left.ScrollToTop(230);
        QCOMPARE(right.TopRow(), qint64(225));
        for (const StripBand& band : tracer.List()->Strip()->Bands())
            QVERIFY(band.item >= 13);
    }

    void displaySettingsRepaintTheLists()
    {
        OpenedTracer opened;
        QVERIFY(opened.Open());
        MainWindow* window = opened.window.get();
        DiffStepTracerWindow& tracer = *opened.tracer;
        auto* model = static_cast<RecordListModel*>(tracer.List()->List(0)->Model());
        int stepColumn = -1;
        int timeColumn = -1;
        for (int column = 0; column < model->ColumnCount(); ++column) {
            if (model->ColumnKind(column) == kColStep)
                stepColumn = column;
            if (model->ColumnKind(column) == kColTime)
                timeColumn = column;
        }
        QVERIFY(stepColumn >= 0 && timeColumn >= 0);
        const QString number = model->Data(6, stepColumn, Qt::DisplayRole).toString();
        tracer.RunCommand(DiffStepTracerWindow::kCmdStepTexts);
        QVERIFY(model->Data(6, stepColumn, Qt::DisplayRole).toString() != number);
        QVERIFY(tracer.Action(DiffStepTracerWindow::kCmdStepTexts)->isChecked());
        tracer.RunCommand(10478);  // the second number of "step numbers"
        QCOMPARE(model->Data(6, stepColumn, Qt::DisplayRole).toString(), number);

        const QString inNs = model->Data(6, timeColumn, Qt::DisplayRole).toString();
        window->RunCommand(MainWindow::kCmdTimeUnitUs);
        QVERIFY(model->Data(6, timeColumn, Qt::DisplayRole).toString() != inNs);
        QVERIFY(model->HeaderData(timeColumn, Qt::DisplayRole).toString().contains(QStringLiteral("us")));
        // Without a filter dialog the filter commands stay off.
        QVERIFY(!tracer.Action(DiffStepTracerWindow::kCmdFilterReport1)->isEnabled());
        // The function trees fold away and come back.
        tracer.RunCommand(DiffStepTracerWindow::kCmdToggleTrees);
        QVERIFY(tracer.Panel(0)->TreeCollapsed() && tracer.Panel(1)->TreeCollapsed());
        tracer.RunCommand(DiffStepTracerWindow::kCmdToggleTrees);
        QVERIFY(!tracer.Panel(0)->TreeCollapsed());
    }

    void singleTracersStepTogetherInTime()
    {
        ui::test::DemoShell demo;
        const std::unique_ptr<MainWindow> window = demo.StartWindow();
        QVERIFY(window);
        window->RunCommand(MainWindow::kCmdModeExecTime);
        // The busiest function: control, 24 calls in each run.
        ComparisonListPane& list = *window->ListPane();
        int row = 0;
        for (; row < list.Model().rowCount(); ++row)
            if (list.Model().index(row, 1).data().toString() == QStringLiteral("control"))
                break;
        list.ActivateRow(row);
        AdvStepTracerWindow* tracers[2] = {};
        for (int side = 0; side < 2; ++side) {
            MeasurementPaneDock& dock = *window->PaneDock(ComparisonModes::PaneOf(MeasurementPane::Kind::ExecTime, side));
            QVERIFY(dock.View().Model()->RowCount() >= 10);
            dock.View().SelectRow(9);
            dock.View().setFocus();
            QTest::keyClick(&dock.View(), Qt::Key_Return);
            QCOMPARE(window->MdiArea()->subWindowList().size(), side + 1);
            tracers[side] = qobject_cast<AdvStepTracerWindow*>(window->MdiArea()->subWindowList().last()->widget());
            QVERIFY(tracers[side]);
        }
        QCOMPARE(tracers[0]->windowTitle(), QStringLiteral("#1 control %1%2").arg(QString::fromStdString(ResText(29014))).arg(10));
        QCOMPARE(tracers[1]->windowTitle(), QStringLiteral("#2 control %1%2").arg(QString::fromStdString(ResText(29014))).arg(10));
        QTRY_COMPARE(tracers[0]->List()->CurrentRow(), qint64(0));
        QVERIFY(tracers[0]->Document().RowCount() > 5);
        QCOMPARE(SelectedFunction(*tracers[0]->Panel()), QStringLiteral("control"));

        // F10 in #1: #2 moves to the row at the same time from its start.
        tracers[0]->List()->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(tracers[0]->List(), Qt::Key_F10);
        CAdvStepTracerDoc& first = tracers[0]->Document();
        CAdvStepTracerDoc& second = tracers[1]->Document();
        QCOMPARE(first.Current(), int64_t(3));
        const uint64_t target = second.StartTime() + (*first.TimeOfRow(3) - first.StartTime());
        QCOMPARE(second.Current(), second.RowNearestTime(target));
        QCOMPARE(tracers[1]->List()->CurrentRow(), qint64(second.Current()));
        // At its last row F10 stays.
        first.SetCurrent(first.RowCount() - 1);
        tracers[0]->RunCommand(AdvStepTracerWindow::kCmdStepNext);
        QCOMPARE(first.Current(), first.RowCount() - 1);

        // A mode switch closes every document; the link forgets them.
        window->RunCommand(MainWindow::kCmdModePeriod);
        QTRY_VERIFY(window->MdiArea()->subWindowList().isEmpty());
    }

    void sourceViewFailuresAreToldAndTheViewRefusesAfterwards()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        Shell& shell = demo.Get();
        SourcePanel panel(shell, *shell.reports.Slot(0), QStringLiteral("#1"));
        const std::string good = shell.reports.Slot(0)->Project().FirstTestEnv()->Sources().at(1)->SourceTextPath();
        const int before = shell.notifier.UnattendedMessages();

        QCOMPARE(panel.ShowLine(good, 4), 1);
        QCOMPARE(panel.View()->SelectionFirst(), qint64(4));
        QCOMPARE(panel.ShowLine(good, 100000), 1);  // no such line: told, nothing moves
        QCOMPARE(shell.notifier.UnattendedMessages(), before + 1);
        QCOMPARE(shell.notifier.LastMessage(), QString::fromStdString(ResText(kTextNoSuchLine)));
        QCOMPARE(panel.View()->SelectionFirst(), qint64(4));

        QCOMPARE(panel.ShowLine(demo.WorkFolder() + "/missing.c", 1), 0);
        QCOMPARE(shell.notifier.LastMessage(), QStringLiteral("File open error!"));
        QVERIFY(panel.View()->LineCount() > 0);     // the old text stays
        QCOMPARE(panel.ShowLine(good, 2), 0);        // and every later request is refused
    }

    void aLargeSourceGoesToItsLinesByThirds()
    {
        // 300,000 lines, one of them far too long to lay out whole.
        std::u16string text;
        for (int line = 0; line < 300000; ++line)
            text += u"    value = value * 3 + " + std::u16string(line % 7 + 1, u'1') + u"; /* step */\n";
        text += std::u16string(100000, u'x');
        ColoredText coloured("large.c", std::move(text));
        QCOMPARE(coloured.source.colorizer->Prepare(), SourceColorizer::PassResult::Colored);

        SourceView view;
        view.resize(600, 400);
        view.SetSettings({true, 4, 0, QString()});
        view.SetSource(&coloured.source, &coloured.scheme);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.LineCount(), qint64(300001));
        QCOMPARE(view.GutterWidth(), QFontMetrics(QFontDatabase::systemFont(QFontDatabase::FixedFont))
                                             .horizontalAdvance(QStringLiteral("0000000")) + 2);
        // Going to a line far below: a third of the view above the bottom.
        QVERIFY(view.GoToLine(200000));
        const qint64 visible = view.LastVisibleLine() - view.TopLine() + 1;
        QCOMPARE(view.LastVisibleLine() - 200000, visible / 3);
        QCOMPARE(view.SelectionFirst(), qint64(200000));
        // The very long last line, and a line that is not there.
        QVERIFY(view.GoToLine(300000));
        view.repaint();
        QVERIFY(!view.GoToLine(300001));
        QCOMPARE(view.SelectionFirst(), qint64(300000));
    }

    void theScrollBarComesWithASourceTallerThanTheView()
    {
        // A view already shown gets a source longer than it can show: the
        // bar appears, reaches every line and follows a go to line.
        std::u16string text;
        for (int line = 0; line < 40; ++line)
            text += u"int value" + std::u16string(line % 5 + 1, u'1') + u";\n";
        ColoredText coloured("small.c", std::move(text));
        QCOMPARE(coloured.source.colorizer->Prepare(), SourceColorizer::PassResult::Colored);

        SourceView view;
        view.resize(500, 160);
        view.SetSettings({false, 4, 0, QString()});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!view.verticalScrollBar()->isVisible());
        view.SetSource(&coloured.source, &coloured.scheme);
        QVERIFY(view.GoToLine(30));
        QVERIFY(view.TopLine() > 0);
        QTRY_VERIFY(view.verticalScrollBar()->isVisible());
        QVERIFY(view.verticalScrollBar()->maximum() >= view.TopLine());
        QCOMPARE(qint64(view.verticalScrollBar()->value()), view.TopLine());
        // Scrolling to the end shows the last line at the bottom.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        QCOMPARE(view.LastVisibleLine(), view.LineCount() - 1);
    }
};

QTEST_MAIN(TestTracers)
#include "tst_tracers.moc"
