#pragma once
// How the command-line tool tells the user things: messages go to stderr,
// questions take their default answer, progress is a bar on stderr when it is
// a terminal (and nothing otherwise).

#include "platform/INotifier.h"
#include "platform/IProgress.h"

#include <string>

namespace lumo::cli {

class CliNotifier : public INotifier {
public:
    explicit CliNotifier(bool answer = true) : m_answer(answer) {}
    void Message(const std::string& text) override;
    bool Ask(const std::string& text) override;

private:
    bool m_answer;
};

class CliProgress : public IProgress {
public:
    CliProgress();
    ~CliProgress() override;
    void SetTitle(const std::string& title) override;
    void SetText(const std::string& text) override;
    bool Report(int percent) override;

private:
    void Draw();
    bool m_terminal;
    bool m_drawn = false;
    std::string m_title;
    std::string m_text;
    int m_percent = -1;
};

}  // namespace lumo::cli
