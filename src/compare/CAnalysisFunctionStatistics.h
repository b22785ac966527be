#pragma once
// The comparison list's statistics from a report's function analysis: in
// execution-time mode the execution times over the function's FuncOut steps,
// otherwise the periods of its FuncIn step; values are average, minimum and
// maximum. The functions must belong to the analysed report's project.

#include "compare/IFunctionStatistics.h"

namespace lumo {

class CAnalysisFunctionStatistics : public IFunctionStatistics {
public:
    bool Get(const CRAFuncProp& function, int mode, FunctionStatistics& out) const override;
};

}  // namespace lumo
