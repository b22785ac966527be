/*
 * Reads records on its own thread into two blocks in turn while the consumer drains the other.
 * Each block's count in m_filled is the handoff: kEmpty lets the reader fill it, any other value
 * holds that many records for Next(), and 0 marks the end or a failed read. Both sides visit slots
 * 0, 1, 0, … in the same order, and m_lock guards the counts, m_failure and m_stop.
 */
#include "report/ReadAheadBlocks.h"

#include "report/DataFileHeaderLayout.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <utility>

namespace lumo {

ReadAheadBlocks::ReadAheadBlocks(const DataFile& file, uint64_t from, uint64_t to, size_t blockRecords)
    : m_file(file)
{
    // At least one record per block; with 0, every read would ask for nothing and the reader would
    // end at once.
    for (auto& block : m_blocks)
        block.resize(std::max<size_t>(blockRecords, 1));
    // The thread is started only after both blocks are sized, because it writes into them straight
    // away.
    m_reader = std::thread([this, from, to] { Read(from, to); });
}

ReadAheadBlocks::~ReadAheadBlocks()
{
    {
        std::lock_guard guard(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_reader.join();
}

void ReadAheadBlocks::Read(uint64_t from, uint64_t to)
{
    size_t slot = 0;
    uint64_t position = from;
    std::exception_ptr failure;
    for (;;) {
        {
            std::unique_lock guard(m_lock);
            m_changed.wait(guard, [&] { return m_stop || m_filled[slot] == kEmpty; });
            if (m_stop)
                return;
        }
        size_t got = 0;
        if (position < to) {
            // Never past to: with 1000-record blocks and 2500 records left, the reads ask for
            // 1000, 1000, then 500.
            size_t wanted = static_cast<size_t>(std::min<uint64_t>(m_blocks[slot].size(), to - position));
            try {
                // The division drops a trailing partial record, and a short read yields a smaller
                // count.
                got = m_file.ReadAt(kDataFileHeaderSize + position * kRecordSize, m_blocks[slot].data(),
                                    wanted * kRecordSize) /
                      kRecordSize;
            } catch (...) {
                // A read error is the consumer's to report: the records after
                // it are not simply absent.
                failure = std::current_exception();
                got = 0;
            }
        }
        {
            std::lock_guard guard(m_lock);
            m_failure = failure;
            m_filled[slot] = got;
        }
        m_changed.notify_all();
        if (got == 0)
            return;  // the end: the consumer sees an empty block
        position += got;
        slot ^= 1;
    }
}

std::span<const MXRecord> ReadAheadBlocks::Next()
{
    std::unique_lock guard(m_lock);
    size_t slot = 0;
    if (m_handedOut) {
        // The reader returned after that end block, so waiting here would never wake.
        if (m_filled[m_consumed] == 0)
            return {};  // the end was handed out already
        // Freeing the block handed out last lets the reader refill it while the consumer waits for
        // the other one.
        m_filled[m_consumed] = kEmpty;  // the consumer is done with it
        m_changed.notify_all();
        slot = m_consumed ^ 1;
    }
    m_changed.wait(guard, [&] { return m_filled[slot] != kEmpty; });
    m_consumed = slot;
    m_handedOut = true;
    // The exception is thrown only once; the failing block counts 0, so the next call returns
    // empty.
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    return {m_blocks[slot].data(), m_filled[slot]};
}

}  // namespace lumo
