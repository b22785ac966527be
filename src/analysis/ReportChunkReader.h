#pragma once
// Reads the records of a report chunk by chunk, front to back across its
// data files, on a file-load thread of its own: while the caller works on
// one chunk the thread fills the other buffer with the next. A chunk never
// spans two data files. The function analysis and the route pass share it.

#include "report/DataFile.h"
#include "report/MXRecord.h"
#include "report/RecordNumber.h"

#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace lumo {

class ReportFileSet;

struct RecordChunk {
    const MXRecord* records = nullptr;
    size_t count = 0;
    RecordNumber first;  // global number of records[0]
    size_t file = 0;
};

class ReportChunkReader {
public:
    // 1 MiB reads are where reading from the page cache is fastest.
    static constexpr size_t kDefaultChunkRecords = 65536;
    static constexpr size_t kMinChunkRecords = 4096;

    enum class Status {
        kChunk,       // a chunk was delivered
        kEnd,         // every file was read
        kOpenFailed,  // a data file could not be opened (Error() names it)
        kReadFailed,  // the file-load thread failed to read (Error() says why)
    };

    explicit ReportChunkReader(const ReportFileSet& files);
    ~ReportChunkReader();
    ReportChunkReader(const ReportChunkReader&) = delete;
    ReportChunkReader& operator=(const ReportChunkReader&) = delete;

    // The two buffers of `records` records each; on failure the size is
    // halved while it stays at least the smaller of kMinChunkRecords and
    // the size asked for. byteLimit (for tests) makes larger buffers fail
    // as if memory were exhausted. False when no size could be had.
    bool AllocateBuffers(size_t records, size_t byteLimit = SIZE_MAX);
    size_t ChunkRecords() const { return m_chunkRecords; }
    void FreeBuffers();

    // Throws std::system_error when the thread cannot be started.
    void StartThread();
    // Ends the file-load thread (after its current read) and waits for it.
    void StopThread();

    // The next chunk; the chunk returned before it may be reused from now on.
    Status Next(RecordChunk& chunk);
    const std::string& Error() const { return m_error; }
    // Data files that ended before their record count.
    uint64_t ShortFiles() const { return m_shortFiles; }

private:
    struct Request {
        const DataFile* file = nullptr;
        uint64_t offset = 0;
        MXRecord* target = nullptr;
        size_t count = 0;
    };
    // The position of the next chunk to request.
    struct Cursor {
        size_t file = 0;
        uint64_t inFile = 0;
    };

    bool RequestNext();
    void Run();

    const ReportFileSet& m_files;
    std::unique_ptr<MXRecord[]> m_buffers[2];
    size_t m_chunkRecords = 0;
    int m_nextBuffer = 0;

    DataFile m_current;  // the file the requests read
    size_t m_currentFile = SIZE_MAX;
    Cursor m_cursor;
    bool m_pending = false;
    RecordChunk m_pendingChunk;
    bool m_openFailed = false;
    std::string m_error;
    uint64_t m_shortFiles = 0;

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Request m_request;
    bool m_requested = false;
    bool m_done = false;
    bool m_readError = false;
    std::string m_readMessage;
    size_t m_read = 0;
    bool m_quit = false;
};

}  // namespace lumo
