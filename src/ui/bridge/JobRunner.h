#pragma once
// Runs the core's long work on a worker thread while the GUI stays live: a
// modal progress dialog appears once the job takes longer than a moment,
// its Cancel reaches the core through IProgress::Report, and user input to
// the other windows is held back until the job has ended. Run() returns
// when the job is done, with the job's result; an exception of the job is
// thrown again on the GUI thread.

#include "app/ComparisonModes.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>

#include <QWidget>

namespace lumo::ui {

class JobRunner : public QObject, public IJobRunner {
    Q_OBJECT
public:
    static constexpr int kDefaultShowDelayMs = 250;

    explicit JobRunner(QObject* parent = nullptr);
    ~JobRunner() override;

    int Run(const std::function<int(IProgress&)>& job) override;
    bool LastRunCancelled() const override { return m_lastCancelled; }

    bool IsBusy() const { return m_busy; }
    // Asks the running job to stop (the progress answers false from now on).
    void CancelCurrent();
    // The window the progress dialog is centred on.
    void SetParentWindow(QWidget* window) { m_parentWindow = window; }
    // How long a job may run before its dialog shows; 0 shows it at once.
    void SetShowDelay(int milliseconds) { m_showDelayMs = milliseconds; }

signals:
    void busyChanged(bool busy);
    // The dialog of the running job is up (for tests and tools).
    void progressShown(QWidget* dialog);

private:
    class Progress;
    class InputGate;

    QPointer<QWidget> m_parentWindow;
    int m_showDelayMs = kDefaultShowDelayMs;
    bool m_busy = false;
    bool m_lastCancelled = false;
    Progress* m_current = nullptr;
};

}  // namespace lumo::ui
