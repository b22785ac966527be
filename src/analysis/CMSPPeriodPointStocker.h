#pragma once
// The previous hit of each step per execution context, from which the next
// hit in the same context measures a period. One analysis run, one worker.

#include "analysis/StartPointTypes.h"
#include "analysis/StockTable.h"

#include <optional>

namespace lumo {

class CMSPPeriodPointStocker {
public:
    // Sets the step's point in the context; false (nothing stored) when the
    // point cannot be made.
    bool Store(const CRAStepSimple* step, ExecContext context, StockPoint point);
    // The step's point in the context; it stays.
    bool Get(const CRAStepSimple* step, ExecContext context, StockPoint& point) const;
    // Get and Store in one lookup: the previous point, if any, and the new
    // one stored in its place.
    std::optional<StockPoint> Exchange(const CRAStepSimple* step, ExecContext context, StockPoint point);

    void Clear() { m_points.Clear(); }
    size_t Size() const { return m_points.Size(); }
    // Points that could not be stored (the measurement was lost).
    uint64_t FailedStores() const { return m_failedStores; }

private:
    StockTable<StepContextKey> m_points;
    uint64_t m_failedStores = 0;
};

}  // namespace lumo
