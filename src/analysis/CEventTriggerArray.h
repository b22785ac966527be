#pragma once
// The event current at every tenth record of a format 1 report, sampled by the
// analyzer's record loop, so that the record list can name the event of any
// record by looking back at most ten records.

#include "report/MXRecord.h"
#include "report/RecordNumber.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace lumo {

class CMXReportField;

class CEventTriggerArray {
public:
    static constexpr uint16_t kNoEvent = 0xFFFF;
    static constexpr uint64_t kSampleSpacing = 10;

    // Drops the samples and the has-triggers flag; the next run has `total` records.
    void Reset(uint64_t totalRecords);
    // Keeps the value of every tenth record (g a multiple of 10); the first
    // store after a reset sizes the array. False when nothing was stored.
    bool Store(RecordNumber g, uint16_t value);
    // The sample of the record, a multiple of 10; kNoEvent beyond the samples.
    uint16_t Sample(RecordNumber g) const;

    bool HasTriggers() const { return m_hasTriggers; }
    void SetHasTriggers(bool hasTriggers) { m_hasTriggers = hasTriggers; }
    uint64_t TotalRecords() const { return m_total; }
    size_t SampleCount() const { return m_samples.size(); }

private:
    std::vector<uint16_t> m_samples;
    bool m_hasTriggers = false;
    uint64_t m_total = 0;
};

// Reads record g of the report; false when it cannot be read.
using RecordSource = std::function<bool(RecordNumber, MXRecord&)>;

// The event current at record g. Format 1: an event record at or up to nine
// records before g names it, else the sample at the multiple of 10 reached
// (kNoEvent when there is none); a record that cannot be read counts as no
// event record. Other formats: the record's own data word, none when the
// record cannot be read.
std::optional<uint32_t> CurrentEventAt(const CEventTriggerArray& triggers, const CMXReportField& field,
                                       RecordNumber g, const RecordSource& read);

}  // namespace lumo
