#pragma once
// A part of a longer operation's progress: the part's 0..100 fill the range
// [from, to] of the whole. Texts and the cancel answer pass through.

#include "platform/IProgress.h"

namespace lumo {

class ScaledProgress : public IProgress {
public:
    ScaledProgress(IProgress& whole, int from, int to) : m_whole(whole), m_from(from), m_to(to) {}

    void SetTitle(const std::string& title) override { m_whole.SetTitle(title); }
    void SetText(const std::string& text) override { m_whole.SetText(text); }
    bool Report(int percent) override { return m_whole.Report(m_from + percent * (m_to - m_from) / 100); }

private:
    IProgress& m_whole;
    int m_from;
    int m_to;
};

}  // namespace lumo
