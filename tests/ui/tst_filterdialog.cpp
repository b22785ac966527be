// The view filter dialog on the demo workspace: each condition editor writes
// the filter data the record test reads and the summary the lists show;
// clearing; problems keep OK off; the preview equals the rows the report
// shows through the filter; OK stores and reopens, Cancel changes nothing,
// report #2 of the same environment follows report #1, and the difference
// tracer then aligns the filtered rows.

#include "UiTestSupport.h"

#include "app/CLumoReport.h"
#include "compare/CMXTestReportDiff.h"
#include "compare/ReportRecordComparer.h"
#include "platform/ArchiveReader.h"
#include "project/CRAFuncProp.h"
#include "project/CRARepViewFilter.h"
#include "report/CMXReportDataMgr.h"
#include "ui/dialogs/FilterDialog.h"
#include "ui/dialogs/FilterValueEditors.h"
#include "ui/dialogs/ProjectChecklistEditor.h"
#include "ui/dialogs/ReportFilterEditor.h"
#include "ui/dialogs/TimeRangeEditor.h"
#include "ui/models/FilterConditionModel.h"
#include "ui/models/RecordListModel.h"
#include "ui/views/DiffListView.h"
#include "ui/views/VirtualListView.h"
#include "ui/windows/DiffStepTracerWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

#include <filesystem>
#include <functional>

using namespace lumo;
using namespace lumo::ui;

namespace {

// Finds the condition list's row that holds this kind and reads its summary column.
QString Summary(FilterDialog& dialog, int kind)
{
    FilterConditionModel* model = dialog.Model();
    return model->index(model->RowOf(kind), FilterConditionModel::kSummaryColumn).data().toString();
}

// Selecting the condition first makes its editor the one shown. A wrong Editor type makes the cast
// return null, so the caller's use of it fails.
template <typename Editor> Editor* EditorOf(FilterDialog& dialog, int kind)
{
    dialog.SelectCondition(kind);
    return qobject_cast<Editor*>(dialog.Editor(kind));
}

// Collects function names in the order the filter keeps them, for comparison with expected lists.
std::vector<std::string> FunctionNames(const CRARepViewFilter& filter)
{
    std::vector<std::string> names;
    for (const CRAFuncProp* function : filter.Functions())
        names.push_back(function->Name());
    return names;
}

// The preview is computed in the background; this waits up to 20 seconds for it to match the
// current filter.
bool WaitForPreview(FilterDialog& dialog)
{
    return QTest::qWaitFor([&] { return dialog.PreviewCurrent(); }, 20000);
}

qulonglong PreviewPassing(FilterDialog& dialog)
{
    // "<b>N of M records pass</b> ..."
    QString text = dialog.PreviewLabel()->text();
    text.remove(QStringLiteral("<b>"));
    // Only the opening tag has to go, because the count is the first word. The locale parse
    // accepts group separators, so "<b>1,234 of 5,000 records pass" gives 1234.
    return QLocale().toULongLong(text.section(QLatin1Char(' '), 0, 0));
}

// Returns the first MDI subwindow that holds a difference tracer, or null when none is open.
DiffStepTracerWindow* DifferenceTracer(MainWindow& window)
{
    for (QMdiSubWindow* sub : window.MdiArea()->subWindowList())
        if (auto* tracer = qobject_cast<DiffStepTracerWindow*>(sub->widget()))
            return tracer;
    return nullptr;
}

// The difference tracer aligns the rows the filters let through: its lists
// show exactly those rows, its blocks are the core's difference of them, the
// rows between blocks show equal records pair by pair, and the source views
// show a step of the function the filter chose.
void CheckTracerAlignsFilteredRows(DiffStepTracerWindow& tracer, const std::string& function)
{
    const CDiffStepTracerDoc& doc = tracer.Document();
    QVERIFY(doc.IsBuilt());
    CMXReportDataEx* data[2];
    for (int side = 0; side < 2; ++side) {
        data[side] = &doc.Report(side).ReportData()->Data();
        QVERIFY(doc.IsFiltered(side));
        // Each side shows exactly the rows the filter left, and fewer than all records, so the
        // filter has taken effect.
        QCOMPARE(doc.RowCount(side), int64_t(data[side]->RowCount()));
        QVERIFY(doc.RowCount(side) < int64_t(data[side]->TotalRecords()));
        auto* model = qobject_cast<RecordListModel*>(tracer.List()->List(side)->Model());
        QVERIFY(model);
        QCOMPARE(model->RowCount(), doc.RowCount(side));
        // The first, middle and last rows are sampled to check that the list maps rows to the same
        // records as the report data.
        for (qint64 row : {qint64(0), model->RowCount() / 2, model->RowCount() - 1})
            QVERIFY(model->RecordOf(row) == data[side]->RowToRecord(RowNumber(uint64_t(row))));
    }
    CMXTestReportDiff diff;
    // A fresh difference run over the whole range of the same filtered data must give exactly the
    // blocks the tracer shows.
    diff.SetInputs(&doc.Report(0).Project(), data[0], 0, -1, &doc.Report(1).Project(), data[1], 0, -1);
    QCOMPARE(int(diff.Run(nullptr, true)), int(CDiffEngineBase::kFinished));
    QVERIFY(doc.Items() == diff.Items());
    QVERIFY(!doc.Items().empty());
    ReportRecordComparer comparer(&doc.Report(0).Project(), *data[0], &doc.Report(1).Project(), *data[1]);
    int64_t left = 0;
    int64_t right = 0;
    // Advances both sides together up to leftEnd, and each pair of records met on the way must
    // compare equal.
    auto equalUpTo = [&](int64_t leftEnd) {
        for (; left < leftEnd; ++left, ++right)
            QCOMPARE(comparer.Compare(*doc.RecordOfRow(0, left), *doc.RecordOfRow(1, right)), 0);
    };
    for (const CDiffItem& item : doc.Items()) {
        // Before each block, both sides must have the same number of rows outside any block. For
        // example, a block at 3 on both sides with counts 2 and 1 checks rows 0 to 2 in pairs,
        // then moves on to rows 5 and 4.
        QCOMPARE(item.position1 - left, item.position2 - right);
        equalUpTo(item.position1);
        left += item.count1;
        right += item.count2;
    }
    // After the last block, the remaining rows must also pair up one to one.
    QCOMPARE(doc.RowCount(0) - left, doc.RowCount(1) - right);
    equalUpTo(doc.RowCount(0));
    // The tracer opens at #1's first row with a step; #2's row beside it
    // may be a record without one.
    const std::optional<StepLocation> step = doc.CurrentStep(0);
    QVERIFY(step && step->function);
    QCOMPARE(step->function->Name(), function);
    // The second side's function is checked only when its current row has a step.
    if (const std::optional<StepLocation> other = doc.CurrentStep(1); other && other->function)
        QCOMPARE(other->function->Name(), function);
}

// One row of the editor table. name labels failures, kind is the condition the edit must switch
// on, edit drives the dialog, fields checks the written filter data, and summary is the expected
// list text.
struct EditCase {
    const char* name;
    int kind;
    std::function<void(FilterDialog&)> edit;
    std::function<bool(const CRARepViewFilter&)> fields;
    const char* summary;
};

}  // namespace

class TestFilterDialog : public QObject {
    Q_OBJECT
private slots:
    void editorsWriteTheFilterDataAndSummary()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        // Slot 0 holds report #1, whose view filter is copied afresh for every case.
        CLumoReport* report = demo.Get().reports.Slot(0);
        QVERIFY(report && report->ViewFilter());

        const EditCase cases[] = {
            {"functions", kFilterFunctions,
             [](FilterDialog& d) { QVERIFY(EditorOf<ProjectChecklistEditor>(d, kFilterFunctions)->Choose("main")); },
             [](const CRARepViewFilter& f) { return FunctionNames(f) == std::vector<std::string>{"main"}; },
             "main; (shown)"},
            {"functions hidden", kFilterFunctions,
             [](FilterDialog& d) {
                 auto* editor = EditorOf<ProjectChecklistEditor>(d, kFilterFunctions);
                 editor->Search()->setText(QStringLiteral("read_"));
                 editor->ChooseAll(true);  // only what the search shows
                 // Combo index 1 stores mode 0, shown as hidden. setCurrentIndex alone does not
                 // emit activated, so the signal is emitted by hand to reach the dialog.
                 d.ModeBox()->setCurrentIndex(1);
                 emit d.ModeBox()->activated(1);
             },
             [](const CRARepViewFilter& f) {
                 return FunctionNames(f) == std::vector<std::string>{"read_sensor"} && f.Mode(kFilterFunctions) == 0;
             },
             "read_sensor; (hidden)"},
            {"sources", kFilterSources,
             [](FilterDialog& d) {
                 // The source is chosen by its full path with a backslash, while the summary shows
                 // only the file name.
                 QVERIFY(EditorOf<ProjectChecklistEditor>(d, kFilterSources)->Choose(QStringLiteral("src\\main.c")));
             },
             [](const CRARepViewFilter& f) { return f.Sources().size() == 1; }, "main.c; (shown)"},
            {"step kinds", kFilterStepKinds,
             [](FilterDialog& d) {
                 QVERIFY(EditorOf<ValueChecklistEditor>(d, kFilterStepKinds)->Choose(QStringLiteral("FuncIn")));
                 QVERIFY(EditorOf<ValueChecklistEditor>(d, kFilterStepKinds)->Choose(QStringLiteral("Decision(if)")));
             },
             [](const CRARepViewFilter& f) { return f.StepKinds() == std::vector<uint32_t>{0x20, 0x20019}; },
             "FuncIn;Decision(if); (shown)"},
            {"time stamps", kFilterTime,
             [](FilterDialog& d) {
                 auto* t = EditorOf<TimeRangeEditor>(d, kFilterTime);
                 t->StartSet()->setChecked(true);
                 t->Start()->setText(QStringLiteral("10"));
                 // Unit index 1 is microseconds and index 2 milliseconds, and times are stored in
                 // nanoseconds: 10 us gives 10000 and 2 ms gives 2000000.
                 t->StartUnit()->setCurrentIndex(1);
                 t->EndSet()->setChecked(true);
                 t->End()->setText(QStringLiteral("2"));
                 t->EndUnit()->setCurrentIndex(2);
             },
             [](const CRARepViewFilter& f) {
                 const FilterTimeRange& t = f.Time();
                 return t.timeKind == 0 && !t.startOpen && t.start == 10000 && !t.endOpen && t.end == 2000000;
             },
             "10 us to 2 ms (shown)"},
            {"mark types", kFilterMarkTypes,
             [](FilterDialog& d) { EditorOf<MarkTypesEditor>(d, kFilterMarkTypes)->Type(2)->setChecked(false); },
             [](const CRARepViewFilter& f) { return f.MarkTypes() == std::array<int32_t, 3>{1, 0, 1}; },
             "Type 1;Type 3; (shown)"},
            {"performance", kFilterPerformance,
             [](FilterDialog& d) {
                 auto* p = EditorOf<PerformanceEditor>(d, kFilterPerformance);
                 p->Low()->setValue(10);
                 p->High()->setValue(90);
             },
             [](const CRARepViewFilter& f) { return f.PerformanceLow() == 10 && f.PerformanceHigh() == 90; },
             "Load 10% to 90% (shown)"},
            {"inputs", kFilterInputs,
             [](FilterDialog& d) {
                 auto* in = EditorOf<InputsEditor>(d, kFilterInputs);
                 in->Watched(1)->setChecked(true);
                 // Level index 1 sets channel 1 to 1, shown as "L-Ch1:1", while channel 2 keeps
                 // level 0.
                 in->Level(1)->setCurrentIndex(1);
                 in->Watched(2)->setChecked(true);
             },
             [](const CRARepViewFilter& f) {
                 return f.Inputs().digitalMask == 0x30 && f.Inputs().digitalLevels == 0x10;
             },
             "L-Ch1:1;L-Ch2:0; (shown)"},
            {"cores", kFilterCores,
             [](FilterDialog& d) {
                 auto* c = EditorOf<CoresEditor>(d, kFilterCores);
                 c->Core(0)->setChecked(true);
                 // Checking cores 0 and 2 gives 5 in the first mask word, bits 0 and 2, with the
                 // second word left at zero.
                 c->Core(2)->setChecked(true);
             },
             [](const CRARepViewFilter& f) { return f.CoreMask() == std::vector<uint32_t>{5, 0}; },
             "Core 0;Core 2; (shown)"},
            {"module names", kFilterModuleNames,
             [](FilterDialog& d) {
                 auto* t = EditorOf<TextListEditor>(d, kFilterModuleNames);
                 t->Texts()->Input()->setText(QStringLiteral("drivers"));
                 // AddTyped moves the typed text into the list; typing alone adds nothing.
                 t->Texts()->AddTyped();
             },
             [](const CRARepViewFilter& f) { return f.ModuleNames() == std::vector<std::string>{"drivers"}; },
             "drivers; (shown)"},
            {"context numbers", kFilterContextNumbers,
             [](FilterDialog& d) {
                 auto* t = EditorOf<TextListEditor>(d, kFilterContextNumbers);
                 t->Texts()->Input()->setText(QStringLiteral("7"));
                 // The context number is typed as text and stored as the number 7.
                 t->Texts()->AddTyped();
             },
             [](const CRARepViewFilter& f) { return f.ContextNumbers() == std::vector<uint32_t>{7}; },
             "7; (shown)"},
            {"object kinds", kFilterObjectKinds,
             [](FilterDialog& d) {
                 QVERIFY(EditorOf<ValueChecklistEditor>(d, kFilterObjectKinds)->Choose(QStringLiteral("Kind 1")));
             },
             [](const CRARepViewFilter& f) { return f.ObjectKinds() == std::vector<uint32_t>{1}; },
             "Kind 1; (shown)"},
            {"hide special steps", kFilterHideSpecial,
             [](FilterDialog& d) {
                 // This condition has no editor of its own and is switched on only through the
                 // dialog's switch box.
                 d.SelectCondition(kFilterHideSpecial);
                 d.SwitchBox()->setChecked(true);
             },
             [](const CRARepViewFilter& f) { return f.IsOn(kFilterHideSpecial); }, "Special steps hidden"},
        };
        for (const EditCase& c : cases) {
            // Each case works on its own copy of the report's filter, so one case's edits never
            // reach the next.
            CRARepViewFilter filter = *report->ViewFilter();
            FilterDialog::Setup setup;
            // The dialog writes into filter as the editors change. That is why the checks below
            // read filter without pressing OK.
            FilterDialog dialog(filter, setup);
            c.edit(dialog);
            QVERIFY2(filter.IsOn(c.kind), c.name);
            QVERIFY2(c.fields(filter), c.name);
            QCOMPARE(Summary(dialog, c.kind), QString::fromLatin1(c.summary));
            QVERIFY2(dialog.OkButton()->isEnabled(), c.name);
            // Nothing else was switched on.
            for (int kind = CRARepViewFilter::kFirstKind; kind <= CRARepViewFilter::kLastKind; ++kind)
                QVERIFY2(kind == c.kind || !filter.IsOn(kind), c.name);
        }
    }

    void clearOneAndAll()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        CRARepViewFilter filter = *demo.Get().reports.Slot(0)->ViewFilter();
        FilterDialog dialog(filter, FilterDialog::Setup());
        // Three conditions are set up so that clearing one can be seen to leave the other two on.
        EditorOf<ProjectChecklistEditor>(dialog, kFilterFunctions)->Choose(QStringLiteral("control"));
        EditorOf<MarkTypesEditor>(dialog, kFilterMarkTypes)->Type(1)->setChecked(false);
        auto* time = EditorOf<TimeRangeEditor>(dialog, kFilterTime);
        time->StartSet()->setChecked(true);
        time->Start()->setText(QStringLiteral("5"));
        dialog.ModeBox()->setCurrentIndex(1);
        emit dialog.ModeBox()->activated(1);
        // Combo index 1 means mode 0 in the filter data.
        QCOMPARE(filter.Mode(kFilterTime), 0);

        // ClearCondition acts on the condition selected last, here the time range picked by the
        // last EditorOf call.
        dialog.ClearCondition();  // the time range: off, open, mode 1, editor shows it
        QVERIFY(!filter.IsOn(kFilterTime) && filter.Time().startOpen && filter.Mode(kFilterTime) == 1);
        QVERIFY(!time->StartSet()->isChecked());
        // After the clear, the combo is back at index 0, which matches mode 1.
        QCOMPARE(dialog.ModeBox()->currentIndex(), 0);
        QVERIFY(filter.IsOn(kFilterFunctions) && filter.IsOn(kFilterMarkTypes));

        dialog.ClearAll();
        // After ClearAll, IsOn(0) is false, just as for the untouched report filter checked in the
        // OK test.
        QVERIFY(!filter.IsOn(0));
        QVERIFY(filter.Functions().empty());
        QCOMPARE(filter.MarkTypes(), (std::array<int32_t, 3>{1, 1, 1}));
        auto* functions = EditorOf<ProjectChecklistEditor>(dialog, kFilterFunctions);
        // The demo project has seven functions, and none is chosen after the clear.
        QCOMPARE(functions->CountLabel()->text(), QStringLiteral("0 of 7 chosen"));
        QVERIFY(EditorOf<MarkTypesEditor>(dialog, kFilterMarkTypes)->Type(1)->isChecked());
    }

    void problemsKeepOkOff()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        CRARepViewFilter filter = *demo.Get().reports.Slot(0)->ViewFilter();
        FilterDialog dialog(filter, FilterDialog::Setup());
        auto* time = EditorOf<TimeRangeEditor>(dialog, kFilterTime);
        time->StartSet()->setChecked(true);
        time->Start()->setText(QStringLiteral("5"));
        time->StartUnit()->setCurrentIndex(2);  // 5 ms
        time->EndSet()->setChecked(true);
        time->End()->setText(QStringLiteral("100"));
        time->EndUnit()->setCurrentIndex(1);  // 100 us: before the start
        QVERIFY(!dialog.OkButton()->isEnabled());
        QVERIFY(dialog.ProblemLabel()->text().contains(QStringLiteral("start lies after the end")));
        // The start stays at 5,000,000 ns; the dialog reports the problem instead of reordering
        // the range.
        QCOMPARE(filter.Time().start, uint64_t(5000000));  // never swapped
        // With unit index 3, the end of 100 no longer lies before the 5 ms start, so OK comes
        // back.
        time->EndUnit()->setCurrentIndex(3);
        QVERIFY(dialog.OkButton()->isEnabled());
        // An empty end while the end is switched on is a problem of its own.
        time->End()->clear();
        QVERIFY(!dialog.OkButton()->isEnabled());
        QVERIFY(dialog.ProblemLabel()->text().contains(QStringLiteral("type the end")));
        // Switching the end off leaves the range open at the end, which is valid.
        time->EndSet()->setChecked(false);
        QVERIFY(dialog.OkButton()->isEnabled());

        auto* perf = EditorOf<PerformanceEditor>(dialog, kFilterPerformance);
        perf->Low()->setValue(70);
        // A low percentage above the high one is reported the same way.
        perf->High()->setValue(20);
        QVERIFY(!dialog.OkButton()->isEnabled());
        QVERIFY(dialog.ProblemLabel()->text().contains(QStringLiteral("low percentage lies above")));
        // ClearCondition now clears the performance condition, the last one selected, and with it
        // the problem.
        dialog.ClearCondition();
        QVERIFY(dialog.OkButton()->isEnabled());
    }

    void previewEqualsTheRowsTheReportShows()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        CLumoReport* report = demo.Get().reports.Slot(0);
        CRARepViewFilter filter = *report->ViewFilter();
        // FilterSetupFor gives the dialog the report to preview against; a zero delay starts each
        // preview at once.
        FilterDialog::Setup setup = FilterSetupFor(*report);
        setup.previewDelayMs = 0;
        FilterDialog dialog(filter, setup);
        QVERIFY(WaitForPreview(dialog));
        const qulonglong total = report->ReportData()->Data().TotalRecords();
        // Before any edit, the preview passes every record, and the total appears in locale
        // format.
        QVERIFY(dialog.PreviewLabel()->text().contains(QLocale().toString(total)));

        EditorOf<ProjectChecklistEditor>(dialog, kFilterFunctions)->Choose(QStringLiteral("control"));
        auto* time = EditorOf<TimeRangeEditor>(dialog, kFilterTime);
        time->EndSet()->setChecked(true);
        time->End()->setText(QStringLiteral("300"));
        time->EndUnit()->setCurrentIndex(1);
        // Any edit makes the shown preview stale until the new count arrives.
        QVERIFY(!dialog.PreviewCurrent());
        QVERIFY(WaitForPreview(dialog));
        const qulonglong passing = PreviewPassing(dialog);

        // The same filter through the report's own loader.
        *report->ViewFilter() = filter;
        // The edited filter is put into the report and the report reopened, so that its filtered
        // row count can be compared with the preview's.
        report->SetNeedsReopen(true);
        QCOMPARE(report->Reopen(), int(kReportOk));
        QVERIFY(report->ReportData()->IsFiltered());
        QCOMPARE(qulonglong(report->ReportData()->Data().RowCount()), passing);
        // The filter must let some records through but not all of them, or the comparison would
        // prove nothing.
        QVERIFY(passing > 0 && passing < total);
    }

    void okStoresAndReopensCancelChangesNothing()
    {
        ui::test::DemoShell demo;
        const std::unique_ptr<MainWindow> window = demo.StartWindow();
        QVERIFY(window);
        Shell& shell = demo.Get();
        CLumoReport* first = shell.reports.Slot(0);
        CLumoReport* second = shell.reports.Slot(1);
        QVERIFY(first != second);
        // Both reports live in the same environment folder, which is the condition for #2 to
        // follow #1's filter below.
        QCOMPARE(QString::fromStdString(first->EnvironmentFolder()), QString::fromStdString(second->EnvironmentFolder()));
        const QString settings = QString::fromStdString(first->FilterSettingsPath());
        // No settings file exists yet, so its appearance later shows that OK wrote it.
        QVERIFY(!QFile::exists(settings));

        ReportFilterEditor editor(window.get());
        // The driver stands in for the user: each time the dialog opens, the driver acts on it and
        // ends it.
        window->SetFilterEditor(&editor);
        QVERIFY(window->Action(MainWindow::kCmdFilterReport1)->isEnabled());
        window->RunCommand(MainWindow::kCmdShowReports);
        // The report view opens the difference tracer in the background; the wait ends once the
        // runner is idle and a tracer exists.
        QVERIFY(QTest::qWaitFor([&] { return !shell.runner.IsBusy() && DifferenceTracer(*window); }, 20000));

        // Cancel: edits are dropped, nothing is written or reopened.
        editor.SetDriver([](FilterDialog& dialog) {
            EditorOf<ProjectChecklistEditor>(dialog, kFilterFunctions)->Choose(QStringLiteral("control"));
            dialog.reject();
        });
        // After the cancel driver, the filter is off, no file has been written and the report is
        // not filtered.
        window->RunCommand(MainWindow::kCmdFilterReport1);
        QVERIFY(!first->ViewFilter()->IsOn(0));
        QVERIFY(!QFile::exists(settings));
        QVERIFY(!first->ReportData()->IsFiltered());

        // The difference list's 10603 opens the same dialog.
        QPointer<DiffStepTracerWindow> tracer = DifferenceTracer(*window);
        QVERIFY(tracer);
        QVERIFY(tracer->Action(DiffStepTracerWindow::kCmdFilterReport1)->isEnabled());
        bool shownFromList = false;
        editor.SetDriver([&shownFromList](FilterDialog& dialog) {
            shownFromList = true;
            dialog.reject();
        });
        tracer->Action(DiffStepTracerWindow::kCmdFilterReport1)->trigger();
        // The dialog may open after trigger returns, so the flag is waited for rather than checked
        // at once.
        QVERIFY(QTest::qWaitFor([&] { return shownFromList; }, 5000));
        QVERIFY(tracer);  // Cancel leaves the tracer as it was

        // OK: stored, reopened through the filter, #2 of the same folder follows,
        // and the difference tracer is built again on the reopened reports.
        qulonglong previewed = 0;
        editor.SetDriver([&previewed](FilterDialog& dialog) {
            EditorOf<ProjectChecklistEditor>(dialog, kFilterFunctions)->Choose(QStringLiteral("control"));
            QVERIFY(WaitForPreview(dialog));
            previewed = PreviewPassing(dialog);
            dialog.accept();
        });
        window->RunCommand(MainWindow::kCmdFilterReport1);
        // The reopen runs on the runner, so the checks wait until it is idle.
        QVERIFY(QTest::qWaitFor([&] { return !shell.runner.IsBusy(); }, 20000));
        QVERIFY(QFile::exists(settings));
        CRARepViewFilter readBack(&first->Project());
        // The filter is cleared before reading, so the read-back shows only what the file holds.
        readBack.Clear(0);
        ArchiveReader in(settings.toStdString());
        readBack.Serialize(in);
        QCOMPARE(FunctionNames(readBack), std::vector<std::string>{"control"});
        QVERIFY(readBack.IsOn(kFilterFunctions));
        QCOMPARE(FunctionNames(*first->ViewFilter()), std::vector<std::string>{"control"});
        QVERIFY(first->ReportData()->IsFiltered());
        // The reopened report has exactly the number of rows that the dialog's preview counted.
        QCOMPARE(qulonglong(first->ReportData()->Data().RowCount()), previewed);
        // Report #2 shares the folder, so it took the same filter and was reopened filtered as
        // well.
        QCOMPARE(FunctionNames(*second->ViewFilter()), std::vector<std::string>{"control"});
        QVERIFY(second->ReportData()->IsFiltered());
        // The old tracer is deleted and a new one is built on the reopened reports.
        QVERIFY(QTest::qWaitFor([&] { return tracer.isNull(); }, 5000));
        QVERIFY(DifferenceTracer(*window) != nullptr);
        CheckTracerAlignsFilteredRows(*DifferenceTracer(*window), "control");
        bool shown = false;
        for (QLabel* label : window->statusBar()->findChildren<QLabel*>())
            shown = shown || label->text().contains(QStringLiteral("filtered by Functions"));
        // Some status bar label must name the functions condition.
        QVERIFY(shown);
        // No file but the settings was left beside it.
        const QStringList files = QDir(QFileInfo(settings).path()).entryList({QStringLiteral("*.lumo.settings*")});
        // The pattern catches the settings file and any file written beside it under a longer
        // name; only the settings file may remain.
        QCOMPARE(files, QStringList{QFileInfo(settings).fileName()});
    }

    void unwritableSettingsKeepTheFilterInMemory()
    {
        ui::test::DemoShell demo;
        const std::unique_ptr<MainWindow> window = demo.StartWindow();
        QVERIFY(window);
        CLumoReport* first = demo.Get().reports.Slot(0);
        // A folder where the file should be: no file can take its name.
        const std::string settings = first->FilterSettingsPath();
        // A directory at the settings path makes writing the file fail.
        std::filesystem::create_directory(settings);
        ReportFilterEditor editor(window.get());
        window->SetFilterEditor(&editor);
        editor.SetDriver([](FilterDialog& dialog) {
            EditorOf<MarkTypesEditor>(dialog, kFilterMarkTypes)->Type(3)->setChecked(false);
            dialog.accept();
        });
        // The notifier count is taken first, so that exactly one new message can be expected for
        // the failed write.
        const int before = demo.Get().notifier.UnattendedMessages();
        window->RunCommand(MainWindow::kCmdFilterReport1);
        QVERIFY(QTest::qWaitFor([&] { return !demo.Get().runner.IsBusy(); }, 20000));
        QCOMPARE(demo.Get().notifier.UnattendedMessages(), before + 1);
        // Even though the write failed, the filter is on in memory and the report has been
        // reopened filtered.
        QVERIFY(first->ViewFilter()->IsOn(kFilterMarkTypes));
        QVERIFY(first->ReportData()->IsFiltered());
        // The directory is left in place, and no other settings file may be left in the
        // environment folder.
        QVERIFY(std::filesystem::is_directory(settings));
        for (const auto& entry : std::filesystem::directory_iterator(first->EnvironmentFolder()))
            QVERIFY2(entry.path().string().find(".lumo.settings.") == std::string::npos, entry.path().c_str());
    }
};

// QTEST_MAIN creates the application object the dialogs need and runs each private slot as one
// test.
QTEST_MAIN(TestFilterDialog)
#include "tst_filterdialog.moc"
