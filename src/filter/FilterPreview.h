#pragma once
// How many rows a view filter would leave of a report, counted by the same
// loader pass and record test the record lists use, on report data of its
// own: the open report is not touched, so the count can run on a worker
// thread while the filter is still being edited.

#include <cstdint>
#include <optional>
#include <string>

namespace lumo {

class CMarkData;
class CRAProject;
class CRARepViewFilter;
class IProgress;

struct FilterPreviewCount {
    uint64_t passing = 0;  // rows through the filter
    uint64_t total = 0;    // rows without a filter (every record)
};

struct FilterPreviewInput {
    std::string reportFolder;
    CRAProject* project = nullptr;       // the report's project, read only
    const CMarkData* marks = nullptr;    // the open report's marks, read only
    std::string indexTempFolder;         // "LocalTemp" when empty
};

// Nullopt when the report cannot be opened or the progress cancelled the
// count. The filter must not change while the count runs.
std::optional<FilterPreviewCount> CountFilterRows(const FilterPreviewInput& input, const CRARepViewFilter& filter,
                                                  IProgress* progress);

}  // namespace lumo
