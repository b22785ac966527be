/*
 * Close, SetFormatType and SetViewFilter change what the loader reads, so each first sets the stop
 * flag, joins any loader thread and clears the flag again before touching the filter, binders or
 * decoder. Load admits one pass at a time, and StartLoader runs it on a thread whose result
 * WaitLoader returns. The decoder and the seen-dump set are shared under m_decodeLock.
 */
#include "report/CMXReportData.h"

#include "report/CEventReportData.h"
#include "report/CVarReportData.h"
#include "report/ReportLoader.h"

namespace lumo {

CMXReportData::CMXReportData() : m_loader(std::make_unique<ReportLoader>(*this))
{
    // Until files are opened, the decoder has the header but no project.
    m_decoder.Reset(nullptr, &Header());
}

CMXReportData::~CMXReportData()
{
    // The stop flag is set before the join so that a running pass ends at its next block boundary;
    // destroying a still joinable std::thread would call std::terminate.
    SignalStop();
    WaitLoader();
}

void CMXReportData::Close()
{
    SignalStop();
    WaitLoader();
    // Cleared only after the join; otherwise the next pass would stop at once.
    m_stop.store(false);
    m_filter.reset();
    m_binders.clear();
    m_eventReport = nullptr;
    m_timeline = nullptr;
    m_excludeDump = false;
    m_loader->Reset();
    m_beyondLimit.store(0);
    {
        std::lock_guard lock(m_decodeLock);
        m_dumpSeen.clear();
        m_decoder.Reset(nullptr, &Header());
    }
    CFilteredReportData::Close();
}

bool CMXReportData::OpenFiles(CRAProject* project, const std::string& folder, const std::vector<std::string>& files,
                              bool quiet, size_t window, INotifier* notifier)
{
    bool opened = CFilteredReportData::OpenFiles(project, folder, files, quiet, window, notifier);
    std::lock_guard lock(m_decodeLock);
    // A failed open leaves the decoder without a project.
    m_decoder.Reset(opened ? project : nullptr, &Header());
    return opened;
}

void CMXReportData::AddFile(const std::string& path, uint64_t recordCount)
{
    CFilteredReportData::AddFile(path, recordCount);
    // Each of these consumers needs every record passed through the loader; Load returns 0 at once
    // when a pass is already running.
    bool consumers = m_filter || !m_binders.empty() || m_eventReport || m_notifications.performance ||
                     m_notifications.performanceRecord;
    if (consumers)
        Load(nullptr);
    else if (m_notifications.rowsAvailable)
        m_notifications.rowsAvailable(m_notifications.dataWindowParameter);
}

void CMXReportData::SetFormatType(int formatType)
{
    SignalStop();
    WaitLoader();
    m_stop.store(false);
    CFilteredReportData::SetFormatType(formatType);
    for (auto& [key, binder] : m_binders)
        binder->SetFormatType(formatType);
    if (m_eventReport)
        m_eventReport->SetFormatType(formatType);
    {
        std::lock_guard lock(m_decodeLock);
        m_decoder.Reset(Project(), &Header());
    }
    m_loader->Reset();
    if (m_filter) {
        CreateFilterIndex();
        Load(nullptr);
    }
}

bool CMXReportData::SetViewFilter(std::unique_ptr<IRecordFilterHook> filter)
{
    SignalStop();
    WaitLoader();
    m_stop.store(false);
    CloseFilterIndex();
    m_filter = std::move(filter);
    m_loader->Reset();
    m_beyondLimit.store(0);
    if (!m_filter)
        return true;
    return CreateFilterIndex();
}

bool CMXReportData::RegisterBinder(CVarMonitDataBinder* binder)
{
    if (binder == nullptr)
        return false;
    std::set<uint64_t> keys = binder->StepKeys();
    // All keys are checked before any is stored, so a refused binder leaves no partial
    // registration; keys already bound to this same binder are not conflicts.
    for (uint64_t key : keys) {
        auto it = m_binders.find(key);
        if (it != m_binders.end() && it->second != binder)
            return false;
    }
    for (uint64_t key : keys)
        m_binders[key] = binder;
    return true;
}

void CMXReportData::UnregisterBinder(CVarMonitDataBinder* binder)
{
    std::erase_if(m_binders, [binder](const auto& entry) { return entry.second == binder; });
}

void CMXReportData::SetNotifications(ReportDataNotifications notifications)
{
    m_notifications = std::move(notifications);
}

int CMXReportData::Load(IProgress* progress)
{
    // compare_exchange_strong sets m_loading only when it was false, so a thread started by
    // StartLoader and a direct call from AddFile never run passes together.
    bool expected = false;
    if (!m_loading.compare_exchange_strong(expected, true))
        return 0;  // a pass is running already
    int result = m_loader->Run(progress);
    m_loading.store(false);
    return result;
}

void CMXReportData::StartLoader(IProgress* progress)
{
    // Joins a previous thread first, because assigning to a still joinable std::thread would call
    // std::terminate.
    WaitLoader();
    m_threadResult = 0;
    m_loaderThread = std::thread([this, progress] { m_threadResult = Load(progress); });
}

int CMXReportData::WaitLoader()
{
    if (m_loaderThread.joinable())
        m_loaderThread.join();
    return m_threadResult;
}

uint64_t CMXReportData::LoaderPosition(size_t file) const
{
    return m_loader->Position(file);
}

bool CMXReportData::DecodeRecord(RecordNumber n, DecodedRecord& out)
{
    MXRecord record;
    if (!ReadRecord(n, record))
        return false;
    // The record is read before the lock is taken, so only the decoding step waits on a concurrent
    // bind or dump query.
    std::lock_guard lock(m_decodeLock);
    m_decoder.Decode(n, record, out);
    return true;
}

bool CMXReportData::DecodeRow(RowNumber row, DecodedRecord& out)
{
    std::optional<RecordNumber> record = RowToRecord(row);
    return record && DecodeRecord(*record, out);
}

StepBinding CMXReportData::BindRecord(const MXRecord& record)
{
    std::lock_guard lock(m_decodeLock);
    RecordKind kind = Field().Kind(record);
    if (kind == RecordKind::Dump || kind == RecordKind::Performance)
        return {};
    return m_decoder.Bind(record);
}

CRAStepSimple* CMXReportData::StepOfRecord(RecordNumber n)
{
    MXRecord record;
    if (!ReadRecord(n, record))
        return nullptr;
    return BindRecord(record).step;
}

bool CMXReportData::DumpSeenBefore(uint64_t stepKey)
{
    std::lock_guard lock(m_decodeLock);
    // insert's second member is false when the key was already present, so the first query for a
    // key answers false and every later one true.
    return !m_dumpSeen.insert(stepKey).second;
}

}  // namespace lumo
