#pragma once
// What every kind of report data shares: the data files of one report with
// their counts and first record numbers, the header, and record reads by
// global number through three buffers of W records that slide along as a
// list scrolls. Memory is three windows whatever the report's size.

#include "report/CMXReportHeader.h"
#include "report/CReportBuffer.h"
#include "report/RecordNumber.h"
#include "report/ReportFileSet.h"
#include "report/RowNumber.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumo {

class CRAProject;
class INotifier;

class CReportSharedBase {
public:
    // Records per buffer of report data.
    static constexpr size_t kReportWindow = 5120;

    CReportSharedBase();
    virtual ~CReportSharedBase();
    CReportSharedBase(const CReportSharedBase&) = delete;
    CReportSharedBase& operator=(const CReportSharedBase&) = delete;

    // Closes the files, empties the buffers and tables and resets the header.
    virtual void Close();

    // Lists the folder's data files and opens them (see OpenFiles).
    bool OpenFolder(CRAProject* project, const std::string& folder, bool quiet, size_t window,
                    INotifier* notifier);
    // Closes, reads every file's header and sets up the buffers with W
    // records each. Quiet hides the message for an unreadable header and
    // accepts any version. On failure the user is told once and nothing
    // stays open.
    virtual bool OpenFiles(CRAProject* project, const std::string& folder, const std::vector<std::string>& files,
                           bool quiet, size_t window, INotifier* notifier);
    // Empties the buffers and sets them up with W records each.
    bool OpenBuffers(size_t window);
    // Appends a data file with its record count, or gives a file already in
    // the report its new count (a report still being recorded).
    virtual void AddFile(const std::string& path, uint64_t recordCount);
    // Stores the format type in the header and lays the descriptor out for it.
    virtual void SetFormatType(int formatType);

    // Rows: without a view filter row r is record r.
    virtual uint64_t RowCount() const;
    virtual std::optional<RecordNumber> RowToRecord(RowNumber row);
    virtual std::optional<RowNumber> RecordToRow(RecordNumber record);
    bool ReadRow(RowNumber row, MXRecord& out);
    // Whether row r is record r (no view filter in force).
    virtual bool RowsAreRecords() const { return true; }
    // The record numbers of rows first, first + 1, ... into out, in one go;
    // how many were filled (fewer at the end of the rows).
    virtual size_t RowRecords(RowNumber first, std::span<RecordNumber> out);

    // One record by its global number; false at or beyond the total or where
    // its file ends early. Safe from several threads.
    bool ReadRecord(RecordNumber n, MXRecord& out);

    uint64_t TotalRecords() const { return m_files.TotalRecords(); }
    size_t FileCount() const { return m_files.FileCount(); }
    uint64_t FileRecords(size_t file) const { return m_files.File(file).recordCount; }
    RecordNumber FileStart(size_t file) const { return m_files.File(file).first; }
    const std::string& FilePath(size_t file) const { return m_files.File(file).path; }
    // A copy of the file table, safe while another thread adds files.
    std::vector<DataFileEntry> FileEntries();
    bool IsOpen() const { return m_files.FileCount() > 0; }

    // Header values (the last data file's).
    const CMXReportHeader& Header() const { return m_files.Header(); }
    const CMXReportField& Field() const { return m_files.Field(); }
    int FormatType() const { return Field().FormatType(); }
    bool ExtendedType() const { return Header().ExtendedType(); }
    bool MultiCore() const { return Header().MultiCore(); }
    bool FormatValid() const { return Header().FormatValid(); }
    bool FlagBit1() const { return Header().FlagBit1(); }
    bool FlagBit4() const { return Header().FlagBit4(); }
    uint32_t PerformanceScale() const { return Header().PerformanceScale(); }
    uint32_t PerformancePeriodOverride() const { return Header().PerformancePeriodOverride(); }
    int64_t StartTime() const { return Header().StartTime(); }
    void SetStartTime(int64_t seconds) { m_files.Header().SetStartTime(seconds); }
    uint32_t Version() const { return Header().Version(); }
    std::string VersionText() const { return Header().VersionText(); }

    const std::string& Folder() const { return m_folder; }
    CRAProject* Project() const { return m_project; }
    size_t Window() const { return m_window; }

    // The data file last read stays open between buffer loads (it always
    // does here; the flag is kept for callers that set it).
    void SetKeepOpen(bool keepOpen) { m_keepOpen = keepOpen; }
    bool KeepOpen() const { return m_keepOpen; }
    // Buffer loads take the process-wide mutex of that name instead of the
    // report data's own lock (monitor data shares its files this way).
    void UseNamedBufferLock(const std::string& name);

protected:
    ReportFileSet& Files() { return m_files; }
    // Guards appends to and page loads of the filter index.
    std::mutex& IndexLock() { return m_indexLock; }
    void SetProject(CRAProject* project) { m_project = project; }
    void SetFolder(const std::string& folder) { m_folder = folder; }

private:
    enum BufferRole : int { kPrevious = 0, kCurrent = 1, kNext = 2 };

    CReportBuffer& Role(int role) { return m_buffers[static_cast<size_t>(m_roles[static_cast<size_t>(role)])]; }
    ReportWindow WindowOf(RecordNumber n) const;
    std::optional<ReportWindow> NextWindow(const ReportWindow& window) const;
    std::optional<ReportWindow> PreviousWindow(const ReportWindow& window) const;
    // The buffer whose window holds n, after loading or sliding.
    CReportBuffer* Locate(RecordNumber n);
    CReportBuffer* Slide(RecordNumber n, int direction);
    void LoadBuffer(CReportBuffer& buffer, const std::optional<ReportWindow>& window);

    ReportFileSet m_files;
    std::array<CReportBuffer, 3> m_buffers;
    std::array<int, 3> m_roles{0, 1, 2};  // previous, current, next
    size_t m_window = kReportWindow;
    bool m_keepOpen = true;
    std::recursive_mutex m_ownBufferLock;
    std::recursive_mutex* m_bufferLock = &m_ownBufferLock;
    std::mutex m_indexLock;
    std::string m_folder;
    CRAProject* m_project = nullptr;
};

}  // namespace lumo
