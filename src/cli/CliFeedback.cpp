/*
 * Implements the command-line feedback. Messages are flattened by OneLine and written to stderr
 * with a flush. A handler records the first SIGINT or SIGTERM in an atomic, which
 * CliProgress::Report and ThrowIfCancelled both poll, so a cancel is noticed at the next report or
 * check. CliProgress redraws one stderr line only when the percent changes.
 */
#include "cli/CliFeedback.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace lumo::cli {

namespace {

std::atomic<int> g_cancelSignal{0};

extern "C" void OnCancelSignal(int signal)
{
    // The handler only stores the signal number; the work notices it by polling CancelSignal.
    g_cancelSignal.store(signal);
    std::signal(signal, SIG_DFL);  // a second signal ends the process at once
}

bool EndsSentence(char c)
{
    return c == ':' || c == '.' || c == ';' || c == '!' || c == '?' || c == ',';
}

void WriteLine(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

std::string OneLine(const std::string& text)
{
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            // Swallows the rest of a run of breaks and blanks, so "a\r\n\n  b" joins as "a; b".
            while (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r' || text[i + 1] == ' '))
                ++i;
            // A break at the end of the text adds nothing. After a colon only a blank is added:
            // "Error:\nx" gives "Error: x".
            if (!line.empty() && i + 1 < text.size())
                line += EndsSentence(line.back()) ? " " : "; ";
        } else if (c == '\t') {
            line += ' ';
        } else if (c == '\0') {
            line += "\\0";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            line += escaped;
        } else {
            line += c;
        }
    }
    return line;
}

void PrintError(const std::string& text)
{
    WriteLine("mxlumo: " + OneLine(text));
}

void PrintWarning(const std::string& text)
{
    WriteLine("mxlumo: warning: " + OneLine(text));
}

void InstallCancelHandlers()
{
    std::signal(SIGINT, OnCancelSignal);
    std::signal(SIGTERM, OnCancelSignal);
}

int CancelSignal()
{
    return g_cancelSignal.load();
}

void ThrowIfCancelled()
{
    if (CancelSignal() != 0)
        throw Cancelled();
}

void CliNotifier::Message(const std::string& text)
{
    PrintError(text);
}

bool CliNotifier::Ask(const std::string& text)
{
    // The question and its fixed answer are printed as one line, so a log shows what was assumed.
    PrintError(text + " [" + (m_answer ? "yes" : "no") + "]");
    return m_answer;
}

std::string CollectingNotifier::FailureText(const std::string& failure) const
{
    std::string text;
    // An empty failure counts as already shown, so only the messages are joined.
    bool failureShown = failure.empty();
    for (const std::string& message : m_messages) {
        text += (text.empty() ? "" : "\n") + message;
        failureShown = failureShown || message == failure;
    }
    if (!failureShown)
        text += (text.empty() ? "" : "\n") + failure;
    return text;
}

CliProgress::CliProgress() : m_terminal(::isatty(STDERR_FILENO) == 1) {}

CliProgress::~CliProgress()
{
    // Ends the bar's line so that later output starts on a fresh line.
    if (m_drawn)
        std::fputc('\n', stderr);
}

void CliProgress::SetTitle(const std::string& title)
{
    m_title = title;
}

void CliProgress::SetText(const std::string& text)
{
    m_text = text;
}

bool CliProgress::Report(int percent)
{
    // Checked before drawing, so once cancelled the bar is no longer updated.
    if (CancelSignal() != 0)
        return false;
    if (percent != m_percent) {
        m_percent = percent;
        Draw();
    }
    return true;
}

void CliProgress::Draw()
{
    if (!m_terminal)
        return;
    constexpr int kWidth = 30;
    // Clamped to the bar: 50 fills 15 of 30 marks, and the initial -1 fills none.
    int filled = m_percent < 0 ? 0 : (m_percent > 100 ? kWidth : m_percent * kWidth / 100);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kWidth, '.');
    const std::string& label = m_text.empty() ? m_title : m_text;
    // "\r" returns to the line start and "\033[K" erases what a longer earlier label left behind.
    // The label is cut to 40 characters.
    std::fprintf(stderr, "\r[%s] %3d%% %.40s\033[K", bar.c_str(), m_percent, label.c_str());
    std::fflush(stderr);
    m_drawn = true;
}

}  // namespace lumo::cli
