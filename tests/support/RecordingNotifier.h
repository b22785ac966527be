#pragma once
// An INotifier that remembers what it was told and answers from a script.

#include "platform/INotifier.h"

#include <string>
#include <vector>

namespace lumo::test {

class RecordingNotifier : public INotifier {
public:
    explicit RecordingNotifier(bool answer = true) : m_answer(answer) {}
    void Message(const std::string& text) override { messages.push_back(text); }
    bool Ask(const std::string& text) override
    {
        questions.push_back(text);
        return m_answer;
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;

private:
    bool m_answer;
};

}  // namespace lumo::test
