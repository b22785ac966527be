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

// The records a buffer is responsible for: at most W records of one file.
struct ReportWindow {
    RecordNumber first;
    size_t file = 0;
    uint64_t span = 0;  // 0: no window (before the first or after the last record)
};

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

    // -1 before the window, 0 inside it, 1 after it.
    int Position(RecordNumber n) const;
    bool Covers(RecordNumber n) const { return m_loaded && Position(n) == 0; }
    ReportWindow Span() const { return {m_first, m_file, m_span}; }
    // False beyond the valid records.
    bool GetRecord(RecordNumber n, MXRecord& out) const;

    // Where a load puts the records; Loaded() then tells what arrived.
    MXRecord* Data() { return m_records.data(); }
    const MXRecord* Data() const { return m_records.data(); }
    void Loaded(RecordNumber first, size_t file, uint64_t span, size_t valid);
    // Loaded, but with no window (nothing before record 0 or after the end).
    void LoadedNothing();
    // Forgets what it held; the next read loads the window afresh.
    void MarkEmpty();

private:
    std::vector<MXRecord> m_records;
    RecordNumber m_first;
    uint64_t m_span = 0;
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
