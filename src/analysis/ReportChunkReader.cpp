/*
 * Double-buffered reading of the report's data files. Next has RequestNext hand the file-load
 * thread (Run) one Request under m_mutex, then waits on m_wake for m_done, returns the filled
 * buffer and at once requests the following chunk into the other buffer. Buffers must be allocated
 * and StartThread called before Next; StopThread joins the thread and drops a pending read. The
 * cursor, the open file and the pending chunk are touched only by the caller's thread; the request
 * and result fields are shared through the mutex.
 */
#include "analysis/ReportChunkReader.h"

#include "platform/Exceptions.h"
#include "report/DataFileHeaderLayout.h"
#include "report/ReportFileSet.h"

#include <algorithm>
#include <new>

namespace lumo {
ReportChunkReader::ReportChunkReader(const ReportFileSet& files) : m_files(files) {}

ReportChunkReader::~ReportChunkReader()
{
    // The thread is joined before the buffers are freed, so no read can still be writing into
    // them.
    StopThread();
    FreeBuffers();
}

bool ReportChunkReader::AllocateBuffers(size_t records, size_t byteLimit)
{
    FreeBuffers();
    // Records 65536 tries 65536, 32768 and so on down to 4096. Records 1000 tries only 1000,
    // because smallest is then 1000 as well.
    const size_t smallest = std::min(records, kMinChunkRecords);
    for (size_t n = records; n >= smallest && n > 0; n /= 2) {
        // The pair takes 2 * n * sizeof(MXRecord) bytes. A size over byteLimit is skipped without
        // allocating, and the loop halves n again.
        if (n <= byteLimit / (2 * sizeof(MXRecord))) {
            m_buffers[0].reset(new (std::nothrow) MXRecord[n]);
            m_buffers[1].reset(new (std::nothrow) MXRecord[n]);
            // If only one of the two allocations succeeded, it is freed before the next, smaller
            // size is tried.
            if (m_buffers[0] && m_buffers[1]) {
                m_chunkRecords = n;
                return true;
            }
            FreeBuffers();
        }
        if (n == smallest)
            break;
    }
    return false;
}

void ReportChunkReader::FreeBuffers()
{
    m_buffers[0].reset();
    m_buffers[1].reset();
    m_chunkRecords = 0;
}

void ReportChunkReader::StartThread()
{
    // The handshake flags are reset so a restarted thread sees no quit or result left from an
    // earlier run.
    m_quit = false;
    m_requested = false;
    m_done = false;
    m_thread = std::thread([this] { Run(); });
}

void ReportChunkReader::StopThread()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard guard(m_mutex);
        // m_quit is set under the mutex so Run cannot miss it between checking its predicate and
        // going to sleep.
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
    // A chunk that was requested but not collected is abandoned.
    m_pending = false;
}

void ReportChunkReader::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_requested; });
        if (m_requested) {
            // The request is copied and the lock released for the read, so the caller can take the
            // mutex while the file is read.
            Request request = m_request;
            m_requested = false;
            lock.unlock();
            size_t read = 0;
            bool failed = false;
            std::string message;
            try {
                // The byte count is divided into whole records, so a partial trailing record is
                // dropped.
                read = request.file->ReadAt(request.offset, request.target, request.count * sizeof(MXRecord)) /
                       sizeof(MXRecord);
            } catch (const std::exception& error) {
                failed = true;
                message = error.what();
            }
            lock.lock();
            m_read = read;
            m_readError = failed;
            m_readMessage = std::move(message);
            // If a quit and a request arrive together, the request is served first and the thread
            // returns afterwards.
            m_done = true;
            m_wake.notify_all();
        }
        if (m_quit)
            return;
    }
}

bool ReportChunkReader::RequestNext()
{
    // A file whose records are all consumed, or which has none, is passed by moving the cursor to
    // the next file.
    while (m_cursor.file < m_files.FileCount()) {
        const DataFileEntry& entry = m_files.File(m_cursor.file);
        if (m_cursor.inFile >= entry.recordCount) {
            ++m_cursor.file;
            m_cursor.inFile = 0;
            continue;
        }
        // A file is opened only when the cursor reaches a new one. The thread is idle here because
        // each request is collected before the next is made.
        if (m_currentFile != m_cursor.file) {
            // The file-load thread is idle: nothing reads the previous file.
            try {
                m_current = DataFile(entry.path);
            } catch (const std::exception& error) {
                // After an open failure no request is made, and Next reports kOpenFailed with
                // Error() set here.
                m_current.Close();
                m_openFailed = true;
                m_error = error.what();
                return false;
            }
            m_currentFile = m_cursor.file;
            m_current.AdviseSequential();
        }
        // A chunk is the smaller of the buffer size and the file's remaining records. With
        // 65536-record buffers, a file of 100000 records gives chunks of 65536 and 34464.
        const size_t count = size_t(std::min<uint64_t>(m_chunkRecords, entry.recordCount - m_cursor.inFile));
        MXRecord* target = m_buffers[m_nextBuffer].get();
        // Alternating the buffers keeps the chunk last returned intact while this one is filled.
        m_nextBuffer ^= 1;
        m_pendingChunk = {target, count, entry.first + m_cursor.inFile, m_cursor.file};
        {
            std::lock_guard guard(m_mutex);
            // Records start after the data file header, so record k of the file is read at
            // kDataFileHeaderSize + k * sizeof(MXRecord).
            m_request = {&m_current, kDataFileHeaderSize + m_cursor.inFile * sizeof(MXRecord), target, count};
            m_requested = true;
            m_done = false;
        }
        m_wake.notify_all();
        // The cursor moves on when the chunk is requested, before the read completes.
        m_cursor.inFile += count;
        m_pending = true;
        return true;
    }
    return false;
}

ReportChunkReader::Status ReportChunkReader::Next(RecordChunk& chunk)
{
    for (;;) {
        // With nothing pending, a false RequestNext means either every file is done or one failed
        // to open.
        if (!m_pending && !RequestNext())
            return m_openFailed ? Status::kOpenFailed : Status::kEnd;
        size_t read = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_done; });
            // m_done is cleared so that the next wait blocks until the next read completes.
            m_done = false;
            if (m_readError) {
                m_error = m_readMessage;
                m_pending = false;
                return Status::kReadFailed;
            }
            read = m_read;
        }
        m_pending = false;
        chunk = m_pendingChunk;
        // A short read shortens the chunk. If the cursor is still in that file, the rest of the
        // file is skipped.
        if (read < chunk.count) {
            // The file ends before its record count: go on with the next one.
            ++m_shortFiles;
            chunk.count = read;
            if (m_cursor.file == chunk.file) {
                ++m_cursor.file;
                m_cursor.inFile = 0;
            }
        }
        // Read ahead into the other buffer while the caller works on this one.
        RequestNext();
        // A read of zero records is not returned; the loop collects the read-ahead request
        // instead.
        if (chunk.count > 0)
            return Status::kChunk;
    }
}

}  // namespace lumo
