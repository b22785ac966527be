/*
 * Keeps one point per step and packed context in a table. Store overwrites, Get copies and leaves
 * the point, and Exchange swaps in a single lookup. Both writers count a table that cannot insert
 * as a failed store.
 */
#include "analysis/CMSPPeriodPointStocker.h"

namespace lumo {

bool CMSPPeriodPointStocker::Store(const CRAStepSimple* step, ExecContext context, StockPoint point)
{
    // A null step is refused without counting a failed store.
    if (!step)
        return false;
    bool inserted = false;
    StockPoint* slot = m_points.FindOrInsert({step, context.Packed()}, inserted);
    if (!slot) {
        ++m_failedStores;
        return false;
    }
    *slot = point;
    return true;
}

bool CMSPPeriodPointStocker::Get(const CRAStepSimple* step, ExecContext context, StockPoint& point) const
{
    // A null step needs no check here, because the writers never insert one, so Find misses.
    const StockPoint* found = m_points.Find({step, context.Packed()});
    if (!found)
        return false;
    point = *found;
    return true;
}

std::optional<StockPoint> CMSPPeriodPointStocker::Exchange(const CRAStepSimple* step, ExecContext context,
                                                           StockPoint point)
{
    if (!step)
        return std::nullopt;
    bool inserted = false;
    StockPoint* slot = m_points.FindOrInsert({step, context.Packed()}, inserted);
    if (!slot) {
        ++m_failedStores;
        return std::nullopt;
    }
    std::optional<StockPoint> previous;
    // Only a point that was already there is handed out. A freshly inserted slot returns nullopt
    // while still taking the new point.
    if (!inserted)
        previous = *slot;
    *slot = point;
    return previous;
}

}  // namespace lumo
