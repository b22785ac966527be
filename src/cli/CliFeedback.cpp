#include "cli/CliFeedback.h"

#include <cstdio>
#include <unistd.h>

namespace lumo::cli {

void CliNotifier::Message(const std::string& text)
{
    std::fprintf(stderr, "mxlumo: %s\n", text.c_str());
}

bool CliNotifier::Ask(const std::string& text)
{
    std::fprintf(stderr, "mxlumo: %s [%s]\n", text.c_str(), m_answer ? "yes" : "no");
    return m_answer;
}

CliProgress::CliProgress() : m_terminal(::isatty(STDERR_FILENO) == 1) {}

CliProgress::~CliProgress()
{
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
    int filled = m_percent < 0 ? 0 : (m_percent > 100 ? kWidth : m_percent * kWidth / 100);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kWidth, '.');
    const std::string& label = m_text.empty() ? m_title : m_text;
    std::fprintf(stderr, "\r[%s] %3d%% %.40s\033[K", bar.c_str(), m_percent, label.c_str());
    std::fflush(stderr);
    m_drawn = true;
}

}  // namespace lumo::cli
