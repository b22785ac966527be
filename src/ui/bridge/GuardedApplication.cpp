/*
 * Wraps every event delivery in a try block and turns the first escaped exception into a critical
 * message box and an exit of the event loop.
 */
#include "ui/bridge/GuardedApplication.h"

#include "platform/ResourceTexts.h"

#include <QMessageBox>
#include <exception>
#include <new>

namespace lumo::ui {

namespace {
constexpr int kTextOutOfMemory = 26022;
constexpr int kTextUnexpected = 20492;
}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        Fail(QString::fromStdString(ResText(kTextOutOfMemory)));
    } catch (const std::exception& e) {
        Fail(QString::fromUtf8(e.what()));
    } catch (...) {
        Fail(QString::fromStdString(ResText(kTextUnexpected)));
    }
    // After a failure the event counts as not handled.
    return false;
}

void GuardedApplication::Fail(const QString& text)
{
    if (m_failed)
        return;  // one message for one failure
    m_failed = true;
    QMessageBox::critical(activeWindow(), applicationName(), text);
    // exit() ends the run loop with -1 once control returns to it.
    exit(kGuardExitCode);
}

}  // namespace lumo::ui
