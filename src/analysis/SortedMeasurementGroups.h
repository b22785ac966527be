#pragma once
// The measurements of many functions of one function-data table, each
// function's values in ascending order, from one pass over the table: what
// the comparison list needs to test every row without building a
// per-function index (one pass over the table each) per row.
//
// A group is a set of step keys (a function's FuncOut steps, or its FuncIn
// step). The pass collects (group, value) items in a buffer of fixed size;
// each full buffer is sorted and written as a run to a temporary file, and
// the runs are merged into one file of values in which every group is a
// contiguous ascending range. Memory stays the same however many values
// there are; a table that fits in the buffer is sorted without a run file.
// An item takes 8 bytes while values lie in [0, 2^48) (times and counts
// do) and there are at most 2^16 groups, else 16 bytes.

#include "analysis/SortedValues.h"
#include "report/IndexTempFile.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumo {

class CFuncPeriodData;
class IProgress;

class SortedMeasurementGroups {
public:
    // Per table; the comparison list sorts both reports' tables at once.
    static constexpr uint64_t kDefaultBufferBytes = uint64_t(8) << 20;
    using GroupOfKey = std::unordered_map<uint64_t, uint32_t>;

    // Where the temporary files go (default: "LocalTemp").
    void SetTempFolder(const std::string& folder) { m_tempFolder = folder; }
    // Bytes of items sorted in memory at once (small values let tests reach
    // the merge; at least two items fit).
    void SetBufferBytes(uint64_t bytes) { m_bufferBytes = bytes; }

    // Reads every record of the table once; a record whose key is in the map
    // goes to that group (groups 0 .. groupCount - 1). The progress is asked
    // between blocks; false when it cancels, or when a file cannot be
    // written (nothing is kept then).
    bool Build(CFuncPeriodData& table, const GroupOfKey& groupOfKey, uint32_t groupCount,
               IProgress* progress = nullptr);
    void Close();

    uint32_t GroupCount() const { return m_offsets.empty() ? 0 : uint32_t(m_offsets.size() - 1); }
    uint64_t Count(uint32_t group) const;

    // One group's values in ascending order; valid while this object is
    // built and unchanged.
    class Group : public ISortedValues {
    public:
        Group(const IndexTempFile* file, uint64_t first, uint64_t count) : m_file(file), m_first(first), m_count(count)
        {
        }
        uint64_t Count() override { return m_count; }
        uint64_t Read(uint64_t first, int64_t* out, uint64_t count) override;

    private:
        const IndexTempFile* m_file;
        uint64_t m_first;
        uint64_t m_count;
    };
    Group Values(uint32_t group) const;

private:
    std::string m_tempFolder;
    uint64_t m_bufferBytes = kDefaultBufferBytes;
    IndexTempFile m_values;
    std::vector<uint64_t> m_offsets;  // first value of each group, and the total
};

}  // namespace lumo
