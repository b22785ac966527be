#pragma once
// An index whose elements ascend by time can be searched by time.

#include "report/CMXBaseIndex.h"

#include <optional>

namespace lumo {

template <TimedIndexElement T>
class CMXTimeIndex : public CMXBaseIndex<T> {
public:
    // The last element whose time is not after the given time; element 0
    // when every element is later; none for an empty index.
    std::optional<uint64_t> FindByTime(uint64_t time, std::mutex* lock = nullptr)
    {
        uint64_t low = 0;
        uint64_t high = this->Length();
        if (high == 0)
            return std::nullopt;
        while (low < high) {
            uint64_t middle = low + (high - low) / 2;
            T element{};
            if (this->Get(middle, element, lock) < 0)
                return std::nullopt;
            if (static_cast<uint64_t>(element.IndexTime()) <= time)
                low = middle + 1;
            else
                high = middle;
        }
        return low == 0 ? 0 : low - 1;
    }
};

}  // namespace lumo
