// The difference list over two large reports: a "mxgen scale --diff-rate"
// workspace is opened as the GUI opens it (start-up, command 10587 with the
// record difference), then the list's first paint after the difference
// exists, a jump to the last row (End in the left list), a page down in
// the middle, and the next-difference command are timed, each until both
// lists, the strip and the overview bars have painted. Memory: the peak
// before the lists exist and the growth of the resident set while they
// work. Run it on two sizes to see the times and the growth stay flat:
//
//   bm_diff_list WORKSPACE   (a folder written by mxgen scale ... --diff-rate R)

#include "platform/IProgress.h"
#include "report/CMXReportDataMgr.h"
#include "support/ScaleBench.h"
#include "ui/bridge/GuardedApplication.h"
#include "ui/views/DiffListView.h"
#include "ui/views/VirtualListView.h"
#include "ui/windows/DiffStepTracerWindow.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/Shell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace lumo;
using namespace lumo::ui;
using lumo::bench::Clock;
using lumo::bench::Seconds;

namespace {

// Runs an action and paints the whole difference list at once; the median
// of five runs (each from the same place) in milliseconds.
template <class Prepare, class Act>
double Timed(DiffListView& list, Prepare prepare, Act act)
{
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        prepare();
        QApplication::processEvents();
        const auto start = Clock::now();
        act();
        list.repaint();
        runs.push_back(bench::Milliseconds(start));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void Key(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bm_diff_list WORKSPACE (written by mxgen scale --diff-rate R)\n");
        return 2;
    }
    const std::string project = (std::filesystem::path(argv[1]) / "project.prj").string();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    GuardedApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    Shell shell;
    shell.notifier.SetUnattended(true);  // "compare the many records now?" Yes.
    auto choose = [&](CRAProject& startup, ReportChoice& first, ReportChoice& second) {
        const std::string environment = (std::filesystem::path(argv[1]) / "Scale").string();
        first = {"Scale", (std::filesystem::path(environment) / "Run1").string(), "", ""};
        second = {"Scale", (std::filesystem::path(environment) / "Run2").string(), "", ""};
        (void)startup;
        return true;
    };
    auto start = Clock::now();
    if (!shell.Start({project, "EV"}, choose)) {
        std::fprintf(stderr, "bm_diff_list: the start-up failed: %s\n", shell.app.ErrorText().c_str());
        return 1;
    }
    const double startup = Seconds(start);
    MainWindow window(shell);
    window.resize(1600, 1000);
    window.show();
    QApplication::processEvents();
    const long peakBeforeDiff = bench::PeakResidentKb();

    start = Clock::now();
    window.RunCommand(MainWindow::kCmdShowReports);  // the record difference and the lists
    const double open = Seconds(start);
    auto* tracer = qobject_cast<DiffStepTracerWindow*>(window.MdiArea()->subWindowList().value(0)->widget());
    if (tracer == nullptr || !tracer->Document().IsBuilt()) {
        std::fprintf(stderr, "bm_diff_list: the difference was not built\n");
        return 1;
    }
    DiffListView& list = *tracer->List();
    VirtualListView& left = *list.List(0);
    const long residentBefore = bench::ResidentKb();

    start = Clock::now();
    list.repaint();
    const double firstPaint = bench::Milliseconds(start);

    const qint64 rows = left.Model()->RowCount();
    const double jumpLast = Timed(list, [&] { left.SelectRow(rows / 3); }, [&] { Key(&left, Qt::Key_End); });
    const double pageDown = Timed(list, [&] { left.SelectRow(rows / 2); }, [&] { Key(&left, Qt::Key_PageDown); });
    const double nextDifference = Timed(list, [&] { left.SelectRow(rows / 2); },
                                        [&] { tracer->RunCommand(DiffStepTracerWindow::kCmdNextDifference); });
    const double stepForward =
        Timed(list, [&] { left.SelectRow(rows / 2); }, [&] { tracer->RunCommand(DiffStepTracerWindow::kCmdStepNext); });

    const long residentAfter = bench::ResidentKb();
    if (std::getenv("LUMO_BENCH_PARTS")) {
        // Where the time of a jump goes: the lists alone, and the source side.
        const double listsOnly = Timed(list, [&] { left.SelectRow(rows / 3); }, [&] {
            tracer->Document().ChooseRow(0, rows - 1);
            list.ShowCurrent(0);
        });
        const double job = Timed(list, [] {}, [&] { shell.runner.Run([](IProgress&) { return 1; }); });
        std::printf("lists_only_jump_ms=%.2f empty_job_ms=%.2f\n", listsOnly, job);
    }
    std::printf("records1=%lld records2=%lld blocks=%zu startup_s=%.2f open_with_difference_s=%.2f "
                "first_paint_ms=%.2f jump_last_ms=%.2f page_down_ms=%.2f next_difference_ms=%.2f step_ms=%.2f "
                "peak_kb_before_difference=%ld peak_kb=%ld rss_kb_lists_start=%ld rss_kb_lists_end=%ld\n",
                static_cast<long long>(tracer->Document().RowCount(0)),
                static_cast<long long>(tracer->Document().RowCount(1)), tracer->Document().Items().size(), startup,
                open, firstPaint, jumpLast, pageDown, nextDifference, stepForward, peakBeforeDiff,
                bench::PeakResidentKb(), residentBefore, residentAfter);
    window.close();
    shell.app.ExitInstance();
    return 0;
}
