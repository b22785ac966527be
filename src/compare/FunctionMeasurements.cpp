/*
 * Finds the step numbers whose records hold a function's measurements in a mode, and builds the
 * function's index over those records.
 */
#include "compare/FunctionMeasurements.h"

#include "analysis/CFuncPeriodIdx.h"
#include "analysis/FunctionSummary.h"
#include "compare/CFuncCompareList.h"
#include "project/CRAFuncProp.h"
#include "project/CRAStepProp.h"

namespace lumo {

std::vector<uint16_t> MeasuredStepNumbers(const CRAFuncProp& function, int mode)
{
    std::vector<uint16_t> numbers;
    // Execution times come from all exit steps, which may be several. Other modes use the entry
    // step only when there is one, otherwise the list stays empty.
    if (mode == CFuncCompareList::kExecutionTimeMode) {
        for (const CRAStepProp* exit : ExitStepsOf(function))
            numbers.push_back(exit->Number().Value());
    } else if (const CRAStepProp* entry = EntryStepOf(function)) {
        numbers.push_back(entry->Number().Value());
    }
    return numbers;
}

bool BuildMeasurementIndex(CFuncPeriodIdx& index, CFuncPeriodData& table, const std::string& indexName,
                           const CRAFuncProp& function, int mode, IProgress* progress)
{
    const std::vector<uint16_t> numbers = MeasuredStepNumbers(function, mode);
    // One step: the walk by key of a period pane; several: the merged walk
    // of an execution-time pane.
    if (numbers.size() == 1 && mode != CFuncCompareList::kExecutionTimeMode)
        return index.Build(table, indexName, function.Key().Value(), numbers.front(), progress);
    // Used for execution times even with one exit step, and for an empty step list, which the
    // header says yields an empty index.
    return index.BuildForKeys(table, indexName, function.Key().Value(), numbers, progress);
}

}  // namespace lumo
