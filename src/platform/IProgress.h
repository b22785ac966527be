#pragma once
// Progress of a long operation. Report() answers false once the user asked to
// cancel; the operation then stops with its cancelled result.

#include <string>

namespace lumo {

class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetText(const std::string& text) = 0;
    // percent is 0..100; returns false when the operation should stop.
    virtual bool Report(int percent) = 0;
};

// A progress sink that shows nothing and never cancels.
class NullProgress : public IProgress {
public:
    void SetTitle(const std::string&) override {}
    void SetText(const std::string&) override {}
    bool Report(int) override { return true; }
};

// Cancels once the given percentage was reached (for tests of cancel paths).
class CancelAtProgress : public IProgress {
public:
    explicit CancelAtProgress(int cancelAt) : m_cancelAt(cancelAt) {}
    void SetTitle(const std::string&) override {}
    void SetText(const std::string&) override {}
    bool Report(int percent) override
    {
        if (percent >= m_cancelAt)
            m_cancelled = true;
        return !m_cancelled;
    }
    bool Cancelled() const { return m_cancelled; }

private:
    int m_cancelAt;
    bool m_cancelled = false;
};

}  // namespace lumo
