/*
 * Runs one filter count at a time on a worker thread and keeps at most one newer request waiting.
 * Each run gets its own cancel flag. A generation counter, bumped by every Request and Invalidate,
 * lets Finished drop results that are no longer wanted. The worker posts Finished back to the GUI
 * thread, which joins the thread and starts the waiting request if there is one.
 */
#include "ui/bridge/FilterPreviewer.h"

#include "platform/IProgress.h"

#include <QMetaObject>
#include <QPointer>

namespace lumo::ui {

// Cancels once asked to; tells the previewer each new percentage.
class FilterPreviewer::Progress : public IProgress {
public:
    Progress(FilterPreviewer* owner, std::shared_ptr<std::atomic<bool>> cancel)
        : m_owner(owner), m_cancel(std::move(cancel))
    {
    }
    void SetTitle(const std::string&) override {}
    void SetText(const std::string&) override {}
    bool Report(int percent) override
    {
        // A false answer makes the count stop at this report.
        if (m_cancel->load())
            return false;
        if (percent != m_last) {
            m_last = percent;
            FilterPreviewer* owner = m_owner;
            auto cancel = m_cancel;
            QMetaObject::invokeMethod(
                owner, [owner, cancel, percent] {
                    // Checked again on the GUI thread, so a count cancelled after posting shows no
                    // further percentage.
                    if (!cancel->load())
                        emit owner->progress(percent);
                },
                Qt::QueuedConnection);
        }
        return true;
    }

private:
    FilterPreviewer* m_owner;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    int m_last = -1;
};

FilterPreviewer::FilterPreviewer(FilterPreviewInput input, QObject* parent) : QObject(parent), m_input(std::move(input))
{
}

FilterPreviewer::~FilterPreviewer()
{
    if (m_cancel)
        m_cancel->store(true);
    if (m_thread.joinable())
        m_thread.join();
}

void FilterPreviewer::Request(const CRARepViewFilter& filter)
{
    ++m_generation;
    if (m_thread.joinable()) {
        // The running count stops at its next progress report; this one follows.
        m_cancel->store(true);
        // A newer request replaces one still waiting.
        m_pending = filter;
        return;
    }
    Start(filter);
}

void FilterPreviewer::Invalidate()
{
    ++m_generation;
    m_pending.reset();
    if (m_cancel)
        m_cancel->store(true);
}

void FilterPreviewer::Start(CRARepViewFilter filter)
{
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    const int generation = m_generation;
    auto cancel = m_cancel;
    FilterPreviewInput input = m_input;
    // The thread gets copies of the input and filter and its own cancel flag, so later requests
    // cannot change what this run counts.
    m_thread = std::thread([this, generation, cancel, input, filter = std::move(filter)]() mutable {
        filter.RebuildSets();
        Progress progress(this, cancel);
        std::optional<FilterPreviewCount> count = CountFilterRows(input, filter, &progress);
        const bool cancelled = cancel->load();
        QMetaObject::invokeMethod(
            this, [this, generation, count, cancelled] { Finished(generation, count, cancelled); },
            Qt::QueuedConnection);
    });
}

void FilterPreviewer::Finished(int generation, std::optional<FilterPreviewCount> count, bool cancelled)
{
    // The worker has already posted this call, so the join only waits for it to exit; joining
    // first lets Start reuse m_thread.
    if (m_thread.joinable())
        m_thread.join();
    if (m_pending) {
        CRARepViewFilter next = std::move(*m_pending);
        m_pending.reset();
        Start(std::move(next));
        return;
    }
    if (cancelled || generation != m_generation)
        return;
    if (count)
        emit counted(count->passing, count->total);
    else
        emit failed();
}

}  // namespace lumo::ui
