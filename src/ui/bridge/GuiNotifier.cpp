/*
 * Shows messages as warnings and questions as Yes/No boxes, both routed through Show, which moves
 * to the GUI thread when needed.
 */
#include "ui/bridge/GuiNotifier.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace lumo::ui {

GuiNotifier::GuiNotifier(QObject* parent) : QObject(parent) {}

void GuiNotifier::SetUnattended(bool unattended, bool answer)
{
    m_unattended = unattended;
    m_unattendedAnswer = answer;
}

void GuiNotifier::Message(const std::string& text) { Show(QString::fromStdString(text), false); }

bool GuiNotifier::Ask(const std::string& text) { return Show(QString::fromStdString(text), true); }

QWidget* GuiNotifier::BoxParent() const
{
    // An open modal dialog, such as a job's progress dialog, becomes the parent so the box stays
    // above it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_parentWindow;
}

bool GuiNotifier::Show(const QString& text, bool question)
{
    if (QThread::currentThread() != thread()) {
        bool answer = false;
        QMetaObject::invokeMethod(
            this, [&] { answer = Show(text, question); }, Qt::BlockingQueuedConnection);
        return answer;
    }
    m_lastMessage = text;
    if (m_unattended) {
        ++m_unattendedMessages;
        return m_unattendedAnswer;
    }
    const QString title = QApplication::applicationName();
    if (question)
        return QMessageBox::question(BoxParent(), title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
               QMessageBox::Yes;
    QMessageBox::warning(BoxParent(), title, text);
    // A plain message always answers true.
    return true;
}

}  // namespace lumo::ui
