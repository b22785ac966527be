#pragma once
// The data files of one opened report: their paths, record counts and first
// global record numbers, the report's header (the values of its last file)
// and record reads by global number. Nothing here holds more than one file
// handle and the caller's buffers, whatever the report's size.

#include "report/CMXReportHeader.h"
#include "report/DataFile.h"
#include "report/RecordNumber.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class INotifier;

struct DataFileEntry {
    std::string path;
    uint64_t recordCount = 0;
    RecordNumber first;  // global number of the file's first record
};

class ReportFileSet {
public:
    // Versions accepted without further checks.
    static constexpr uint32_t kMinVersion = 0x300;
    static constexpr uint32_t kMaxVersion = 0x10000;

    // Lists the data files of a report folder (a stored or local path) and
    // opens them; see Open.
    bool OpenFolder(const std::string& folder, bool quiet, INotifier* notifier);
    // Reads the header of every file in order and appends the file with its
    // record count. On failure the user is told once (through the notifier,
    // when one is given) and the set is left closed. Quiet suppresses the
    // message for an unreadable header and accepts any version.
    bool Open(const std::vector<std::string>& files, bool quiet, INotifier* notifier);
    void Close();

    // Appends a file with its record count; a file already in the set by the
    // same path gets the count instead (a report still being recorded).
    void AddFile(const std::string& path, uint64_t recordCount);

    size_t FileCount() const { return m_files.size(); }
    const DataFileEntry& File(size_t index) const { return m_files.at(index); }
    uint64_t TotalRecords() const { return m_total; }
    // The file that holds the record; none at or beyond the total.
    std::optional<size_t> FileOf(RecordNumber record) const;

    CMXReportHeader& Header() { return m_header; }
    const CMXReportHeader& Header() const { return m_header; }
    const CMXReportField& Field() const { return m_header.Field(); }

    // Reads one record; false beyond the total or where its file ends early.
    bool ReadRecord(RecordNumber record, MXRecord& out);
    // Reads up to count records of one file from the index within the file,
    // never past its record count; returns the records read. File errors
    // count as the end of the file.
    size_t ReadRecords(size_t file, uint64_t firstInFile, size_t count, MXRecord* out);

private:
    bool OpenFile(const std::string& path, bool quiet, INotifier* notifier);
    const DataFile* Handle(size_t file);

    std::vector<DataFileEntry> m_files;
    uint64_t m_total = 0;
    CMXReportHeader m_header;

    std::mutex m_handleLock;  // guards the one open file below
    DataFile m_handle;
    size_t m_handleFile = 0;
};

}  // namespace lumo
