#pragma once
// A data file opened for reading: random reads through pread, and a
// sequential record reader that reads in large blocks (about 1 MiB, which is
// where reading is fastest; far larger reads are slower again).

#include "report/MXRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class DataFile {
public:
    DataFile() = default;
    // Opens for reading; throws FileException when it cannot be opened.
    explicit DataFile(const std::string& path);
    ~DataFile();
    DataFile(DataFile&& other) noexcept;
    DataFile& operator=(DataFile&& other) noexcept;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    uint64_t Length() const;
    // Reads up to size bytes at the offset; returns the bytes read (fewer at
    // the end of the file). Throws FileException on a read error.
    size_t ReadAt(uint64_t offset, void* destination, size_t size) const;
    // Tells the system the file will be read front to back.
    void AdviseSequential() const;
    void Close();

private:
    std::string m_path;
    int m_fd = -1;
};

// Streams the records of one data file, from a given record on, up to the
// record count its header gives; memory stays one block whatever the size.
class SequentialRecordReader {
public:
    static constexpr size_t kDefaultBlockRecords = 65536;  // 1 MiB

    // Throws FileException when the file cannot be opened.
    SequentialRecordReader(const std::string& path, uint64_t recordCount,
                           size_t blockRecords = kDefaultBlockRecords);

    // Continues at the record (0-based within the file).
    void Seek(uint64_t record);
    // The next record; false at the record count or where the file ends early.
    bool Next(MXRecord& record);
    // The index within the file of the record Next() returns next.
    uint64_t Position() const { return m_blockStart + m_pos; }
    // True once the file turned out shorter than its record count.
    bool ShortFile() const { return m_short; }

private:
    bool Fill();

    DataFile m_file;
    uint64_t m_recordCount;
    std::vector<MXRecord> m_block;
    uint64_t m_blockStart = 0;  // record index of m_block[0]
    size_t m_pos = 0;
    size_t m_valid = 0;
    bool m_short = false;
};

}  // namespace lumo
