/*
 * Pending points live in one table keyed by end step, start step and packed context. Store
 * overwrites a point, Take removes it, and the count stocker builds on the protected Slot.
 */
#include "analysis/CMSPExecTimePointStocker.h"

namespace lumo {

StockPoint* CMSPExecTimePointStocker::Slot(const StepPairContextKey& key, bool& inserted)
{
    inserted = false;
    // A key with a missing step is refused here without being counted as a failed store.
    if (!key.end || !key.start)
        return nullptr;
    StockPoint* slot = m_points.FindOrInsert(key, inserted);
    if (!slot)
        ++m_failedStores;
    return slot;
}

bool CMSPExecTimePointStocker::Store(const CRAStepSimple* endStep, const CRAStepSimple* startStep,
                                     ExecContext context, StockPoint point)
{
    bool inserted = false;
    StockPoint* slot = Slot(Key(endStep, startStep, context), inserted);
    if (!slot)
        return false;
    *slot = point;
    return true;
}

bool CMSPExecTimePointStocker::Take(const CRAStepSimple* endStep, const CRAStepSimple* startStep,
                                    ExecContext context, StockPoint& point)
{
    // No null check is needed here: Slot never inserts a key with a null step, so Remove finds
    // nothing for one.
    return m_points.Remove(Key(endStep, startStep, context), point);
}

}  // namespace lumo
