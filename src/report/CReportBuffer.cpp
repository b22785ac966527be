/*
 * Keeps one window's records in a vector sized once by Allocate, together with the window's first
 * record, file, span and how many records actually arrived. Loaders fill Data() directly and then
 * call Loaded(); lookups rely only on that bookkeeping.
 */
#include "report/CReportBuffer.h"

#include "report/CMXReportField.h"

namespace lumo {

void CReportBufferSimple::Allocate(size_t capacity)
{
    m_records.assign(capacity, MXRecord{});
    MarkEmpty();
}

void CReportBufferSimple::Release()
{
    m_records.clear();
    m_records.shrink_to_fit();
    MarkEmpty();
}

int CReportBufferSimple::Position(RecordNumber n) const
{
    if (n < m_first)
        return -1;
    // Position measures against the span, not the valid count, so a record past a short read still
    // counts as inside and GetRecord then returns false for it.
    return n - m_first < m_span ? 0 : 1;
}

bool CReportBufferSimple::GetRecord(RecordNumber n, MXRecord& out) const
{
    if (!m_loaded || n < m_first || n - m_first >= m_valid)
        return false;
    out = m_records[static_cast<size_t>(n - m_first)];
    return true;
}

void CReportBufferSimple::Loaded(RecordNumber first, size_t file, uint64_t span, size_t valid)
{
    m_first = first;
    m_file = file;
    m_span = span;
    m_valid = valid;
    m_loaded = true;
}

void CReportBufferSimple::LoadedNothing()
{
    Loaded(RecordNumber(), 0, 0, 0);
}

void CReportBufferSimple::MarkEmpty()
{
    m_first = RecordNumber();
    m_span = 0;
    m_valid = 0;
    m_file = 0;
    m_loaded = false;
}

std::optional<RecordNumber> CReportBuffer::FindByTime(const CMXReportField& field, uint64_t time) const
{
    std::optional<size_t> found;
    std::optional<size_t> firstTimed;
    // A window is a few thousand records: one scan is as fast as the
    // stepping a binary search over untimed records needs.
    for (size_t i = 0; i < ValidCount(); ++i) {
        const MXRecord& record = Data()[i];
        if (IsUntimed(field.Kind(record)))
            continue;
        if (!firstTimed)
            firstTimed = i;
        // The scan takes records to be in time order and stops at the first later timed record:
        // stamps 10, 20 and 30 with time 25 yield the record with 20, and time 5 yields the record
        // with 10 through firstTimed.
        if (record.TimeStamp() <= time)
            found = i;
        else
            break;
    }
    if (!found)
        found = firstTimed;
    if (!found)
        return std::nullopt;
    return First() + *found;
}

}  // namespace lumo
