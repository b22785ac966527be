#pragma once
// Report data read by the analog monitor data set: records through the
// shared buffers (under named mutexes when given, so that several monitor
// views share one lock with the data set), its own record counters and a
// graph of up to 800 bins.

#include "report/CReportSharedBase.h"
#include "report/GraphBins.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace lumo {

class CMXMonitData : public CReportSharedBase {
public:
    static constexpr size_t kMaxBins = 800;

    // The first name guards buffer loads, the second the counters and the
    // graph; an empty name keeps the object's own lock.
    void SetMutexNames(const std::string& bufferLock, const std::string& dataLock);

    void Close() override;

    void CountRecord() { std::lock_guard lock(*m_dataLock); ++m_recordsSeen; }
    uint64_t RecordsSeen() const { std::lock_guard lock(*m_dataLock); return m_recordsSeen; }

    void StartGraph(uint64_t startTime, size_t binCount, double binWidth);
    void AddGraphSample(uint64_t time, int32_t value, int32_t record);
    std::vector<GraphBin<int32_t>> GraphSnapshot() const;

private:
    std::recursive_mutex m_ownDataLock;
    std::recursive_mutex* m_dataLock = &m_ownDataLock;
    uint64_t m_recordsSeen = 0;
    GraphBins<int32_t> m_graph{kMaxBins};
};

}  // namespace lumo
