#pragma once
// Where a function's individual measurements of a comparison mode are: the
// steps whose records hold them in the mode's function-data table, and the
// per-function index a measurement pane (or a distribution of them) is read
// through.

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class CFuncPeriodData;
class CFuncPeriodIdx;
class CRAFuncProp;
class IProgress;

// Mode 1 (execution times, or net times of calls): the function's FuncOut
// steps; otherwise (periods) its FuncIn step.
std::vector<uint16_t> MeasuredStepNumbers(const CRAFuncProp& function, int mode);

// Builds the index over the function's records in the table of the mode, in
// table order; false when the index file cannot be made. A function without
// such steps gets an empty index.
bool BuildMeasurementIndex(CFuncPeriodIdx& index, CFuncPeriodData& table, const std::string& indexName,
                           const CRAFuncProp& function, int mode, IProgress* progress = nullptr);

}  // namespace lumo
