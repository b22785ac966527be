#pragma once
// Report data for display: rows through the view filter, the loader that
// builds the filter index (and feeds the variable binders, the event report
// and the performance window), and records decoded and bound to the steps
// of the project.
//
// The loader can run on a thread of its own while lists read rows; a stop
// request ends it between two blocks of records, and the next run continues
// where it stopped.

#include "report/CFilteredReportData.h"
#include "report/DecodedRecord.h"
#include "report/IRecordFilterHook.h"
#include "report/RecordDecoder.h"
#include "report/ReportDataNotifications.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace lumo {

class CEventReportData;
class CVarMonitDataBinder;
class IContextTimeline;
class IProgress;
class ReportLoader;

class CMXReportData : public CFilteredReportData {
public:
    CMXReportData();
    ~CMXReportData() override;

    void Close() override;
    bool OpenFiles(CRAProject* project, const std::string& folder, const std::vector<std::string>& files, bool quiet,
                   size_t window, INotifier* notifier) override;
    // Appends the file (or its new count); then runs the loader when records
    // are consumed one by one (binders, event report, performance
    // notifications), else tells the data window about the new rows.
    void AddFile(const std::string& path, uint64_t recordCount) override;
    // Also tells the binders and the event report; a filtered report is
    // loaded again from the start.
    void SetFormatType(int formatType) override;

    // The view filter in force, or none. Closes the filter index; with a
    // filter starts a new one, which the loader then fills.
    bool SetViewFilter(std::unique_ptr<IRecordFilterHook> filter);
    IRecordFilterHook* ViewFilter() const { return m_filter.get(); }
    // Dump records are never rows (set from the filter before loading).
    void SetExcludeDump(bool exclude) { m_excludeDump = exclude; }
    bool ExcludeDump() const { return m_excludeDump; }
    // Whether the project was analysed; before that, format 1 reports do
    // not test context numbers.
    void SetProjectAnalysed(bool analysed) { m_projectAnalysed = analysed; }

    // Per-test-point binders of watched variables. Registering fails (false)
    // when one of the binder's step keys is bound to another binder already.
    bool RegisterBinder(CVarMonitDataBinder* binder);
    void UnregisterBinder(CVarMonitDataBinder* binder);
    bool HasBinders() const { return !m_binders.empty(); }
    void SetEventReport(CEventReportData* events) { m_eventReport = events; }
    CEventReportData* EventReport() const { return m_eventReport; }
    // The per-core context timeline that names the task in force at a record
    // (set by the sequence analysis; cleared by open and close).
    void SetContextTimeline(IContextTimeline* timeline) { m_timeline = timeline; }
    IContextTimeline* ContextTimeline() const { return m_timeline; }
    void SetNotifications(ReportDataNotifications notifications);

    // The loader: 1 when it reached the end of the last file or was stopped
    // (a later run continues), 0 when it failed or was cancelled.
    int Load(IProgress* progress);
    // The same on a thread of its own; WaitLoader() joins it and answers its result.
    void StartLoader(IProgress* progress);
    int WaitLoader();
    // Ends a running loader between two blocks (the stop event).
    void SignalStop() { m_stop.store(true); }
    bool IsLoading() const { return m_loading.load(); }
    // Records passed through the loader so far.
    uint64_t SequenceCounter() const { return m_sequence.load(); }
    uint64_t LoaderPosition(size_t file) const;
    // Records whose number was too large for the filter index (never rows).
    uint64_t RecordsBeyondFilterLimit() const { return m_beyondLimit.load(); }

    // Decoding. Safe from one thread besides the loader.
    bool DecodeRecord(RecordNumber n, DecodedRecord& out);
    bool DecodeRow(RowNumber row, DecodedRecord& out);
    StepBinding BindRecord(const MXRecord& record);
    // The step a record names, or null.
    CRAStepSimple* StepOfRecord(RecordNumber n);

    // Per step key: whether its dump chunk was seen before; marks it seen.
    bool DumpSeenBefore(uint64_t stepKey);

private:
    friend class ReportLoader;

    std::unique_ptr<IRecordFilterHook> m_filter;
    bool m_excludeDump = false;
    bool m_projectAnalysed = false;
    std::map<uint64_t, CVarMonitDataBinder*> m_binders;
    CEventReportData* m_eventReport = nullptr;
    IContextTimeline* m_timeline = nullptr;
    ReportDataNotifications m_notifications;

    std::unique_ptr<ReportLoader> m_loader;  // keeps its positions between runs
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_loading{false};
    std::atomic<uint64_t> m_sequence{0};
    std::atomic<uint64_t> m_beyondLimit{0};
    std::thread m_loaderThread;
    int m_threadResult = 0;

    std::mutex m_decodeLock;
    RecordDecoder m_decoder;
    std::unordered_set<uint64_t> m_dumpSeen;
};

}  // namespace lumo
