/*
 * Collects a report's events. Open starts an empty time index. AddEvent turns each record into an
 * element holding its sequence, event number and time stamp, widens the event number range and
 * adds a graph sample. Readers query the index and graph under the same mutex.
 */
#include "report/CEventReportData.h"

#include "report/DecodedRecord.h"

#include <algorithm>

namespace lumo {

CEventReportData::CEventReportData(const CMXReportField& field) : m_field(field) {}

bool CEventReportData::Open(uint64_t pageSize, const std::string& tempFolder, INotifier* notifier)
{
    std::lock_guard lock(m_lock);
    m_index.SetTempFolder(tempFolder);
    m_index.SetNotifier(notifier);
    // Clearing m_seen makes the next event restart the first time and the range instead of
    // extending stale values.
    m_seen = false;
    m_firstTime = 0;
    m_smallest = m_largest = 0;
    return m_index.Create(kIndexName, pageSize);
}

void CEventReportData::Close()
{
    std::lock_guard lock(m_lock);
    m_index.Close();
    m_seen = false;
}

void CEventReportData::AddEvent(uint64_t sequence, const MXRecord& record)
{
    // The sequence number is truncated to 32 bits in the element.
    m_current.sequence = static_cast<uint32_t>(sequence);
    m_current.eventNumber = static_cast<int32_t>(EventNumberOf(m_field, record));
    m_current.time = record.TimeStamp();
    std::lock_guard lock(m_lock);
    // The first event sets both bounds and later ones widen them, so events 7, 3 and 9 give
    // smallest 3, largest 9, and the time of event 7 as the first time.
    if (!m_seen) {
        m_seen = true;
        m_firstTime = m_current.time;
        m_smallest = m_largest = m_current.eventNumber;
    } else {
        m_smallest = std::min(m_smallest, m_current.eventNumber);
        m_largest = std::max(m_largest, m_current.eventNumber);
    }
    m_graph.AddSample(m_current.time, m_current.eventNumber, static_cast<int32_t>(m_current.sequence));
    m_index.Append(m_current);
}

void CEventReportData::StartGraph(uint64_t startTime, size_t binCount, double binWidth)
{
    std::lock_guard lock(m_lock);
    m_graph.Start(startTime, binCount, binWidth);
}

void CEventReportData::AddGraphSample(uint64_t time, int32_t value, int32_t record)
{
    std::lock_guard lock(m_lock);
    m_graph.AddSample(time, value, record);
}

std::vector<GraphBin<int32_t>> CEventReportData::GraphSnapshot() const
{
    std::lock_guard lock(m_lock);
    return m_graph.Bins();
}

uint64_t CEventReportData::Count() const
{
    std::lock_guard lock(m_lock);
    return m_index.Length();
}

bool CEventReportData::Get(uint64_t element, stEventTestReport& out)
{
    std::lock_guard lock(m_lock);
    // A negative result from the index means the element could not be read.
    return m_index.Get(element, out) >= 0;
}

std::optional<uint64_t> CEventReportData::FindByTime(uint64_t time)
{
    std::lock_guard lock(m_lock);
    return m_index.FindByTime(time);
}

}  // namespace lumo
