#include "analysis/CEventTriggerArray.h"

#include "report/CMXReportField.h"

namespace lumo {

void CEventTriggerArray::Reset(uint64_t totalRecords)
{
    std::vector<uint16_t>().swap(m_samples);
    m_hasTriggers = false;
    m_total = totalRecords;
}

bool CEventTriggerArray::Store(RecordNumber g, uint16_t value)
{
    if (g.Value() % kSampleSpacing != 0 || m_total == 0)
        return false;
    if (m_samples.empty())
        m_samples.assign(static_cast<size_t>(m_total / kSampleSpacing + 10), kNoEvent);
    uint64_t index = g.Value() / kSampleSpacing;
    if (index >= m_samples.size())
        return false;  // beyond the report the array was sized for
    m_samples[static_cast<size_t>(index)] = value;
    return true;
}

uint16_t CEventTriggerArray::Sample(RecordNumber g) const
{
    uint64_t index = g.Value() / kSampleSpacing;
    return index < m_samples.size() ? m_samples[static_cast<size_t>(index)] : kNoEvent;
}

std::optional<uint32_t> CurrentEventAt(const CEventTriggerArray& triggers, const CMXReportField& field,
                                       RecordNumber g, const RecordSource& read)
{
    MXRecord record;
    if (field.FormatType() != 1) {
        if (!read(g, record))
            return std::nullopt;
        return field.DataWord(record);
    }
    // Every run of ten record numbers holds a multiple of 10, so this ends
    // within ten steps, at a sample or at the start of the report.
    for (uint64_t n = g.Value();; --n) {
        RecordNumber at(n);
        if (read(at, record) && field.Kind(record) == RecordKind::Event)
            return field.DataWord(record);
        if (n % CEventTriggerArray::kSampleSpacing == 0)
            return triggers.Sample(at);
    }
}

}  // namespace lumo
