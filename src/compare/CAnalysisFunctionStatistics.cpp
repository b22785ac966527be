/*
 * Fills one function's FunctionStatistics from its measurement summary, using the execution-time
 * figures in execution-time mode and the period figures in every other mode.
 */
#include "compare/CAnalysisFunctionStatistics.h"

#include "analysis/FunctionSummary.h"
#include "compare/CFuncCompareList.h"

namespace lumo {

bool CAnalysisFunctionStatistics::Get(const CRAFuncProp& function, int mode, FunctionStatistics& out) const
{
    const FunctionSummary summary = SummarizeFunction(function);
    const MeasurementFigures& figures = mode == CFuncCompareList::kExecutionTimeMode ? summary.exec : summary.period;
    // With no measurements, it returns false and leaves out empty.
    out = {};
    if (figures.count == 0)
        return false;
    out.count = static_cast<int64_t>(figures.count);
    out.values = {figures.average, figures.minimum, figures.maximum};
    return true;
}

}  // namespace lumo
