/*
 * Aggregates a sequence table's net times per record key once, at construction. Each function's
 * statistics are then answered by merging the figures of the keys built from the function and each
 * of its exit steps. After construction the map is only read, so Get touches no table.
 */
#include "app/SequenceFunctionStatistics.h"

#include "analysis/CFuncPeriodData.h"
#include "analysis/FunctionSummary.h"
#include "project/CRAFuncProp.h"
#include "project/CRAStepProp.h"

#include <algorithm>

namespace lumo {

SequenceFunctionStatistics::SequenceFunctionStatistics(CFuncPeriodData& table) : m_field(table.Descriptor())
{
    for (uint64_t i = 0; i < table.Count(); ++i) {
        stFuncPeriod record;
        // A failed read ends the scan, so later records are not counted.
        if (!table.ReadRecord(i, record))
            break;
        Figures& figures = m_byKey[record.key];
        // The first record of a key seeds minimum and maximum; otherwise the zero defaults would
        // win.
        figures.minimum = figures.count == 0 ? record.value : std::min(figures.minimum, record.value);
        figures.maximum = figures.count == 0 ? record.value : std::max(figures.maximum, record.value);
        figures.sum += record.value;
        ++figures.count;
    }
}

bool SequenceFunctionStatistics::Get(const CRAFuncProp& function, int, FunctionStatistics& out) const
{
    out = {};
    Figures total;
    for (const CRAStepProp* exit : ExitStepsOf(function)) {
        auto found = m_byKey.find(m_field.StepKey(function.Key().Value(), exit->Number().Value()));
        if (found == m_byKey.end())
            continue;
        const Figures& figures = found->second;
        // Merges per key the same way, so the minimum is the lowest over all exit steps that have
        // records.
        total.minimum = total.count == 0 ? figures.minimum : std::min(total.minimum, figures.minimum);
        total.maximum = total.count == 0 ? figures.maximum : std::max(total.maximum, figures.maximum);
        total.sum += figures.sum;
        total.count += figures.count;
    }
    // No exit step had a record, so out stays zeroed.
    if (total.count == 0)
        return false;
    out.count = total.count;
    // Integer average, truncated: a sum of 7 over 2 calls gives 3.
    out.values = {total.sum / total.count, total.minimum, total.maximum};
    return true;
}

}  // namespace lumo
