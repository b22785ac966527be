#pragma once
// Writes test report folders as the recording tool does: numbered data files
// "AS%08d.DAT" of a 512-byte header and 16-byte records, and optionally the
// time index "<folder name>.ttd". Records are streamed through a 1 MiB
// buffer, so a report of any size is written without holding it in memory.

#include "mxgen/RecordEncoder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mxgen {

struct DataHeaderOptions {
    uint32_t version = 0x410;
    uint32_t formatType = 4;
    uint32_t extendedTypeOption = 0;
    bool multiCore = true;
    bool formatValid = true;
    bool startTimeValid = true;
    uint32_t extraFlags = 0;        // bits 1 and 4, kept but not interpreted
    uint32_t performanceScale = 100;
    int64_t startTime = 1700000000;  // seconds since 1970
    uint32_t performancePeriod = 0;
    // Write 0 as the data size ("not known") instead of the record bytes.
    bool unknownDataSize = false;
    // Write this data size instead of the true one (a damaged file).
    std::optional<uint64_t> dataSizeOverride;
};

// The 512 header bytes for a file with the given bytes of records.
std::vector<uint8_t> EncodeDataHeader(const DataHeaderOptions& options, uint64_t dataBytes);

// One data file, written front to back; the header gets its data size when
// the file is closed.
class DataFileWriter {
public:
    DataFileWriter(const std::string& path, const DataHeaderOptions& options);
    ~DataFileWriter();
    DataFileWriter(const DataFileWriter&) = delete;
    DataFileWriter& operator=(const DataFileWriter&) = delete;

    void Add(const Record& record);
    void AddBytes(const uint8_t* bytes, size_t size);  // whole records
    uint64_t RecordCount() const { return m_records; }
    // Flushes, writes the final header and closes; throws on errors.
    void Close();

private:
    void Flush();

    std::string m_path;
    DataHeaderOptions m_options;
    int m_fd = -1;
    std::vector<uint8_t> m_buffer;
    uint64_t m_records = 0;
};

struct TimeIndexEntry {
    uint64_t record;  // global number of the block's first record
    uint64_t time;    // time stamp of its first timed record
};

// The ".ttd" form: -1, 8192, the item count, then per item the record
// number and the time as low/high 32-bit halves.
void WriteTimeIndex(const std::string& path, const std::vector<TimeIndexEntry>& items);

struct ReportFolderOptions {
    DataHeaderOptions header;
    uint64_t recordsPerFile = uint64_t(1) << 24;  // 256 MiB files
    bool writeTimeIndex = true;
};

// A report folder: records go to the current data file until it holds
// recordsPerFile records, then to the next one. Keeps the time index items
// while writing (one per 8192 records of each file).
class ReportFolderWriter {
public:
    // Creates the folder (and missing parents).
    ReportFolderWriter(const std::string& folder, const ReportFolderOptions& options);
    ~ReportFolderWriter();

    const RecordEncoder& Encoder() const { return m_encoder; }
    void Add(const Record& record);
    // A dump chunk is kept within one data file.
    void Add(const std::vector<Record>& records);
    uint64_t RecordCount() const { return m_total; }
    uint32_t FileCount() const { return m_fileNumber + (m_file ? 1 : 0); }
    const std::vector<TimeIndexEntry>& TimeIndexItems() const { return m_items; }

    // Closes the last data file and writes the time index when asked for.
    void Close();

    std::string TimeIndexPath() const;
    // Where the side files of the report go (".tps" step states, ".mk2" and
    // ".mrk" marks): the folder name without its extension.
    std::string SideFilePath(const std::string& extension) const;

private:
    void StartFile();
    std::string FolderName() const;

    std::string m_folder;
    ReportFolderOptions m_options;
    RecordEncoder m_encoder;
    std::unique_ptr<DataFileWriter> m_file;
    uint32_t m_fileNumber = 0;    // number of the files closed so far
    uint64_t m_inFile = 0;        // records in the current file
    uint64_t m_total = 0;
    std::vector<TimeIndexEntry> m_items;
    std::vector<uint64_t> m_waitingBlocks;  // blocks of this file without a timed record yet
};

std::string DataFilePath(const std::string& folder, uint32_t number);

}  // namespace mxgen
