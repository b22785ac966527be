// The step tracers' documents without widgets: the item search, the row
// pairs along the blocks, the difference commands at the ends, the
// connecting strip's bands and the overview marks as pure functions of the
// rows in sight, building the record difference (question, cancel) and the
// relative time between single-report tracers.

#include "UiTestSupport.h"

#include "app/CLumoReport.h"
#include "app/ComparisonModes.h"
#include "mxgen/FilterFileWriter.h"
#include "mxgen/ScaleWorkspace.h"
#include "platform/IProgress.h"
#include "project/CRAFuncProp.h"
#include "project/CRARepViewFilter.h"
#include "report/CMXReportDataMgr.h"
#include "project/CRAStepSimple.h"
#include "ui/docs/CAdvStepTracerDoc.h"
#include "ui/docs/CDiffStepTracerDoc.h"
#include "ui/docs/DiffAlignment.h"
#include "ui/docs/DiffOverviewMarks.h"
#include "ui/docs/DiffStripBands.h"
#include "ui/docs/TracerTimeLink.h"

#include <QtTest>
#include <limits>

using namespace lumo;
using namespace lumo::ui;

Q_DECLARE_METATYPE(lumo::DiffRowPair)

namespace {

// A block: kind, position 1, position 2, count 1, count 2.
CDiffItem Block(uint8_t kind, int64_t position1, int64_t position2, int64_t count1, int64_t count2)
{
    return CDiffItem{kind, position1, position2, count1, count2};
}

// Lists of 40 and 41 rows: rows 3..4 changed into 3; row 10 gone on the
// right; two rows only on the right before left row 20; rows 30..31 changed
// into 29..31.
const std::vector<CDiffItem> kItems = {Block(3, 3, 3, 2, 1), Block(1, 10, 9, 1, 0), Block(2, 20, 18, 0, 2),
                                       Block(3, 30, 30, 2, 3)};
constexpr int64_t kLeftRows = 40;
constexpr int64_t kRightRows = 41;

// The block holding a row, or with nearest the last block that starts at or
// before it: the item search done the slow way.
int64_t SlowFind(const std::vector<CDiffItem>& items, int side, int64_t row, bool nearest)
{
    int64_t before = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].PositionOn(side) <= row && row < items[i].EndOn(side))
            return int64_t(i);
        if (items[i].PositionOn(side) <= row)
            before = int64_t(i);
    }
    if (!nearest || before < 0)
        return kNoDiffItem;
    return before == int64_t(items.size()) - 1 ? kPastAllDiffItems : before;
}

QString Text(const DiffRowPair& pair) { return QStringLiteral("(%1, %2)").arg(pair.left).arg(pair.right); }

// Answers every question and cancels each job at its first progress.
class CancellingRunner : public IJobRunner {
public:
    int Run(const std::function<int(IProgress&)>& job) override
    {
        CancelAtProgress progress(0);
        return job(progress);
    }
    bool LastRunCancelled() const override { return true; }
};

}  // namespace

class TestTracerDocs : public QObject {
    Q_OBJECT
private slots:
    void itemSearchScansTenItemsAndHalvesEleven()
    {
        // Eleven blocks of every kind; the first ten of them are scanned, all
        // eleven searched by halves: both must find what the slow search finds.
        std::vector<CDiffItem> eleven;
        for (int64_t i = 0; i < 11; ++i) {
            const uint8_t kind = uint8_t(1 + i % 3);
            eleven.push_back(Block(kind, 10 * i + 2, 10 * i + 2, kind == 2 ? 0 : 2, kind == 1 ? 0 : 3));
        }
        const std::vector<CDiffItem> ten(eleven.begin(), eleven.begin() + 10);
        for (const std::vector<CDiffItem>* items : std::initializer_list<const std::vector<CDiffItem>*>{&ten, &eleven}) {
            for (int side = 0; side < 2; ++side)
                for (bool nearest : {false, true})
                    for (int64_t row = -1; row < 125; ++row)
                        QCOMPARE(FindDiffItem(*items, side, row, nearest), SlowFind(*items, side, row, nearest));
        }
        // And the documents' questions agree for the rows of the first ten.
        const DiffAlignment byScan(ten, 200, 200);
        const DiffAlignment byHalves(eleven, 200, 200);
        for (int64_t row = 0; row < ten.back().position1; ++row) {
            const DiffRowPair pair = byScan.PairOfRow(0, row);
            QCOMPARE(Text(byHalves.PairOfRow(0, row)), Text(pair));
            QCOMPARE(byHalves.CurrentItem(pair), byScan.CurrentItem(pair));
            QCOMPARE(byHalves.NextDifference(pair), byScan.NextDifference(pair));
            QCOMPARE(byHalves.PreviousDifference(pair), byScan.PreviousDifference(pair));
        }
    }

    void steppingStaysAtBothEnds()
    {
        const DiffAlignment alignment(kItems, kLeftRows, kRightRows);
        const DiffRowPair last{kLeftRows - 1, kRightRows - 1};
        QCOMPARE(Text(alignment.Next(last)), Text(last));
        QCOMPARE(Text(alignment.Previous({0, 0})), Text(DiffRowPair{0, 0}));
        // All the way down and back up again.
        DiffRowPair pair{0, 0};
        int steps = 0;
        for (DiffRowPair next = alignment.Next(pair); !(next == pair); next = alignment.Next(pair)) {
            pair = next;
            QVERIFY(++steps < 200);
        }
        QCOMPARE(Text(pair), Text(last));
        for (DiffRowPair back = alignment.Previous(pair); !(back == pair); back = alignment.Previous(pair)) {
            pair = back;
            QVERIFY(--steps > -200);
        }
        QCOMPARE(Text(pair), Text(DiffRowPair{0, 0}));
    }

    void differenceCommandsAtTheEnds_data()
    {
        QTest::addColumn<DiffRowPair>("pair");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        QTest::newRow("before the first block") << DiffRowPair{0, 0} << 0 << -1;
        QTest::newRow("in the first block") << DiffRowPair{3, 3} << 1 << -1;
        QTest::newRow("between blocks: the one above is previous") << DiffRowPair{6, 5} << 1 << 0;
        QTest::newRow("right-only rows, by the right row") << DiffRowPair{20, 19} << 3 << 1;
        QTest::newRow("after right-only rows") << DiffRowPair{20, 20} << 3 << 2;
        QTest::newRow("in the last block") << DiffRowPair{31, 31} << -1 << 2;
        QTest::newRow("past the last block") << DiffRowPair{39, 40} << -1 << 3;
    }
    void differenceCommandsAtTheEnds()
    {
        QFETCH(DiffRowPair, pair);
        QFETCH(int, next);
        QFETCH(int, previous);
        const DiffAlignment alignment(kItems, kLeftRows, kRightRows);
        QCOMPARE(alignment.NextDifference(pair).value_or(-1), int64_t(next));
        QCOMPARE(alignment.PreviousDifference(pair).value_or(-1), int64_t(previous));
    }

    void rowsBesideEachOther_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<qint64>("row");
        QTest::addColumn<DiffRowPair>("pair");
        QTest::addColumn<qint64>("alignedTop");
        QTest::newRow("equal row before the blocks") << 0 << qint64(1) << DiffRowPair{1, 1} << qint64(1);
        QTest::newRow("the longer side of a changed block") << 0 << qint64(4) << DiffRowPair{4, 3} << qint64(3);
        QTest::newRow("the shorter side leads to its first pair") << 1 << qint64(3) << DiffRowPair{3, 3} << qint64(3);
        QTest::newRow("equal row after a changed block") << 0 << qint64(5) << DiffRowPair{5, 4} << qint64(4);
        QTest::newRow("a left-only row beside the row after it") << 0 << qint64(10) << DiffRowPair{10, 9}
                                                                  << qint64(9);
        QTest::newRow("right-only rows beside the left row after them") << 1 << qint64(19) << DiffRowPair{20, 19}
                                                                         << qint64(20);
        QTest::newRow("the left row after right-only rows: its counterpart, rows above it in sight")
            << 0 << qint64(20) << DiffRowPair{20, 20} << qint64(18);
        QTest::newRow("right row after a left-only row") << 1 << qint64(12) << DiffRowPair{14, 12} << qint64(14);
        QTest::newRow("the last rows") << 0 << qint64(39) << DiffRowPair{39, 40} << qint64(40);
    }
    void rowsBesideEachOther()
    {
        QFETCH(int, side);
        QFETCH(qint64, row);
        QFETCH(DiffRowPair, pair);
        QFETCH(qint64, alignedTop);
        const DiffAlignment alignment(kItems, kLeftRows, kRightRows);
        QCOMPARE(Text(alignment.PairOfRow(side, row)), Text(pair));
        QCOMPARE(alignment.AlignedTop(side, row), int64_t(alignedTop));
    }

    void stripBandsFollowTheRowsInSight()
    {
        // Rows of 10 pixels, 10 rows in sight on each side.
        StripView view;
        view.rowHeight = 10;
        view.height[0] = view.height[1] = 100;
        view.count[0] = kLeftRows;
        view.count[1] = kRightRows;

        auto items = [](const std::vector<StripBand>& bands) {
            QList<qint64> list;
            for (const StripBand& band : bands)
                list << band.item;
            return list;
        };
        // At the top: the first two blocks, the current one marked.
        std::vector<StripBand> bands = StripBands(kItems, view, 1);
        QCOMPARE(items(bands), (QList<qint64>{0, 1}));
        QCOMPARE(bands[0], (StripBand{0, 3, false, 30, 50, 30, 40}));
        QCOMPARE(bands[1], (StripBand{1, 1, true, 100, 110, 90, 90}));

        // Scrolled apart: a block above the left list and below the right
        // one still crosses the strip.
        view.top[0] = 25;
        view.top[1] = 0;
        bands = StripBands(kItems, view, -1);
        QCOMPARE(items(bands), (QList<qint64>{0, 1, 2, 3}));
        QCOMPARE(bands[2], (StripBand{2, 2, false, -50, -50, 180, 200}));

        // Above both lists and below both: nothing.
        view.top[0] = view.top[1] = 12;
        QCOMPARE(items(StripBands(kItems, view, -1)), (QList<qint64>{2}));

        // A block at the very end: rows past the end are the last row's bottom.
        const std::vector<CDiffItem> trailing = {Block(2, 40, 38, 0, 3)};
        view.top[0] = view.top[1] = 35;
        bands = StripBands(trailing, view, -1);
        QCOMPARE(bands.size(), size_t(1));
        QCOMPARE(bands[0].leftTop, 50.0);
        QCOMPARE(bands[0].rightBottom, 60.0);

        // Many blocks between two lists that stand far apart: only those in sight.
        std::vector<CDiffItem> many;
        for (int64_t i = 0; i < 10000; ++i)
            many.push_back(Block(3, 2 * i, 2 * i, 1, 1));
        view.count[0] = view.count[1] = 20000;
        view.top[0] = 0;
        view.top[1] = 19000;
        bands = StripBands(many, view, -1, 100);
        QVERIFY(bands.size() <= 200);
        QCOMPARE(bands.front().item, qint64(0));
        QCOMPARE(bands.back().item, qint64(9505));
    }

    void overviewMarksOnePixelPerBlockAtLeast()
    {
        // 1000 rows on a track of 100 pixels: 10 rows a pixel.
        const std::vector<CDiffItem> items = {Block(3, 0, 0, 25, 10), Block(1, 500, 485, 1, 0),
                                              Block(2, 505, 489, 0, 40), Block(1, 507, 531, 2, 0)};
        const std::vector<OverviewMark> left = OverviewMarks(items, 0, 1000, 100);
        QCOMPARE(left, (std::vector<OverviewMark>{{0, 3, 3}, {50, 51, 3}}));  // kinds 1 and 2 meet in pixel 50
        const std::vector<OverviewMark> right = OverviewMarks(items, 1, 1000, 100);
        QCOMPARE(right, (std::vector<OverviewMark>{{0, 1, 3}, {48, 49, 3}, {49, 53, 2}, {53, 54, 1}}));
        QCOMPARE(OverviewMarkOf(items[1], 0, 1000, 100), (OverviewMark{50, 51, 1}));
        // More pixels than rows: a row takes several pixels.
        QCOMPARE(OverviewMarks({Block(1, 2, 2, 1, 0)}, 0, 10, 100), (std::vector<OverviewMark>{{20, 30, 1}}));
        QVERIFY(OverviewMarks(items, 0, 0, 100).empty());
    }

    void differenceTracerOnTheDemo()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        Shell& shell = demo.Get();
        CDiffStepTracerDoc doc(*shell.reports.Slot(0), *shell.reports.Slot(1));
        QCOMPARE(QString::fromStdString(doc.Title()), QStringLiteral("ReportDiff: run1[reference run] -- run2[filter change]"));
        QCOMPARE(doc.RowCount(0), int64_t(demo.Demo().report1Records));
        const int questions = shell.notifier.UnattendedMessages();
        QCOMPARE(doc.Build(shell.runner, shell.notifier, demo.WorkFolder()), CDiffStepTracerDoc::BuildOutcome::Built);
        QCOMPARE(shell.notifier.UnattendedMessages(), questions);  // a few hundred records: no question
        QVERIFY(doc.IsBuilt());
        QCOMPARE(doc.Items().size(), size_t(16));
        QCOMPARE(Text(doc.Current()), Text(DiffRowPair{0, 0}));
        doc.MoveToFirstStep();  // record 0 is an event trigger: the tracer opens at record 1
        QCOMPARE(Text(doc.Current()), Text(DiffRowPair{1, 1}));

        QVERIFY(doc.Step(true));
        QCOMPARE(Text(doc.Current()), Text(DiffRowPair{2, 2}));
        QVERIFY(doc.GoToDifference(true));
        QCOMPARE(Text(doc.Current()), Text(DiffRowPair{10, 10}));  // three records of #1 against two of #2
        QCOMPARE(doc.CurrentItem(), int64_t(0));
        QVERIFY(!doc.GoToDifference(false));  // the first block: nothing before it
        doc.ChooseRow(0, 17);                  // the timer's event record, one row further up in #2
        QCOMPARE(Text(doc.Current()), Text(DiffRowPair{17, 16}));
        QCOMPARE(doc.CurrentItem(), int64_t(1));
        QVERIFY(!doc.CurrentStep(0));  // an event record: no step to show
        doc.ChooseRow(0, 15);
        QCOMPARE(Text(doc.Current()), Text(DiffRowPair{15, 14}));
        const std::optional<StepLocation> step = doc.CurrentStep(0);
        QVERIFY(step && step->function && step->source);
        QCOMPARE(QString::fromStdString(step->function->Name()), QStringLiteral("actuate"));
        QVERIFY(QString::fromStdString(step->file).endsWith(QStringLiteral(".c")));
        QCOMPARE(step->line, int64_t(step->function->FirstLine()) + step->step->LineOffset() - 1);

        // To the last block and on: it stays there.
        while (doc.GoToDifference(true)) {
        }
        QCOMPARE(doc.CurrentItem(), int64_t(15));
        QCOMPARE(Text(doc.Current()), Text(DiffRowPair{275, 270}));
    }

    void largeComparisonAsksFirst()
    {
        // 65536 records on each side make 131072 together: no question; one
        // more on each side asks, and No leaves the lists unaligned.
        for (uint64_t records : {uint64_t(65536), uint64_t(65537)}) {
            ui::test::DemoShell demo;
            mxgen::ScaleOptions options;
            options.records = records;
            options.diffRate = 0.001;
            options.sources = 2;
            options.functionsPerSource = 4;
            const mxgen::ScaleWorkspace scale =
                mxgen::WriteScaleWorkspace(demo.WorkFolder() + "/scale", options);
            QVERIFY(demo.StartProject(scale.projectFile, "Run1", "Run2"));
            Shell& shell = demo.Get();
            shell.notifier.SetUnattended(true, false);
            CDiffStepTracerDoc doc(*shell.reports.Slot(0), *shell.reports.Slot(1));
            const int before = shell.notifier.UnattendedMessages();
            const CDiffStepTracerDoc::BuildOutcome outcome = doc.Build(shell.runner, shell.notifier, demo.WorkFolder());
            if (records == 65536) {
                QCOMPARE(shell.notifier.UnattendedMessages(), before);
                QCOMPARE(outcome, CDiffStepTracerDoc::BuildOutcome::Built);
                QVERIFY(!doc.Items().empty());
            } else {
                QCOMPARE(shell.notifier.UnattendedMessages(), before + 1);
                QCOMPARE(outcome, CDiffStepTracerDoc::BuildOutcome::Refused);
                QVERIFY(!doc.IsBuilt());
                QVERIFY(doc.Items().empty());
                QVERIFY(doc.Step(true));  // the lists still step, unaligned
                QCOMPARE(Text(doc.Current()), Text(DiffRowPair{1, 1}));
            }
        }
    }

    void cancelledComparisonSaysNothing()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        Shell& shell = demo.Get();
        CDiffStepTracerDoc doc(*shell.reports.Slot(0), *shell.reports.Slot(1));
        CancellingRunner runner;
        const int before = shell.notifier.UnattendedMessages();
        QCOMPARE(doc.Build(runner, shell.notifier, demo.WorkFolder()), CDiffStepTracerDoc::BuildOutcome::Cancelled);
        QCOMPARE(shell.notifier.UnattendedMessages(), before);
        QVERIFY(!doc.IsBuilt());
        QVERIFY(doc.Items().empty());
    }

    void singleTracerRangeGoesThroughTheViewFilter()
    {
        // A saved filter that keeps core 0 only: the timer interrupt's records
        // (core 1) are no rows. A range that starts on one of them starts at
        // the row before it.
        ui::test::DemoShell demo;
        mxgen::GenFilter filter;
        filter.on[kFilterCores] = true;
        filter.coreMask = {0x1, 0};
        mxgen::WriteFilterSettingsFile(demo.Demo().environmentFolder + "/controller.lumo.settings", filter);
        QVERIFY(demo.Start());
        CLumoReport& report = *demo.Get().reports.Slot(0);
        CMXReportDataEx& data = report.ReportData()->Data();
        QVERIFY(report.ReportData()->IsFiltered());
        QVERIFY(data.RowCount() < data.TotalRecords());
        QVERIFY(!data.RecordToRow(RecordNumber(17)));  // the first record on core 1
        const std::optional<RowNumber> before = data.RecordToRow(RecordNumber(16));
        const std::optional<RowNumber> end = data.RecordToRow(RecordNumber(40));
        QVERIFY(before && end);

        CAdvStepTracerDoc doc(report, 0, "control", 2, RecordNumber(17), RecordNumber(40));
        QCOMPARE(doc.FirstReportRow(), int64_t(before->Value()));
        QCOMPARE(doc.RowCount(), int64_t(end->Value() - before->Value() + 1));
        QCOMPARE(doc.RecordOfRow(0).value_or(RecordNumber(0)), RecordNumber(16));
        QCOMPARE(doc.RecordOfRow(doc.RowCount() - 1).value_or(RecordNumber(0)), RecordNumber(40));
        // An empty range (its end before its start) has no rows and no current row.
        CAdvStepTracerDoc empty(report, 0, "control", 3, RecordNumber(40), RecordNumber(20));
        QCOMPARE(empty.RowCount(), int64_t(0));
        QCOMPARE(empty.Current(), int64_t(-1));
        QVERIFY(!empty.Step(true));
    }

    void singleTracersStepTogetherInTime()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        Shell& shell = demo.Get();
        CAdvStepTracerDoc first(*shell.reports.Slot(0), 0, "control", 3, RecordNumber(30), RecordNumber(90));
        CAdvStepTracerDoc second(*shell.reports.Slot(1), 1, "control", 3, RecordNumber(40), RecordNumber(120));
        QCOMPARE(QString::fromStdString(first.Title()), QStringLiteral("#1 control No.3"));
        QCOMPARE(first.RowCount(), int64_t(61));
        QCOMPARE(first.Current(), int64_t(0));
        QVERIFY(first.StartTime() > 0 && first.EndTime() > first.StartTime());

        TracerTimeLink link;
        link.Add(&first);
        link.Add(&second);
        QSignalSpy moved(&link, &TracerTimeLink::moved);
        for (int step = 0; step < 25; ++step)
            QVERIFY(link.Step(first, true));
        QCOMPARE(first.Current(), int64_t(25));
        const int64_t offset = int64_t(*first.TimeOfRow(25)) - int64_t(first.StartTime());
        QCOMPARE(link.Offset().value_or(-1), offset);
        // The follower stands on its row nearest to its own start plus the offset.
        const uint64_t target = second.StartTime() + uint64_t(offset);
        int64_t nearest = 0;
        uint64_t best = std::numeric_limits<uint64_t>::max();
        for (int64_t row = 0; row < second.RowCount(); ++row) {
            const std::optional<uint64_t> time = second.TimeOfRow(row);
            const uint64_t distance = time ? (*time > target ? *time - target : target - *time) : best;
            if (distance < best) {
                best = distance;
                nearest = row;
            }
        }
        QCOMPARE(second.Current(), nearest);
        QVERIFY(moved.count() >= 26);

        // At the last row F10 stays.
        first.SetCurrent(first.RowCount() - 1);
        QVERIFY(!link.Step(first, true));
        second.SetCurrent(0);
        QVERIFY(!link.Step(second, false));
    }
};

QTEST_MAIN(TestTracerDocs)
#include "tst_tracerdocs.moc"
