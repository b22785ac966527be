#pragma once
// Computes the record difference's key of every record of a range of one
// report in one pass front to back (see RecordClassTable). A step whose data
// follow its record gets its key once those data have passed, which may be
// after the range's end.

#include "compare/RecordClass.h"

#include <cstdint>
#include <span>

namespace lumo {

class CReportSharedBase;
class IProgress;
class RecordClassTable;

class RecordKeyBuilder {
public:
    RecordKeyBuilder(RecordClassifier& classifier, RecordClassTable& table) : m_classifier(classifier), m_table(table) {}

    // Writes the keys of records start .. start + keys.size() - 1 (0..100
    // reported on progress); false when cancelled.
    bool Build(CReportSharedBase& data, uint64_t start, std::span<uint32_t> keys, IProgress& progress);

private:
    RecordClassifier& m_classifier;
    RecordClassTable& m_table;
};

}  // namespace lumo
