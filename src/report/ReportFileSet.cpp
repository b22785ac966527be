/*
 * Opens a report's data files in order, reading each header into the one shared header, so that
 * after opening it holds the last file's values. Each file must have an accepted version, has its
 * scale, start time and version normalised, and is then registered with the records it can
 * actually hold. Global record numbers map to a file by its first number, and reads go through a
 * single cached file handle guarded by a mutex.
 */
#include "report/ReportFileSet.h"

#include "report/ReportFolder.h"
#include "platform/Exceptions.h"
#include "platform/HostPath.h"
#include "platform/INotifier.h"
#include "platform/ResourceTexts.h"

#include <algorithm>

namespace lumo {
namespace {

constexpr int kTextNoDataFiles = 20040;
constexpr int kTextUnknownVersion = 20077;
constexpr int kTextVersionDetail = 22058;
constexpr int kTextHeaderUnreadable = 20432;
constexpr uint32_t kFallbackVersion = 0x290;

// A null notifier drops the message.
void Tell(INotifier* notifier, const std::string& text)
{
    if (notifier)
        notifier->Message(text);
}

// The records a file can hold: a header may claim more data than its file
// has (a file cut short, a damaged size field), and everything that sizes
// work by the record count must never take the claim alone.
uint64_t HeldRecords(const CMXReportHeader& header)
{
    // Example: a file 1000 bytes longer than its header, whose header claims 5000 data bytes,
    // holds 1000 / kRecordSize records. A file no longer than its header holds none.
    const uint64_t length = header.FileLength();
    const uint64_t held = length > kDataFileHeaderSize ? length - kDataFileHeaderSize : 0;
    return std::min(header.DataSize(), held) / kRecordSize;
}

// Versions in the accepted range pass; quiet accepts any version. Otherwise the format type field
// must be neither 0 nor 6 and the format must be valid.
bool VersionAccepted(const CMXReportHeader& header, bool quiet)
{
    uint32_t version = header.Version();
    if (version >= ReportFileSet::kMinVersion && version <= ReportFileSet::kMaxVersion)
        return true;
    uint32_t type = header.FormatTypeField();
    return quiet || (type != 0 && type != 6 && header.FormatValid());
}

}  // namespace

bool ReportFileSet::OpenFolder(const std::string& folder, bool quiet, INotifier* notifier)
{
    // An empty local path gives an empty list, which Open reports as no data files.
    std::string local = LocalPath(folder);
    return Open(local.empty() ? std::vector<std::string>{} : ListDataFiles(local), quiet, notifier);
}

bool ReportFileSet::Open(const std::vector<std::string>& files, bool quiet, INotifier* notifier)
{
    // Closing first means a failure below always leaves the set empty, even if earlier files
    // opened.
    Close();
    if (files.empty()) {
        Tell(notifier, ResText(kTextNoDataFiles));
        return false;
    }
    for (const std::string& path : files) {
        if (!OpenFile(path, quiet, notifier)) {
            Close();
            return false;
        }
    }
    return true;
}

bool ReportFileSet::OpenFile(const std::string& path, bool quiet, INotifier* notifier)
{
    try {
        m_header.Read(path);
    } catch (const PlatformException& error) {
        if (!quiet)
            Tell(notifier, ResFormat(kTextHeaderUnreadable, {path, error.what()}));
        return false;
    }
    // Because quiet accepts every version, this message appears only when not quiet.
    if (!VersionAccepted(m_header, quiet)) {
        Tell(notifier, ResFormat(kTextUnknownVersion,
                                 {ResFormat(kTextVersionDetail, {path, m_header.VersionText()})}));
        return false;
    }
    // A performance scale outside 1..100 becomes 100; an invalid start time becomes 0.
    uint32_t scale = m_header.Raw().performanceScale;
    if (scale < 1 || scale > 100)
        m_header.SetPerformanceScale(100);
    if (!m_header.StartTimeValid())
        m_header.SetStartTime(0);
    uint32_t version = m_header.Version();
    // Version 0, 0x100 and versions above the maximum become the fallback; this happens after the
    // acceptance check above.
    if (version == 0 || version == 0x100 || version > kMaxVersion)
        m_header.SetVersion(kFallbackVersion);
    AddFile(path, HeldRecords(m_header));
    return true;
}

void ReportFileSet::Close()
{
    // Takes the handle lock so a concurrent read cannot use the handle while it is closed.
    std::lock_guard lock(m_handleLock);
    m_files.clear();
    m_total = 0;
    m_header.Reset();
    m_handle.Close();
}

void ReportFileSet::AddFile(const std::string& path, uint64_t recordCount)
{
    auto it = std::find_if(m_files.begin(), m_files.end(),
                           [&](const DataFileEntry& entry) { return entry.path == path; });
    // Files keep their order of addition. Example: A with 100 records and B with 50 give B first
    // 100 and a total of 150; then AddFile(A, 120) moves B to 120 and the total to 170.
    if (it == m_files.end()) {
        m_files.push_back({path, recordCount, RecordNumber(m_total)});
    } else {
        it->recordCount = recordCount;
        for (auto next = it + 1; next != m_files.end(); ++next)
            next->first = RecordNumber((next - 1)->first.Value() + (next - 1)->recordCount);
    }
    const DataFileEntry& last = m_files.back();
    m_total = last.first.Value() + last.recordCount;
}

std::optional<size_t> ReportFileSet::FileOf(RecordNumber record) const
{
    if (record.Value() >= m_total)
        return std::nullopt;
    // Finds the last file whose first number is at most the record, so empty files that share a
    // first number are skipped. Example: with firsts 0 and 100, record 99 maps to file 0 and
    // record 100 to file 1.
    auto it = std::upper_bound(m_files.begin(), m_files.end(), record,
                               [](RecordNumber n, const DataFileEntry& entry) { return n < entry.first; });
    return static_cast<size_t>(it - m_files.begin()) - 1;
}

const DataFile* ReportFileSet::Handle(size_t file)
{
    // The handle is reopened only when it is closed or belongs to another file. Callers hold
    // m_handleLock.
    if (!m_handle.IsOpen() || m_handleFile != file) {
        m_handle = DataFile(m_files[file].path);
        m_handleFile = file;
    }
    return &m_handle;
}

size_t ReportFileSet::ReadRecords(size_t file, uint64_t firstInFile, size_t count, MXRecord* out)
{
    std::lock_guard lock(m_handleLock);
    if (file >= m_files.size() || firstInFile >= m_files[file].recordCount)
        return 0;
    // The count is clamped to the records left in the file.
    uint64_t wanted = std::min<uint64_t>(count, m_files[file].recordCount - firstInFile);
    try {
        size_t bytes = Handle(file)->ReadAt(kDataFileHeaderSize + firstInFile * kRecordSize, out,
                                            static_cast<size_t>(wanted) * kRecordSize);
        // A partly read trailing record is not counted.
        return bytes / kRecordSize;
    } catch (const FileException&) {
        // Closing after an error makes the next read reopen the file.
        m_handle.Close();
        return 0;
    }
}

bool ReportFileSet::ReadRecord(RecordNumber record, MXRecord& out)
{
    std::optional<size_t> file = FileOf(record);
    if (!file)
        return false;
    return ReadRecords(*file, record - m_files[*file].first, 1, &out) == 1;
}

}  // namespace lumo
