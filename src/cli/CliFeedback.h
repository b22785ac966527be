#pragma once
// How the command-line tool tells the user things: every message is one line
// "mxlumo: ..." on stderr (texts made for message boxes are joined onto one
// line), questions take their default answer, progress is a bar on stderr
// when it is a terminal (and nothing otherwise). SIGINT and SIGTERM cancel
// the work through the progress: the command stops as if Cancel was pressed.

#include "platform/INotifier.h"
#include "platform/IProgress.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace lumo::cli {

// The text on one line: a line break (with the blanks around it) becomes a
// blank after a colon or a sentence's end and "; " otherwise; other control
// characters are shown escaped ("\0", "\x1B"), so nothing cuts the line.
std::string OneLine(const std::string& text);
// "mxlumo: <text>" and "mxlumo: warning: <text>", each on one line.
void PrintError(const std::string& text);
void PrintWarning(const std::string& text);

// Cancelling on SIGINT and SIGTERM: the first signal asks the work to stop
// (the progress answers "cancelled" from then on); a second one ends the
// process at once, which leaves no work file behind either.
void InstallCancelHandlers();
// The signal that asked to cancel; 0 when none did.
int CancelSignal();
// Thrown where a command notices the cancel between progress reports.
class Cancelled : public std::runtime_error {
public:
    Cancelled() : std::runtime_error("cancelled") {}
};
// Throws Cancelled once a signal asked to cancel.
void ThrowIfCancelled();

class CliNotifier : public INotifier {
public:
    explicit CliNotifier(bool answer = true) : m_answer(answer) {}
    void Message(const std::string& text) override;
    bool Ask(const std::string& text) override;

private:
    bool m_answer;
};

// Keeps the messages of a step instead of printing them, so that a failure
// ends in one message that names them.
class CollectingNotifier : public INotifier {
public:
    void Message(const std::string& text) override { m_messages.push_back(text); }
    bool Ask(const std::string&) override { return true; }
    const std::vector<std::string>& Messages() const { return m_messages; }
    // The messages and the failure's own text (when not among them) joined
    // on one line.
    std::string FailureText(const std::string& failure) const;

private:
    std::vector<std::string> m_messages;
};

class CliProgress : public IProgress {
public:
    CliProgress();
    ~CliProgress() override;
    void SetTitle(const std::string& title) override;
    void SetText(const std::string& text) override;
    // False once a signal asked to cancel.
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
