#pragma once
// Counts on a worker thread how many records an edited view filter lets
// through, for the filter dialog's preview. A new request cancels the count
// that runs and starts once it has stopped; only the newest request's count
// is reported. The GUI thread never waits, except when the previewer is
// destroyed (the running count is cancelled first).

#include "filter/FilterPreview.h"
#include "project/CRARepViewFilter.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace lumo::ui {

class FilterPreviewer : public QObject {
    Q_OBJECT
public:
    explicit FilterPreviewer(FilterPreviewInput input, QObject* parent = nullptr);
    ~FilterPreviewer() override;

    // Counts the rows of this filter (copied).
    void Request(const CRARepViewFilter& filter);
    // The filter changed: the running count is cancelled and no count
    // requested before is reported any more.
    void Invalidate();
    bool IsCounting() const { return m_thread.joinable() || m_pending.has_value(); }

signals:
    void progress(int percent);
    void counted(qulonglong passing, qulonglong total);
    // The report could not be opened for the count.
    void failed();

private:
    class Progress;
    void Start(CRARepViewFilter filter);
    void Finished(int generation, std::optional<FilterPreviewCount> count, bool cancelled);

    FilterPreviewInput m_input;
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::optional<CRARepViewFilter> m_pending;
    int m_generation = 0;
};

}  // namespace lumo::ui
