/*
 * Reads data files through a file descriptor that DataFile owns and closes, and streams their
 * records in blocks through SequentialRecordReader. The reader keeps one block in memory, refills
 * it when Next runs past its valid records, and finds a record's offset by skipping the fixed-size
 * header.
 */
#include "report/DataFile.h"

#include "report/DataFileHeaderLayout.h"
#include "platform/Exceptions.h"
#include "platform/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {

DataFile::DataFile(const std::string& path) : m_path(path)
{
    RefuseNulInPath(path);
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        ThrowFileError(path, errno);
}

DataFile::~DataFile()
{
    Close();
}

// The moved-from object is left with -1, so its destructor closes nothing.
DataFile::DataFile(DataFile&& other) noexcept : m_path(std::move(other.m_path)), m_fd(other.m_fd)
{
    other.m_fd = -1;
}

DataFile& DataFile::operator=(DataFile&& other) noexcept
{
    if (this != &other) {
        // The descriptor held before is closed first so that it is not leaked.
        Close();
        m_path = std::move(other.m_path);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void DataFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

uint64_t DataFile::Length() const
{
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        ThrowFileError(m_path, errno);
    return static_cast<uint64_t>(st.st_size);
}

size_t DataFile::ReadAt(uint64_t offset, void* destination, size_t size) const
{
    return ReadFullyAt(m_fd, m_path, offset, destination, size);
}

void DataFile::AdviseSequential() const
{
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

SequentialRecordReader::SequentialRecordReader(const std::string& path, uint64_t recordCount,
                                               size_t blockRecords)
    : m_file(path), m_recordCount(recordCount), m_block(std::max<size_t>(blockRecords, 1))
{
    m_file.AdviseSequential();
}

void SequentialRecordReader::Seek(uint64_t record)
{
    // Clearing m_valid makes the next Next call Fill, which then reads from this record.
    m_blockStart = record;
    m_pos = 0;
    m_valid = 0;
}

bool SequentialRecordReader::Fill()
{
    // Moves past the records just consumed: with 65536-record blocks and 100000 records, the
    // second Fill starts at 65536 and asks for 34464.
    m_blockStart += m_valid;
    m_pos = 0;
    m_valid = 0;
    if (m_blockStart >= m_recordCount)
        return false;
    size_t want = static_cast<size_t>(std::min<uint64_t>(m_block.size(), m_recordCount - m_blockStart));
    size_t bytes = m_file.ReadAt(kDataFileHeaderSize + m_blockStart * kRecordSize, m_block.data(),
                                 want * kRecordSize);
    // A partly read record at the end is dropped by the integer division.
    m_valid = bytes / kRecordSize;
    if (m_valid < want)
        m_short = true;
    return m_valid > 0;
}

bool SequentialRecordReader::Next(MXRecord& record)
{
    if (m_pos >= m_valid && !Fill())
        return false;
    record = m_block[m_pos++];
    return true;
}

}  // namespace lumo
