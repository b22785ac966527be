// The job runner with a real analysis: its dialog's Cancel stops the core,
// and a question asked on the worker is answered on the GUI thread.

#include "UiTestSupport.h"

#include "app/CLumoReport.h"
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
    void cancelInTheDialogStopsARealAnalysis()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        Shell& shell = demo.Get();
        // A zero delay shows the dialog at once, and rejecting it from a zero timer lets the
        // dialog come up before Cancel is pressed.
        shell.runner.SetShowDelay(0);
        connect(&shell.runner, &JobRunner::progressShown, this, [](QWidget* dialog) {
            QTimer::singleShot(0, dialog, [dialog] { static_cast<ProgressDialog*>(dialog)->reject(); });
        });
        // The job waits for the user's Cancel, then analyses with the same progress.
        CLumoReport& report = *shell.reports.Slot(0);
        bool cancelSeen = false;
        // The job polls for up to 5 s until Report turns false, then hands the cancelled progress
        // to the analysis, which therefore fails.
        const int result = shell.runner.Run([&](IProgress& progress) {
            for (int i = 0; i < 500 && progress.Report(0); ++i)
                QThread::msleep(10);
            cancelSeen = !progress.Report(0);
            return report.RunFunctionAnalysis(0, &shell.notifier, &progress);
        });
        QVERIFY(cancelSeen);
        QCOMPARE(result, int(kReportAnalysisFailed));
        QVERIFY(shell.runner.LastRunCancelled());
        QVERIFY(!report.IsAnalysed());
        QCOMPARE(shell.notifier.UnattendedMessages(), 0);  // a cancel tells nothing
        // The runner is idle again once Run returns.
        QVERIFY(!shell.runner.IsBusy());

        // The next run starts afresh and finishes.
        disconnect(&shell.runner, &JobRunner::progressShown, this, nullptr);
        // The same runner and report run again with a fresh cancel state and finish with
        // kReportOk.
        QCOMPARE(shell.runner.Run([&](IProgress& progress) { return report.RunFunctionAnalysis(0, &shell.notifier, &progress); }),
                 int(kReportOk));
        QVERIFY(!shell.runner.LastRunCancelled());
        QVERIFY(report.IsAnalysed());
    }

    void questionsFromTheWorkerAreAnsweredOnTheGuiThread()
    {
        GuiNotifier notifier;
        // In this unattended setting Ask records its question and, as checked below, answers
        // false.
        notifier.SetUnattended(true, false);
        JobRunner runner;
        QThread* worker = nullptr;
        bool answer = true;
        runner.Run([&](IProgress&) {
            // Ask is called on the worker thread; the question is counted and its text kept, as
            // checked below.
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
        // An exception thrown in the job is rethrown to the caller of Run, and the runner is not
        // left busy.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runner.Run([](IProgress&) -> int { throw std::runtime_error("broken"); }));
        QVERIFY(!runner.IsBusy());
    }
};

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
