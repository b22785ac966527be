/*
 * Writes a report folder of numbered data files, each starting with a 512-byte header, and
 * optionally a time index file. DataFileWriter buffers records behind a header that claims size 0.
 * At Close it flushes them and rewrites the header at offset 0 with the real size, so Close, or
 * the destructor, must run for the header to be right. ReportFolderWriter picks its record encoder
 * from the header format. It starts a new file after recordsPerFile records, with the file number
 * counting up across the folder. For every 8192-record block of a file, it pairs the global record
 * index of the block's start with the time of the first timed record from there on, and Close
 * writes these pairs to the index. Failures throw runtime_error with the path and the errno text.
 */
#include "mxgen/ReportWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace mxgen {
namespace {

// kHeaderBytes is the header size, kBufferBytes the flush threshold, and kBlockRecords the block
// size of the time index, also stored in its header.
constexpr size_t kHeaderBytes = 512;
constexpr size_t kBufferBytes = 1 << 20;
constexpr uint64_t kBlockRecords = 8192;

void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The low 32 bits go first.
void Put64(std::vector<uint8_t>& bytes, size_t offset, uint64_t value)
{
    Put32(bytes, offset, static_cast<uint32_t>(value));
    Put32(bytes, offset + 4, static_cast<uint32_t>(value >> 32));
}

// Reads errno when it throws, so it must be called straight after the call that failed.
[[noreturn]] void Fail(const std::string& path, const char* what)
{
    throw std::runtime_error(path + ": " + what + ": " + std::strerror(errno));
}

// A negative offset appends at the file position with write. Otherwise pwrite writes at the given
// offset. Short writes and EINTR are retried until all bytes are out.
void WriteFully(int fd, const uint8_t* data, size_t size, off_t offset, const std::string& path)
{
    while (size > 0) {
        ssize_t wrote = offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, offset);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            Fail(path, "write error");
        }
        data += wrote;
        size -= static_cast<size_t>(wrote);
        if (offset >= 0)
            offset += wrote;
    }
}

}  // namespace

// Zero-padded to eight digits, so 12 gives AS00000012.DAT.
std::string DataFilePath(const std::string& folder, uint32_t number)
{
    char name[32];
    std::snprintf(name, sizeof name, "AS%08u.DAT", number);
    return folder + "/" + name;
}

std::vector<uint8_t> EncodeDataHeader(const DataHeaderOptions& options, uint64_t dataBytes)
{
    std::vector<uint8_t> header(kHeaderBytes, 0);
    std::memcpy(header.data(), "PLKC-MX-DATA.   ", 16);
    // unknownDataSize stores 0 even when an override is given. Otherwise the override wins over
    // the counted bytes.
    uint64_t size = options.unknownDataSize ? 0 : options.dataSizeOverride.value_or(dataBytes);
    Put64(header, 16, size);
    Put32(header, 24, 1);
    Put32(header, 28, options.version);
    Put32(header, 32, options.formatType);
    Put32(header, 36, options.extendedTypeOption);
    uint32_t flags = options.extraFlags;
    if (options.multiCore)
        flags |= 0x01;
    if (options.formatValid)
        flags |= 0x04;
    if (options.startTimeValid)
        flags |= 0x08;
    Put32(header, 40, flags);
    Put32(header, 44, options.performanceScale);
    Put64(header, 48, static_cast<uint64_t>(options.startTime));
    Put32(header, 56, options.performancePeriod);
    return header;
}

DataFileWriter::DataFileWriter(const std::string& path, const DataHeaderOptions& options)
    : m_path(path), m_options(options)
{
    // An existing file is truncated.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0)
        Fail(path, "cannot create");
    // The first Flush puts this placeholder header at offset 0, and Close overwrites it.
    m_buffer = EncodeDataHeader(options, 0);
    m_buffer.reserve(kBufferBytes);
}

DataFileWriter::~DataFileWriter()
{
    try {
        Close();
    } catch (...) {
        // Callers that care call Close() themselves.
    }
}

void DataFileWriter::Flush()
{
    // Appends at the file position, so buffer contents leave in the order they were added.
    WriteFully(m_fd, m_buffer.data(), m_buffer.size(), -1, m_path);
    m_buffer.clear();
}

void DataFileWriter::Add(const Record& record)
{
    m_buffer.insert(m_buffer.end(), record.bytes.begin(), record.bytes.end());
    ++m_records;
    if (m_buffer.size() >= kBufferBytes)
        Flush();
}

void DataFileWriter::AddBytes(const uint8_t* bytes, size_t size)
{
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    // Only whole 16-byte records are counted, so 40 bytes add 2 records to the size in the header,
    // although all 40 are written.
    m_records += size / 16;
    if (m_buffer.size() >= kBufferBytes)
        Flush();
}

void DataFileWriter::Close()
{
    // A second Close does nothing.
    if (m_fd < 0)
        return;
    int fd = m_fd;
    // If the flush or the header rewrite fails, the descriptor is still closed and marked closed,
    // so the destructor does not try again.
    try {
        Flush();
        std::vector<uint8_t> header = EncodeDataHeader(m_options, m_records * 16);
        WriteFully(fd, header.data(), header.size(), 0, m_path);
    } catch (...) {
        ::close(fd);
        m_fd = -1;
        throw;
    }
    // Marked closed before close, so a failing close is not retried.
    m_fd = -1;
    if (::close(fd) != 0)
        Fail(m_path, "close error");
}

void WriteTimeIndex(const std::string& path, const std::vector<TimeIndexEntry>& items)
{
    // A 12-byte header (all-ones marker, block size, entry count), then 16 bytes per entry (record
    // number, time). Three entries take 60 bytes.
    std::vector<uint8_t> bytes(12 + 16 * items.size());
    Put32(bytes, 0, 0xFFFFFFFFu);
    Put32(bytes, 4, static_cast<uint32_t>(kBlockRecords));
    Put32(bytes, 8, static_cast<uint32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        Put64(bytes, 12 + 16 * i, items[i].record);
        Put64(bytes, 20 + 16 * i, items[i].time);
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail(path, "cannot create");
    try {
        WriteFully(fd, bytes.data(), bytes.size(), -1, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        Fail(path, "close error");
}

ReportFolderWriter::ReportFolderWriter(const std::string& folder, const ReportFolderOptions& options)
    : m_folder(folder), m_options(options),
      // Headers of old or damaged files name no layout; their records use format 4's.
      m_encoder(options.header.formatType >= 1 && options.header.formatType <= 5
                    ? static_cast<int>(options.header.formatType)
                    : 4,
                options.header.multiCore)
{
    std::filesystem::create_directories(folder);
    // A limit of zero becomes 1, so every file still gets at least one record.
    if (m_options.recordsPerFile == 0)
        m_options.recordsPerFile = 1;
}

ReportFolderWriter::~ReportFolderWriter()
{
    try {
        Close();
    } catch (...) {
        // Callers that care call Close() themselves.
    }
}

void ReportFolderWriter::StartFile()
{
    // The finished file is moved out and the number advanced before its Close, so if Close throws,
    // the next file still gets a fresh number.
    if (m_file) {
        std::unique_ptr<DataFileWriter> done = std::move(m_file);
        ++m_fileNumber;
        done->Close();
    }
    m_file = std::make_unique<DataFileWriter>(DataFilePath(m_folder, m_fileNumber), m_options.header);
    m_inFile = 0;
    m_waitingBlocks.clear();  // a block never looks into the next file
}

void ReportFolderWriter::Add(const Record& record)
{
    // A new file is started before the first record and whenever the current one is full.
    if (!m_file || m_inFile >= m_options.recordsPerFile)
        StartFile();
    // At records 0, 8192, 16384 and so on of each file, the global record index m_total waits for
    // a time.
    if (m_inFile % kBlockRecords == 0)
        m_waitingBlocks.push_back(m_total);
    // Untimed records settle nothing. The next timed record gives its time to every waiting block,
    // so a block that starts with dump records is indexed at its start but with a later time.
    if (!record.untimed && !m_waitingBlocks.empty()) {
        // The 48-bit time that SetTime writes in bytes 8..13.
        uint64_t time = uint64_t(record.bytes[8]) | uint64_t(record.bytes[9]) << 8 |
                        uint64_t(record.bytes[10]) << 16 | uint64_t(record.bytes[11]) << 24 |
                        uint64_t(record.bytes[12]) << 32 | uint64_t(record.bytes[13]) << 40;
        for (uint64_t block : m_waitingBlocks)
            m_items.push_back({block, time});
        m_waitingBlocks.clear();
    }
    m_file->Add(record);
    ++m_inFile;
    ++m_total;
}

void ReportFolderWriter::Add(const std::vector<Record>& records)
{
    // Keeps a group such as a dump chunk inside one file when it fits in one. With recordsPerFile
    // 10 and 8 records in the file, a group of 3 opens a new file. A group larger than a file is
    // split by the single-record Add.
    if (m_file && m_inFile + records.size() > m_options.recordsPerFile && records.size() <= m_options.recordsPerFile)
        StartFile();
    for (const Record& record : records)
        Add(record);
}

void ReportFolderWriter::Close()
{
    if (m_file) {
        std::unique_ptr<DataFileWriter> done = std::move(m_file);
        ++m_fileNumber;
        done->Close();
        // The index is written only when a file was open, and it covers the records of every file
        // of the folder.
        if (m_options.writeTimeIndex)
            WriteTimeIndex(TimeIndexPath(), m_items);
    }
}

std::string ReportFolderWriter::FolderName() const
{
    std::string folder = m_folder;
    // Trailing slashes are stripped first so the name is not empty: "out/rep/" gives "rep".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return std::filesystem::path(folder).filename().string();
}

std::string ReportFolderWriter::TimeIndexPath() const
{
    std::string name = FolderName();
    return m_folder + "/" + name + ".ttd";
}

std::string ReportFolderWriter::SideFilePath(const std::string& extension) const
{
    std::string name = FolderName();
    // The last extension of the folder name is dropped, so "run.1" with ".log" gives "run.log". A
    // leading dot, as in ".hidden", is kept.
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return m_folder + "/" + name + extension;
}

}  // namespace mxgen
