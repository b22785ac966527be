#pragma once
// The events of one report (event records other than dumps), fed by the
// loader: an index searchable by time, the range of event numbers seen and a
// graph of up to 800 bins.

#include "report/CMXReportField.h"
#include "report/CMXTimeIndex.h"
#include "report/GraphBins.h"
#include "report/stEventTestReport.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace lumo {

class INotifier;

class CEventReportData {
public:
    static constexpr const char* kIndexName = "$$_MX_EVENT_$$.idx";
    static constexpr size_t kMaxBins = 800;

    // A copy of the report's descriptor, set to the report's format type.
    explicit CEventReportData(const CMXReportField& field);

    // Starts an empty index in the folder (the program's "LocalTemp" when
    // empty); false when it cannot be created (the user is told).
    bool Open(uint64_t pageSize, const std::string& tempFolder = std::string(), INotifier* notifier = nullptr);
    void Close();
    void SetFormatType(int formatType) { m_field.SetFormatType(formatType); }

    // An event record with the loader's sequence number.
    void AddEvent(uint64_t sequence, const MXRecord& record);

    void StartGraph(uint64_t startTime, size_t binCount, double binWidth);
    // Samples are the event numbers, with the sequence number as record reference.
    void AddGraphSample(uint64_t time, int32_t value, int32_t record);
    // A copy of the bins, taken under the lock.
    std::vector<GraphBin<int32_t>> GraphSnapshot() const;

    uint64_t Count() const;
    bool Get(uint64_t element, stEventTestReport& out);
    // The last event not after the time; none for no events.
    std::optional<uint64_t> FindByTime(uint64_t time);

    bool Seen() const { return m_seen; }
    uint64_t FirstTime() const { return m_firstTime; }
    int32_t SmallestEvent() const { return m_smallest; }
    int32_t LargestEvent() const { return m_largest; }

private:
    CMXReportField m_field;
    CMXTimeIndex<stEventTestReport> m_index;
    mutable std::mutex m_lock;  // the index and the graph
    GraphBins<int32_t> m_graph{kMaxBins};
    stEventTestReport m_current;
    bool m_seen = false;
    uint64_t m_firstTime = 0;
    int32_t m_smallest = 0;
    int32_t m_largest = 0;
};

}  // namespace lumo
