#pragma once
// The application object of the GUI with the run loop's guard: an exception
// that escapes an event handler is shown in one message box (out of memory,
// the exception's own text, or the unexpected-error text) and ends the run
// loop with -1, so that the program shuts down in order.

#include <QApplication>

namespace lumo::ui {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    static constexpr int kGuardExitCode = -1;

private:
    void Fail(const QString& text);
    bool m_failed = false;
};

}  // namespace lumo::ui
