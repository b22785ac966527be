#pragma once
// An index whose elements are sorted by value can be searched by value.

#include "report/CMXBaseIndex.h"

namespace lumo {

struct IndexSearchResult {
    bool found = false;
    uint64_t element = 0;  // where the value is, or where the search ended
};

template <IndexElement T>
class CMXIndex : public CMXBaseIndex<T> {
public:
    // The value of element n (see IndexValueOf); 0 beyond the data.
    uint64_t ValueOf(uint64_t n, std::mutex* lock = nullptr)
    {
        T element{};
        return this->Get(n, element, lock) >= 0 ? IndexValueOf(element) : 0;
    }

    // Binary search; the index must ascend by value. Not found gives the
    // element number where the value would be inserted.
    IndexSearchResult FindByValue(uint64_t value, std::mutex* lock = nullptr)
    {
        uint64_t low = 0;
        uint64_t high = this->Length();
        while (low < high) {
            uint64_t middle = low + (high - low) / 2;
            T element{};
            if (this->Get(middle, element, lock) < 0)
                return {false, middle};
            uint64_t probe = IndexValueOf(element);
            if (probe == value)
                return {true, middle};
            if (probe > value)
                high = middle;
            else
                low = middle + 1;
        }
        return {false, low};
    }
};

}  // namespace lumo
