#pragma once
// What the function comparison list asks of a report's analysis: the summary
// of one function's measurements in a comparison mode.

#include <array>
#include <cstdint>

namespace lumo {

class CRAFuncProp;

struct FunctionStatistics {
    int64_t count = 0;
    // Average, minimum and maximum, in time-stamp units (10 ns).
    std::array<int64_t, 3> values{};
    bool operator==(const FunctionStatistics&) const = default;
};

class IFunctionStatistics {
public:
    virtual ~IFunctionStatistics() = default;
    // The function's statistics for the mode (1 execution times, otherwise
    // periods); false when the analysis has none for it.
    virtual bool Get(const CRAFuncProp& function, int mode, FunctionStatistics& out) const = 0;
};

}  // namespace lumo
