/*
 * Run starts the job on a worker thread and spins a local event loop on the GUI thread until the
 * job ends. Progress carries the worker's title, text and percentage to the GUI and the cancel
 * wish back to the job. A 30 ms timer polls it, shows ProgressDialog after the show delay and
 * copies the values into it. InputGate lives for the whole Run and swallows user input to the
 * windows open at the start. m_current and m_busy mark the running job, for CancelCurrent and for
 * nested calls.
 */
#include "ui/bridge/JobRunner.h"

#include "platform/IProgress.h"
#include "ui/bridge/ProgressDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace lumo::ui {

namespace {
constexpr int kPollMs = 30;
}

// What the worker tells the dialog; the dialog polls it.
class JobRunner::Progress : public IProgress {
public:
    void SetTitle(const std::string& title) override
    {
        std::lock_guard lock(m_mutex);
        m_title = title;
    }
    void SetText(const std::string& text) override
    {
        std::lock_guard lock(m_mutex);
        m_text = text;
    }
    bool Report(int percent) override
    {
        // Needs no lock because the percentage is atomic; the answer tells the job to keep going
        // until cancel is set.
        m_percent = percent;
        return !cancel;
    }
    QString Title() const
    {
        std::lock_guard lock(m_mutex);
        return QString::fromStdString(m_title);
    }
    QString Text() const
    {
        std::lock_guard lock(m_mutex);
        return QString::fromStdString(m_text);
    }
    int Percent() const { return m_percent; }

    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};

private:
    mutable std::mutex m_mutex;
    std::string m_title;
    std::string m_text;
    std::atomic<int> m_percent{0};
};

// Holds back user input to the windows that were up when the job started;
// windows that open during the job (the progress dialog, message boxes)
// take input as usual.
class JobRunner::InputGate : public QObject {
public:
    InputGate()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                m_blocked.insert(window);
        qApp->installEventFilter(this);
    }
    ~InputGate() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!IsUserInput(event->type()))
            return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (widget == nullptr)
            return event->type() == QEvent::Shortcut;  // the actions of the blocked windows
        // Returning true swallows the event; widgets inside a blocked window are matched through
        // their top-level window.
        return m_blocked.contains(widget->window());
    }

private:
    static bool IsUserInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

    QSet<QWidget*> m_blocked;
};

JobRunner::JobRunner(QObject* parent) : QObject(parent) {}
JobRunner::~JobRunner() = default;

void JobRunner::CancelCurrent()
{
    if (m_current != nullptr)
        m_current->cancel = true;
}

int JobRunner::Run(const std::function<int(IProgress&)>& job)
{
    if (m_busy)  // a job inside a job runs where it is, under the outer dialog
        return job(*m_current);

    Progress progress;
    m_current = &progress;
    m_busy = true;
    emit busyChanged(true);
    InputGate gate;
    QApplication::setOverrideCursor(Qt::BusyCursor);

    int result = 0;
    std::exception_ptr error;
    QEventLoop loop;
    // The worker's by-reference captures stay valid because join() below runs before any of them
    // leave scope.
    std::thread worker([&] {
        try {
            result = job(progress);
        } catch (...) {
            error = std::current_exception();
        }
        progress.done = true;
        // Wakes the loop at once; the timer also quits on done, and the check before exec skips
        // the loop if the job finished first.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    QPointer<ProgressDialog> dialog;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(kPollMs);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (progress.done) {
            loop.quit();
            return;
        }
        // A message box of the job stays on top: the dialog waits until it is answered.
        QWidget* modal = QApplication::activeModalWidget();
        // With the default 250 ms delay and 30 ms polls, the dialog shows on the first tick at or
        // after 250 ms, around 270 ms, unless a modal box is open.
        if (dialog.isNull() && clock.elapsed() >= m_showDelayMs && modal == nullptr) {
            dialog = new ProgressDialog(m_parentWindow);
            connect(dialog, &ProgressDialog::cancelRequested, this, [&progress] { progress.cancel = true; });
            dialog->show();
            emit progressShown(dialog);
        }
        if (!dialog.isNull()) {
            const QString title = progress.Title();
            dialog->setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
            dialog->SetText(progress.Text());
            dialog->SetPercent(progress.Percent());
            // A cancel from CancelCurrent, not from the dialog's button, is shown here too.
            if (progress.cancel && !dialog->CancelRequested())
                dialog->ShowCancelling();
        }
    });
    poll.start();
    if (!progress.done)
        loop.exec();
    worker.join();
    poll.stop();
    // Deleting a null pointer does nothing when the dialog was never shown.
    delete dialog.data();

    QApplication::restoreOverrideCursor();
    // Recorded even when the job finished anyway after being asked to stop.
    m_lastCancelled = progress.cancel;
    m_current = nullptr;
    m_busy = false;
    emit busyChanged(false);
    // Rethrown only after the busy state is reset, so the runner can take the next job.
    if (error)
        std::rethrow_exception(error);
    return result;
}

}  // namespace lumo::ui
