#pragma once
// A thread that runs one or more measurements over each chunk of hits it is
// given: idle (waiting for a chunk), busy, stopped. A failure in a
// measurement sets the error flag; the thread then ignores further chunks.

#include "analysis/AnalysisHit.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace lumo {

class IMeasurement;

class MeasurementThread {
public:
    explicit MeasurementThread(std::vector<IMeasurement*> measurements) : m_measurements(std::move(measurements)) {}
    ~MeasurementThread() { Stop(); }
    MeasurementThread(const MeasurementThread&) = delete;
    MeasurementThread& operator=(const MeasurementThread&) = delete;

    // Throws std::system_error when the thread cannot be started.
    void Start();
    // Hands a chunk over; the chunk must stay untouched until WaitDone().
    void Go(const HitChunk& hits);
    void WaitDone();
    // Ends the thread after its current chunk; waits for it.
    void Stop();

    bool Failed() const { return m_failed; }
    // The table whose write failed, -1 for any other failure.
    int FailedTable() const { return m_failedTable; }

private:
    void Run();

    std::vector<IMeasurement*> m_measurements;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    const HitChunk* m_chunk = nullptr;
    bool m_busy = false;
    bool m_stop = false;
    bool m_failed = false;
    int m_failedTable = -1;
};

}  // namespace lumo
