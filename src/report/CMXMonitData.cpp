/*
 * Each counter and graph method locks whatever mutex m_dataLock points to, so SetMutexNames has to
 * run before other threads use the object; Close clears the counter and the graph under that lock,
 * then closes the shared base.
 */
#include "report/CMXMonitData.h"

#include "platform/NamedMutex.h"

namespace lumo {

void CMXMonitData::SetMutexNames(const std::string& bufferLock, const std::string& dataLock)
{
    UseNamedBufferLock(bufferLock);
    m_dataLock = dataLock.empty() ? &m_ownDataLock : &NamedMutex(dataLock);
}

void CMXMonitData::Close()
{
    {
        std::lock_guard lock(*m_dataLock);
        m_recordsSeen = 0;
        // A fresh graph of kMaxBins bins replaces the old one, dropping every earlier sample.
        m_graph = GraphBins<int32_t>(kMaxBins);
    }
    CReportSharedBase::Close();
}

void CMXMonitData::StartGraph(uint64_t startTime, size_t binCount, double binWidth)
{
    std::lock_guard lock(*m_dataLock);
    m_graph.Start(startTime, binCount, binWidth);
}

void CMXMonitData::AddGraphSample(uint64_t time, int32_t value, int32_t record)
{
    std::lock_guard lock(*m_dataLock);
    m_graph.AddSample(time, value, record);
}

std::vector<GraphBin<int32_t>> CMXMonitData::GraphSnapshot() const
{
    std::lock_guard lock(*m_dataLock);
    return m_graph.Bins();
}

}  // namespace lumo
