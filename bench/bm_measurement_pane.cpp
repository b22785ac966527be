// The measurement pane over one function with millions of measurements: the
// period table of the demo's report #1 is refilled with N periods of one
// function, the pane lists them (index build), and then the list view's
// first paint, a jump to the last row, the sort by value and the reversal
// are timed; peak memory beside. Run it with two sizes to see that memory
// does not grow with the rows:
//
//   bm_measurement_pane [MEASUREMENTS]        (default 10000000)

#include "analysis/CFuncPeriodData.h"
#include "analysis/FuncTableNames.h"
#include "analysis/FunctionSummary.h"
#include "app/CLumoReport.h"
#include "mxgen/DemoWorkspace.h"
#include "project/CRAFuncProp.h"
#include "project/CRAStepProp.h"
#include "report/CMXReportDataMgr.h"
#include "support/ScaleBench.h"
#include "ui/bridge/GuardedApplication.h"
#include "ui/views/VirtualListView.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MeasurementPaneDock.h"
#include "ui/windows/Shell.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace lumo;
using namespace lumo::ui;
using lumo::bench::Clock;
using lumo::bench::Seconds;

namespace {

// The row of the comparison list whose first function is named so; -1 when none.
int RowOf(ComparisonModes& modes, const std::string& name)
{
    const auto& rows = modes.List().Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].function1 && rows[i].function1->ShownName() == name)
            return int(i);
    return -1;
}

bool FillPeriods(CLumoReport& report, const CRAFuncProp& function, uint64_t count)
{
    CFuncPeriodData& table = report.FunctionTable(FuncTable::FunctionPeriod);
    if (!table.Open(FuncTableFileName(FuncTable::FunctionPeriod, false)))
        return false;
    table.SetDescriptor(report.ReportData()->Data().Field());
    const uint32_t key = function.Key().Value();
    const uint16_t number = EntryStepOf(function)->Number().Value();
    uint64_t value = 12345;
    for (uint64_t i = 0; i < count; ++i) {
        value = value * 6364136223846793005ULL + 1442695040888963407ULL;  // values in no order
        if (!table.AddRecord(uint32_t(i * 8 + 7), int64_t(1000 + (value >> 40) % 100000), key, number,
                             uint32_t(i * 8), false))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const uint64_t measurements = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10'000'000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    QTemporaryDir work;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    GuardedApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    const mxgen::DemoWorkspace demo = mxgen::WriteDemoWorkspace(work.path().toStdString());
    Shell shell;
    shell.notifier.SetUnattended(true);
    auto choose = [&](CRAProject&, ReportChoice& first, ReportChoice& second) {
        first = {demo.environmentName, demo.report1Folder, "", ""};
        second = {demo.environmentName, demo.report2Folder, "", ""};
        return true;
    };
    if (!shell.Start({demo.projectFile, "EV"}, choose)) {
        std::fprintf(stderr, "bm_measurement_pane: the demo did not start\n");
        return 1;
    }
    MainWindow window(shell);
    window.resize(1600, 1000);
    window.show();
    QApplication::processEvents();
    window.RunCommand(MainWindow::kCmdModePeriod);
    ComparisonModes& modes = window.Modes();
    const int row = RowOf(modes, "control");
    if (row < 0)
        return 1;
    const long before = bench::PeakResidentKb();

    auto start = Clock::now();
    if (!FillPeriods(*shell.reports.Slot(0), *modes.List().Rows()[size_t(row)].function1, measurements))
        return 1;
    const double fill = Seconds(start);

    start = Clock::now();
    modes.ShowRow(size_t(row));
    const double index = Seconds(start);
    MeasurementPaneDock& pane = *window.PaneDock(ComparisonModes::kPeriodPane1);
    VirtualListView& view = pane.View();
    QApplication::processEvents();

    start = Clock::now();
    view.viewport()->repaint();
    const double firstPaint = bench::Milliseconds(start);

    start = Clock::now();
    view.SelectRow(view.Model()->RowCount() - 1);
    view.viewport()->repaint();
    const double jumpLast = bench::Milliseconds(start);

    start = Clock::now();
    pane.SortByColumn(1);
    view.viewport()->repaint();
    const double sort = Seconds(start);

    start = Clock::now();
    view.SelectRow(view.Model()->RowCount() / 2);
    view.viewport()->repaint();
    const double jumpMiddleSorted = bench::Milliseconds(start);

    start = Clock::now();
    pane.SortByColumn(1);  // the second click only reverses
    view.viewport()->repaint();
    const double reverse = bench::Milliseconds(start);

    const long after = bench::PeakResidentKb();
    std::printf("measurements=%llu rows=%lld table_fill_s=%.3f index_build_s=%.3f first_paint_ms=%.2f "
                "jump_last_ms=%.2f sort_by_value_s=%.3f jump_middle_sorted_ms=%.2f reverse_ms=%.2f "
                "peak_kb_before=%ld peak_kb_after=%ld\n",
                static_cast<unsigned long long>(measurements), static_cast<long long>(view.Model()->RowCount()),
                fill, index, firstPaint, jumpLast, sort, jumpMiddleSorted, reverse, before, after);
    window.close();
    shell.app.ExitInstance();
    return 0;
}
