#pragma once
// The measurements of a measurement pane in ascending order: the values of a
// per-function index's sort file in value order, read a block at a time
// straight from that file (the function-data table is not touched).

#include "analysis/SortedValues.h"
#include "analysis/stSortIndex.h"

#include <vector>

namespace lumo {

class CFuncPeriodIdx;
class IProgress;

class FuncIdxSortedValues : public ISortedValues {
public:
    // Sorts the index by value when it is not (the progress may cancel:
    // false, and the sample is empty). The index must outlive this object;
    // once its sort mode changes (a pane sorted by start record), the sample
    // is empty. The reverse flag does not matter.
    bool Attach(CFuncPeriodIdx& index, IProgress* progress = nullptr);

    uint64_t Count() override;
    uint64_t Read(uint64_t first, int64_t* out, uint64_t count) override;

private:
    bool Sorted() const;

    CFuncPeriodIdx* m_index = nullptr;
    std::vector<stSortIndex> m_items;
};

}  // namespace lumo
