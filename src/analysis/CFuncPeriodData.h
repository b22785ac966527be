#pragma once
// A function-data table: the individual measurements of one kind (periods,
// execution times, counts) of one analysis run, one stFuncPeriod per
// measurement in the order they were made, in a temporary index file. Records
// are found by step key; a walk over all records of one key costs one pass.

#include "analysis/stFuncPeriod.h"
#include "report/CMXIndex.h"
#include "report/CMXReportField.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace lumo {

class INotifier;

class CFuncPeriodData {
public:
    static constexpr uint64_t kBlockSize = 4096;
    // Every table of both reports reads its records under this one mutex.
    static constexpr const char* kReadMutexName = "hMXFuncIdxProc";

    CFuncPeriodData() = default;
    virtual ~CFuncPeriodData() = default;
    CFuncPeriodData(const CFuncPeriodData&) = delete;
    CFuncPeriodData& operator=(const CFuncPeriodData&) = delete;

    // Starts an empty table under the name (after closing the previous one);
    // false when it cannot be created.
    virtual bool Open(const std::string& name);
    // Forgets the records, the find cache, the key selection and the cursor.
    virtual void Close();
    bool IsOpen() const { return m_open; }

    // The step keys are built with the descriptor of the table's report.
    virtual void SetDescriptor(const CMXReportField& field) { m_field = field; }
    const CMXReportField& Descriptor() const { return m_field; }
    // The step key of (source key, step number or section index).
    uint64_t Key(uint32_t sourceKey, uint16_t number) const { return m_field.StepKey(sourceKey, number); }

    // Appends one measurement; false when the table cannot take it.
    virtual bool AddRecord(uint32_t recordNumber, int64_t value, uint32_t sourceKey, uint16_t number,
                           uint32_t startRecordNumber, bool interval);
    virtual bool ReadRecord(uint64_t position, stFuncPeriod& record);
    // Records [first, first + count) under one hold of the read mutex;
    // returns how many it copied, fewer at the end or at a record that
    // cannot be read.
    uint64_t ReadRecords(uint64_t first, stFuncPeriod* out, uint64_t count);
    uint64_t Count() const { return m_records.Length(); }

    // The first record of the key (offset 0, advance 1), or, with an offset
    // c, the record c places after it if that has the same key. Returns its
    // position, -1 when there is none; remembers where Find next goes on
    // (the first record's position + advance). -1 when offset >= advance or
    // advance < 1.
    virtual int64_t FindFirst(uint32_t sourceKey, uint16_t number, stFuncPeriod& record, int64_t offset = 0,
                              int64_t advance = 1);
    // The same from where the last find of the key stopped; -1 for a key
    // that was not found before.
    virtual int64_t FindNext(uint32_t sourceKey, uint16_t number, stFuncPeriod& record, int64_t offset = 0,
                             int64_t advance = 1);
    virtual void ForgetKey(uint32_t sourceKey, uint16_t number) { m_findCache.erase(Key(sourceKey, number)); }
    virtual void ClearFindCache() { m_findCache.clear(); }

    // Enumeration of the records of a set of keys, in table order.
    virtual void ClearKeySelection() { m_selection.clear(); }
    // Returns the number of selected keys.
    virtual size_t SelectKey(uint32_t sourceKey, uint16_t number);
    virtual int64_t EnumerateFirst(stFuncPeriod& record);
    // -1 at the end of the table, which also clears the selection.
    virtual int64_t EnumerateNext(stFuncPeriod& record);

    // Where the temporary file goes (default: "LocalTemp") and who hears of
    // file errors.
    void SetTempFolder(const std::string& folder) { m_records.SetTempFolder(folder); }
    void SetNotifier(INotifier* notifier) { m_records.SetNotifier(notifier); }

private:
    // The first position from `from` on whose record passes the test, with
    // the record; -1 at the end or at a record that cannot be read.
    template <typename Test>
    int64_t Scan(uint64_t from, stFuncPeriod& record, Test test);
    int64_t Found(int64_t first, uint64_t key, stFuncPeriod& record, int64_t offset, int64_t advance);

    CMXIndex<stFuncPeriod> m_records;
    bool m_open = false;
    std::recursive_mutex* m_readMutex = nullptr;
    CMXReportField m_field;
    std::unordered_map<uint64_t, uint64_t> m_findCache;  // key -> where the next find starts
    std::unordered_set<uint64_t> m_selection;
    uint64_t m_cursor = 0;
};

}  // namespace lumo
