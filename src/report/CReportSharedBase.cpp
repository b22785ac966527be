/*
 * Opens a report's data files and serves records by global number through three fixed buffers. The
 * roles previous, current and next are swapped through the indexes in m_roles, so records are
 * never moved between buffers. WindowOf maps a record to its file-aligned window. Locate returns
 * the buffer holding a record or calls Slide, which reuses buffers when the target lies one or two
 * windows beyond the outer one and reloads all three otherwise. Buffer loads, closing and appends
 * to the file table happen under m_bufferLock, which UseNamedBufferLock can point at a named
 * process-wide mutex.
 */
#include "report/CReportSharedBase.h"

#include "report/ReportFolder.h"
#include "platform/HostPath.h"
#include "platform/INotifier.h"
#include "platform/NamedMutex.h"
#include "platform/ResourceTexts.h"

#include <algorithm>
#include <sys/stat.h>

namespace lumo {
namespace {

// Resource text passed to ResFormat with the folder name as its one argument.
constexpr int kTextFolderMissing = 29150;

bool IsFolder(const std::string& local)
{
    struct stat st;
    // An empty path is rejected before stat is called; a path that exists but is not a directory
    // also counts as no folder.
    return !local.empty() && ::stat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

CReportSharedBase::CReportSharedBase() = default;
CReportSharedBase::~CReportSharedBase() = default;

void CReportSharedBase::Close()
{
    std::lock_guard lock(*m_bufferLock);
    m_files.Close();
    for (CReportBuffer& buffer : m_buffers)
        buffer.Release();
    // With the buffers released to capacity zero, ReadRecord refuses every read until OpenBuffers
    // allocates again.
    m_roles = {0, 1, 2};
    m_folder.clear();
    m_project = nullptr;
}

bool CReportSharedBase::OpenFolder(CRAProject* project, const std::string& folder, bool quiet, size_t window,
                                   INotifier* notifier)
{
    std::string local = LocalPath(folder);
    // A missing folder still closes whatever was open, so the previous report does not stay
    // readable after a failed open.
    if (!IsFolder(local)) {
        Close();
        if (notifier)
            notifier->Message(ResFormat(kTextFolderMissing, {folder}));
        return false;
    }
    return OpenFiles(project, folder, ListDataFiles(local), quiet, window, notifier);
}

bool CReportSharedBase::OpenFiles(CRAProject* project, const std::string& folder,
                                  const std::vector<std::string>& files, bool quiet, size_t window,
                                  INotifier* notifier)
{
    // If the file set fails to open, project and folder stay cleared and the buffers stay
    // unallocated.
    Close();
    if (!m_files.Open(files, quiet, notifier))
        return false;
    m_project = project;
    m_folder = folder;
    return OpenBuffers(window);
}

bool CReportSharedBase::OpenBuffers(size_t window)
{
    std::lock_guard lock(*m_bufferLock);
    // A window of 0 becomes 1, which keeps the division in WindowOf defined.
    m_window = std::max<size_t>(window, 1);
    for (CReportBuffer& buffer : m_buffers)
        buffer.Allocate(m_window);
    // Allocate leaves every buffer empty, so the next ReadRecord takes Locate's first-read branch
    // and loads three windows afresh.
    m_roles = {0, 1, 2};
    return true;
}

void CReportSharedBase::AddFile(const std::string& path, uint64_t recordCount)
{
    std::lock_guard lock(*m_bufferLock);
    m_files.AddFile(path, recordCount);
    // Windows at the old end of the report may now cover more records.
    for (CReportBuffer& buffer : m_buffers)
        buffer.MarkEmpty();
}

std::vector<DataFileEntry> CReportSharedBase::FileEntries()
{
    std::lock_guard lock(*m_bufferLock);
    std::vector<DataFileEntry> entries;
    entries.reserve(m_files.FileCount());
    for (size_t f = 0; f < m_files.FileCount(); ++f)
        entries.push_back(m_files.File(f));
    return entries;
}

void CReportSharedBase::SetFormatType(int formatType)
{
    m_files.Header().SetFormatType(formatType);
}

uint64_t CReportSharedBase::RowCount() const
{
    return TotalRecords();
}

std::optional<RecordNumber> CReportSharedBase::RowToRecord(RowNumber row)
{
    // Without a filter, rows and records are the same numbers, so both conversions only check the
    // bound against the total.
    if (row.Value() >= TotalRecords())
        return std::nullopt;
    return RecordNumber(row.Value());
}

std::optional<RowNumber> CReportSharedBase::RecordToRow(RecordNumber record)
{
    if (record.Value() >= TotalRecords())
        return std::nullopt;
    return RowNumber(record.Value());
}

size_t CReportSharedBase::RowRecords(RowNumber first, std::span<RecordNumber> out)
{
    const uint64_t rows = RowCount();
    // A first row past the end gives a count of 0 instead of an underflowing rows minus first; for
    // example, 100 rows, first 95 and room for 10 fill records 95 to 99 and return 5.
    const uint64_t count = first.Value() < rows ? std::min<uint64_t>(out.size(), rows - first.Value()) : 0;
    for (uint64_t i = 0; i < count; ++i)
        out[i] = RecordNumber(first.Value() + i);
    return static_cast<size_t>(count);
}

bool CReportSharedBase::ReadRow(RowNumber row, MXRecord& out)
{
    std::optional<RecordNumber> record = RowToRecord(row);
    return record && ReadRecord(*record, out);
}

void CReportSharedBase::UseNamedBufferLock(const std::string& name)
{
    // An empty name switches back to the object's own lock.
    m_bufferLock = name.empty() ? &m_ownBufferLock : &NamedMutex(name);
}

bool CReportSharedBase::ReadRecord(RecordNumber n, MXRecord& out)
{
    std::lock_guard lock(*m_bufferLock);
    // Capacity 0 means OpenBuffers has not run since Close, so no buffer can take a load.
    if (n.Value() >= TotalRecords() || m_buffers[0].Capacity() == 0)
        return false;
    CReportBuffer* buffer = Locate(n);
    return buffer != nullptr && buffer->GetRecord(n, out);
}

// Windows are aligned to multiples of W inside each file and never span two
// files: the window of n starts at first + ⌊(n − first) / W⌋ × W of its file.
ReportWindow CReportSharedBase::WindowOf(RecordNumber n) const
{
    std::optional<size_t> file = m_files.FileOf(n);
    // A record in no file gets a zero-span window, which LoadBuffer treats as no window.
    if (!file)
        return {n, 0, 0};
    const DataFileEntry& entry = m_files.File(*file);
    // Example: with W 5120 and a file starting at record 10000 with 12000 records, record 21000
    // lies at offset 11000. The start is then 10240 and the span is min(5120, 1760) = 1760, so the
    // window holds records 20240 to 21999.
    uint64_t start = (n - entry.first) / m_window * m_window;
    uint64_t span = std::min<uint64_t>(m_window, entry.recordCount - start);
    return {entry.first + start, *file, span};
}

std::optional<ReportWindow> CReportSharedBase::NextWindow(const ReportWindow& window) const
{
    if (window.span == 0)
        return std::nullopt;
    RecordNumber after = window.first + window.span;
    // A window that ends at the report's last record has no successor; a window that ends at its
    // file's end is followed by the first window of the next file.
    if (after.Value() >= TotalRecords())
        return std::nullopt;
    return WindowOf(after);
}

std::optional<ReportWindow> CReportSharedBase::PreviousWindow(const ReportWindow& window) const
{
    // Record 0 has nothing before it; otherwise the window of the record just before is found,
    // which may be the short tail window of the previous file.
    if (window.span == 0 || window.first.Value() == 0)
        return std::nullopt;
    return WindowOf(RecordNumber(window.first.Value() - 1));
}

CReportBuffer* CReportSharedBase::Locate(RecordNumber n)
{
    // Only Allocate or MarkEmpty leave the buffer unloaded; LoadedNothing counts as loaded, so an
    // edge with no window does not bring this branch back. After this branch n lies in the
    // previous buffer, and the switch below finds it there.
    if (Role(kPrevious).IsEmpty()) {
        // First read after opening: the window of n and the two after it.
        ReportWindow window = WindowOf(n);
        LoadBuffer(Role(kPrevious), window);
        std::optional<ReportWindow> next = NextWindow(window);
        LoadBuffer(Role(kCurrent), next);
        LoadBuffer(Role(kNext), next ? NextWindow(*next) : std::nullopt);
    }
    CReportBuffer& current = Role(kCurrent);
    // A neighbouring buffer that already covers n is returned without any load; only a miss on
    // both sides slides.
    switch (current.Position(n)) {
    case 0:
        return &current;
    case -1:
        if (Role(kPrevious).Covers(n))
            return &Role(kPrevious);
        return Slide(n, -1);
    default:
        if (Role(kNext).Covers(n))
            return &Role(kNext);
        return Slide(n, 1);
    }
}

CReportBuffer* CReportSharedBase::Slide(RecordNumber n, int direction)
{
    // Only a target exactly one or two windows beyond the outer buffer in the direction of travel
    // reuses buffers; any other distance reloads all three.
    const ReportWindow target = WindowOf(n);
    if (direction < 0) {
        std::optional<ReportWindow> one = PreviousWindow(Role(kPrevious).Span());
        if (one && one->first == target.first) {
            // The next buffer becomes the previous one, loaded at n.
            int previous = m_roles[kPrevious], current = m_roles[kCurrent], next = m_roles[kNext];
            // For example, roles {0,1,2} become {2,0,1}: the old previous buffer becomes current,
            // the old current becomes next, and only the old next buffer is reloaded.
            m_roles = {next, previous, current};
            LoadBuffer(Role(kPrevious), target);
            return &Role(kPrevious);
        }
        std::optional<ReportWindow> two = one ? PreviousWindow(*one) : std::nullopt;
        if (two && two->first == target.first) {
            // Two windows back, only the old previous buffer stays useful; the swap makes it the
            // new next, then current is reloaded with the window in between and previous with the
            // target.
            std::swap(m_roles[kPrevious], m_roles[kNext]);
            LoadBuffer(Role(kCurrent), one);
            LoadBuffer(Role(kPrevious), target);
            return &Role(kPrevious);
        }
    } else {
        std::optional<ReportWindow> one = NextWindow(Role(kNext).Span());
        if (one && one->first == target.first) {
            // The previous buffer becomes the next one, loaded at n.
            int previous = m_roles[kPrevious], current = m_roles[kCurrent], next = m_roles[kNext];
            // For example, roles {0,1,2} become {1,2,0}: the old current and next buffers keep
            // their records as previous and current, and the old previous buffer is reloaded as
            // next.
            m_roles = {current, next, previous};
            LoadBuffer(Role(kNext), target);
            return &Role(kNext);
        }
        std::optional<ReportWindow> two = one ? NextWindow(*one) : std::nullopt;
        if (two && two->first == target.first) {
            // Mirror of the backward case: the old next buffer becomes the new previous, and the
            // other two are reloaded with the window in between and the target.
            std::swap(m_roles[kPrevious], m_roles[kNext]);
            LoadBuffer(Role(kCurrent), one);
            LoadBuffer(Role(kNext), target);
            return &Role(kNext);
        }
    }
    // Far away: previous, current and next around n.
    LoadBuffer(Role(kPrevious), PreviousWindow(target));
    LoadBuffer(Role(kCurrent), target);
    LoadBuffer(Role(kNext), NextWindow(target));
    return &Role(kCurrent);
}

void CReportSharedBase::LoadBuffer(CReportBuffer& buffer, const std::optional<ReportWindow>& window)
{
    // A missing window or a zero span leaves the buffer loaded with nothing, so Covers fails for
    // every record and Locate does not take the buffer for unloaded.
    if (!window || window->span == 0) {
        buffer.LoadedNothing();
        return;
    }
    const DataFileEntry& entry = m_files.File(window->file);
    // Reads from the window's offset inside its own file; valid can be below the span where the
    // file ends early, and GetRecord then refuses records past it.
    size_t valid = m_files.ReadRecords(window->file, window->first - entry.first,
                                       static_cast<size_t>(window->span), buffer.Data());
    buffer.Loaded(window->first, window->file, static_cast<size_t>(window->span), valid);
}

}  // namespace lumo
