#pragma once
// The core's messages and questions as message boxes. Callable from any
// thread: a worker's call is shown on the GUI thread and waits there for the
// user's answer.

#include "platform/INotifier.h"

#include <QObject>
#include <QPointer>

#include <QWidget>

namespace lumo::ui {

class GuiNotifier : public QObject, public INotifier {
    Q_OBJECT
public:
    explicit GuiNotifier(QObject* parent = nullptr);

    void Message(const std::string& text) override;
    bool Ask(const std::string& text) override;

    // The window the boxes belong to (none before the main window exists).
    void SetParentWindow(QWidget* window) { m_parentWindow = window; }
    // Tests and tools answer instead of a user: messages are only counted.
    void SetUnattended(bool unattended, bool answer = true);
    int UnattendedMessages() const { return m_unattendedMessages; }
    const QString& LastMessage() const { return m_lastMessage; }

private:
    bool Show(const QString& text, bool question);
    QWidget* BoxParent() const;

    QPointer<QWidget> m_parentWindow;
    bool m_unattended = false;
    bool m_unattendedAnswer = true;
    int m_unattendedMessages = 0;
    QString m_lastMessage;
};

}  // namespace lumo::ui
