#pragma once
// How the core tells the user something or asks a yes/no question. The GUI
// shows message boxes, the CLI writes to stderr, tests record the calls.

#include <string>

namespace lumo {

class INotifier {
public:
    virtual ~INotifier() = default;
    virtual void Message(const std::string& text) = 0;
    // True for yes.
    virtual bool Ask(const std::string& text) = 0;
};

// Drops messages and answers every question with a fixed answer.
class SilentNotifier : public INotifier {
public:
    explicit SilentNotifier(bool answer = true) : m_answer(answer) {}
    void Message(const std::string&) override {}
    bool Ask(const std::string&) override { return m_answer; }

private:
    bool m_answer;
};

}  // namespace lumo
