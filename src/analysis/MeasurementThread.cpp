#include "analysis/MeasurementThread.h"

#include "analysis/Measurements.h"

namespace lumo {

void MeasurementThread::Start()
{
    m_stop = false;
    m_failed = false;
    m_failedTable = -1;
    m_thread = std::thread([this] { Run(); });
}

void MeasurementThread::Go(const HitChunk& hits)
{
    {
        std::lock_guard guard(m_mutex);
        m_chunk = &hits;
        m_busy = true;
    }
    m_wake.notify_all();
}

void MeasurementThread::WaitDone()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_busy; });
}

void MeasurementThread::Stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard guard(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void MeasurementThread::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_busy; });
        if (m_busy) {
            const HitChunk* chunk = m_chunk;
            const bool skip = m_failed;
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
            m_busy = false;
            m_wake.notify_all();
        }
        if (m_stop && !m_busy)
            return;
    }
}

}  // namespace lumo
