/*
 * Runs the measurements on a worker thread over queued hit chunks. Go adds a chunk and wakes the
 * thread. The thread processes the front chunk with the lock released, then pops it and notifies
 * waiters. A chunk therefore counts as outstanding until it is done. Stop sets the flag and joins,
 * and the thread returns once the queue is empty.
 */
#include "analysis/MeasurementThread.h"

#include "analysis/Measurements.h"

namespace lumo {

void MeasurementThread::Start()
{
    m_stop = false;
    m_failed = false;
    m_failedTable = -1;
    // Start clears the queue and flags, so the object can be started again after Stop.
    m_queue.clear();
    m_thread = std::thread([this] { Run(); });
}

void MeasurementThread::Go(const HitChunk& hits)
{
    {
        std::lock_guard guard(m_mutex);
        m_queue.push_back(&hits);
    }
    m_wake.notify_one();
}

void MeasurementThread::WaitOutstandingBelow(size_t count)
{
    std::unique_lock lock(m_mutex);
    // Also returns when no thread is running, so a caller cannot wait forever.
    m_done.wait(lock, [&] { return m_queue.size() < count || !m_thread.joinable(); });
}

void MeasurementThread::Stop()
{
    // Stop can be called when the thread never started or has already stopped; the destructor
    // relies on this.
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard guard(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

bool MeasurementThread::Failed() const
{
    std::lock_guard guard(m_mutex);
    return m_failed;
}

int MeasurementThread::FailedTable() const
{
    std::lock_guard guard(m_mutex);
    return m_failedTable;
}

void MeasurementThread::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        // With the stop flag set, the thread still works through the queued chunks before it
        // returns.
        if (m_queue.empty())
            return;  // stopped with nothing left
        const HitChunk* chunk = m_queue.front();
        // Read under the lock. Once a chunk has failed, later chunks are popped without being
        // processed.
        const bool skip = m_failed;
        // Unlocked while processing, so Go can queue further chunks.
        lock.unlock();
        int failedTable = -1;
        bool failed = false;
        if (!skip) {
            try {
                for (IMeasurement* measurement : m_measurements)
                    measurement->Process(*chunk);
            } catch (const TableWriteError& error) {
                failed = true;
                failedTable = error.Table();
            } catch (...) {
                failed = true;
            }
        }
        lock.lock();
        if (failed) {
            m_failed = true;
            m_failedTable = failedTable;
        }
        // The chunk is popped only after processing, so waiters see it as outstanding until it is
        // done.
        m_queue.pop_front();
        m_done.notify_all();
    }
}

}  // namespace lumo
