#pragma once
// Computes the record difference's key of every row of a range of one
// report in one pass front to back over its records (see RecordClassTable).
// A step whose data follow its record gets its key once those data have
// passed, which may be after the range's end. The data that follow a step
// are the report's records after it, whether or not the view filter shows
// them as rows: they are the step's value.

#include "compare/RecordClass.h"

#include <cstdint>
#include <span>

namespace lumo {

class DiffRowRange;
class IProgress;
class RecordClassTable;

class RecordKeyBuilder {
public:
    RecordKeyBuilder(RecordClassifier& classifier, RecordClassTable& table) : m_classifier(classifier), m_table(table) {}

    // Writes the keys of the range's rows (keys.size() of them; 0..100
    // reported on progress); false when cancelled.
    bool Build(const DiffRowRange& rows, std::span<uint32_t> keys, IProgress& progress);

private:
    template <typename Rows>
    bool BuildRows(Rows& rows, std::span<uint32_t> keys, IProgress& progress);

    RecordClassifier& m_classifier;
    RecordClassTable& m_table;
};

}  // namespace lumo
