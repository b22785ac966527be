/*
 * Counting reuses the exec-time stocker's Slot lookup, so each method costs one table lookup. A
 * null step gives false without being counted. A table that cannot insert adds one to
 * FailedStores.
 */
#include "analysis/CMSPCountPointStocker.h"

namespace lumo {

bool CMSPCountPointStocker::Increment(const CRAStepSimple* boundaryStep, const CRAStepSimple* countedStep,
                                      ExecContext context, uint32_t record)
{
    bool inserted = false;
    StockPoint* slot = Slot(Key(boundaryStep, countedStep, context), inserted);
    if (!slot)
        return false;
    // Example: hits at records 40 and then 25 leave {25, 2}. The smaller record is kept, so the
    // order in which the hits arrive does not matter.
    if (inserted) {
        *slot = {record, 1};
    } else {
        ++slot->value;
        if (record < slot->record)
            slot->record = record;
    }
    return true;
}

std::optional<StockPoint> CMSPCountPointStocker::Restart(const CRAStepSimple* boundaryStep,
                                                         const CRAStepSimple* countedStep, ExecContext context,
                                                         uint32_t record)
{
    bool inserted = false;
    StockPoint* slot = Slot(Key(boundaryStep, countedStep, context), inserted);
    if (!slot)
        return std::nullopt;
    std::optional<StockPoint> previous;
    // A freshly inserted slot held no earlier counter, so nothing is handed out for it. Either
    // way, the new counter starts at 0.
    if (!inserted)
        previous = *slot;
    *slot = {record, 0};
    return previous;
}

}  // namespace lumo
