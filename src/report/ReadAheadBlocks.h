#pragma once
// Reads the records of one data file block by block on a thread of its own,
// one block ahead of the consumer, so that reading and deciding the records
// overlap. Memory is two blocks.

#include "report/DataFile.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace lumo {

class ReadAheadBlocks {
public:
    // Records [from, to) of the file (indexes within the file).
    ReadAheadBlocks(const DataFile& file, uint64_t from, uint64_t to, size_t blockRecords);
    ~ReadAheadBlocks();
    ReadAheadBlocks(const ReadAheadBlocks&) = delete;
    ReadAheadBlocks& operator=(const ReadAheadBlocks&) = delete;

    // The next block, valid until the next call; empty at the end or where
    // the file ends early. What the reading thread throws (FileException on a
    // read error) is thrown here, in the consumer's thread.
    std::span<const MXRecord> Next();

private:
    static constexpr size_t kEmpty = SIZE_MAX;
    void Read(uint64_t from, uint64_t to);

    const DataFile& m_file;
    std::array<std::vector<MXRecord>, 2> m_blocks;
    std::array<size_t, 2> m_filled{kEmpty, kEmpty};  // records in each block, kEmpty while free
    size_t m_consumed = 0;                          // the block Next() handed out last
    bool m_handedOut = false;
    bool m_stop = false;
    std::exception_ptr m_failure;  // thrown by the reading thread, handed to Next()
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::thread m_reader;
};

}  // namespace lumo
