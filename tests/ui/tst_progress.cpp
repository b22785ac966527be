// The job runner with a real analysis: its dialog's Cancel stops the core,
// and a question asked on the worker is answered on the GUI thread.

#include "UiTestSupport.h"

#include "app/CLumoReport.h"
#include "mxgen/ScaleWorkspace.h"
#include "platform/IProgress.h"
#include "ui/bridge/JobRunner.h"
#include "ui/bridge/ProgressDialog.h"

#include <QThread>
#include <QtTest>

using namespace lumo;
using namespace lumo::ui;

class TestProgress : public QObject {
    Q_OBJECT
private slots:
    void cancelStopsARealAnalysis()
    {
        lumo::test::TempDir config;
        lumo::test::TempDir work;
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        mxgen::ScaleOptions options;
        options.records = 3'000'000;
        const mxgen::ScaleWorkspace workspace = mxgen::WriteScaleWorkspace(work.Path(), options);

        Shell shell;
        shell.notifier.SetUnattended(true);
        auto choose = [&](CRAProject&, ReportChoice& first, ReportChoice& second) {
            first = {"Scale", workspace.reportFolders.at(0), "", ""};
            second = first;
            return true;
        };
        QVERIFY(shell.Start({workspace.projectFile, "EV"}, choose));
        shell.runner.SetShowDelay(0);
        connect(&shell.runner, &JobRunner::progressShown, this, [](QWidget* dialog) {
            QTimer::singleShot(0, dialog, [dialog] { static_cast<ProgressDialog*>(dialog)->reject(); });
        });
        CLumoReport& report = *shell.reports.Slot(0);
        const int result =
            shell.runner.Run([&](IProgress& progress) { return report.RunFunctionAnalysis(0, &shell.notifier, &progress); });
        QCOMPARE(result, int(kReportAnalysisFailed));
        QVERIFY(shell.runner.LastRunCancelled());
        QVERIFY(!report.IsAnalysed());
        QVERIFY(!shell.runner.IsBusy());
        unsetenv("XDG_CONFIG_HOME");
    }

    void questionsFromTheWorkerAreAnsweredOnTheGuiThread()
    {
        GuiNotifier notifier;
        notifier.SetUnattended(true, false);
        JobRunner runner;
        QThread* worker = nullptr;
        bool answer = true;
        runner.Run([&](IProgress&) {
            worker = QThread::currentThread();
            answer = notifier.Ask("Go on?");
            return 0;
        });
        QVERIFY(worker != QThread::currentThread());
        QVERIFY(!answer);
        QCOMPARE(notifier.UnattendedMessages(), 1);
        QCOMPARE(notifier.LastMessage(), QStringLiteral("Go on?"));
    }

    void aJobsExceptionReachesTheCaller()
    {
        JobRunner runner;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runner.Run([](IProgress&) -> int { throw std::runtime_error("broken"); }));
        QVERIFY(!runner.IsBusy());
    }
};

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
