#pragma once
// Pending starts of execution-time measurements: per end step, start step and
// execution context, the start hit that the next hit of the end step in that
// context consumes. A later start overwrites a pending one (nesting and
// recursion are not tracked). One analysis run, one worker.

#include "analysis/StartPointTypes.h"
#include "analysis/StockTable.h"

namespace lumo {

class CMSPExecTimePointStocker {
public:
    // Sets the pending point of the pair in the context; false (nothing
    // stored) when the point cannot be made.
    bool Store(const CRAStepSimple* endStep, const CRAStepSimple* startStep, ExecContext context,
               StockPoint point);
    // Hands out the pending point of the pair in the context and removes it.
    bool Take(const CRAStepSimple* endStep, const CRAStepSimple* startStep, ExecContext context,
              StockPoint& point);

    void Clear() { m_points.Clear(); }
    size_t Size() const { return m_points.Size(); }
    uint64_t FailedStores() const { return m_failedStores; }

protected:
    static StepPairContextKey Key(const CRAStepSimple* endStep, const CRAStepSimple* startStep, ExecContext context)
    {
        return {endStep, startStep, context.Packed()};
    }
    // The pair's point, inserted as {0, 0} when missing; null (counted as a
    // failed store) when it cannot be made.
    StockPoint* Slot(const StepPairContextKey& key, bool& inserted);

    StockTable<StepPairContextKey> m_points;
    uint64_t m_failedStores = 0;
};

}  // namespace lumo
