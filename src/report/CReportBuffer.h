#pragma once
// One window of consecutive records of one data file, as the report data
// keeps three of them (previous, current, next) so that a list scrolling in
// either direction touches the files once per window.

#include "report/MXRecord.h"
#include "report/RecordNumber.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumo {

class CMXReportField;

class CReportBufferSimple {
public:
    void Allocate(size_t capacity);
    void Release();

    size_t Capacity() const { return m_records.size(); }
    RecordNumber First() const { return m_first; }
    size_t ValidCount() const { return m_valid; }
    size_t FileNumber() const { return m_file; }
    // Never loaded since it was allocated.
    bool IsEmpty() const { return !m_loaded; }

    // -1 before the window, 0 inside [first, first + capacity), 1 after it.
    int Position(RecordNumber n) const;
    bool Holds(RecordNumber n) const { return m_loaded && Position(n) == 0; }
    // False beyond the valid records.
    bool GetRecord(RecordNumber n, MXRecord& out) const;

    // Where a load puts the records; Loaded() then tells what arrived.
    MXRecord* Data() { return m_records.data(); }
    const MXRecord* Data() const { return m_records.data(); }
    void Loaded(RecordNumber first, size_t file, size_t valid);
    void MarkEmpty();

private:
    std::vector<MXRecord> m_records;
    RecordNumber m_first;
    size_t m_valid = 0;
    size_t m_file = 0;
    bool m_loaded = false;
};

class CReportBuffer : public CReportBufferSimple {
public:
    // The last timed record of the window whose time stamp is not after the
    // time (the first timed record when all are later); none when the window
    // holds no timed record.
    std::optional<RecordNumber> FindByTime(const CMXReportField& field, uint64_t time) const;
};

}  // namespace lumo
