#pragma once
// A thread that runs one or more measurements over each chunk of hits it is
// given, in the order given: chunks queue up, so the classifier can run a
// few chunks ahead instead of waiting for every handover. A failure in a
// measurement sets the error flag; the thread then skips further chunks.

#include "analysis/AnalysisHit.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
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
    // Queues a chunk; it must stay untouched until the thread is done with
    // it (WaitDone, or WaitOutstandingBelow says so).
    void Go(const HitChunk& hits);
    // Waits until every chunk queued was processed.
    void WaitDone() { WaitOutstandingBelow(1); }
    // Waits until fewer than count chunks are queued or in work: the chunks
    // queued before those are done with.
    void WaitOutstandingBelow(size_t count);
    // Ends the thread after the chunks queued; waits for it.
    void Stop();

    bool Failed() const;
    // The table whose write failed, -1 for any other failure.
    int FailedTable() const;

private:
    void Run();

    std::vector<IMeasurement*> m_measurements;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;  // the thread waits for a chunk or the stop
    std::condition_variable m_done;  // callers wait for chunks to be done
    std::deque<const HitChunk*> m_queue;  // the front one is in work
    bool m_stop = false;
    bool m_failed = false;
    int m_failedTable = -1;
};

}  // namespace lumo
