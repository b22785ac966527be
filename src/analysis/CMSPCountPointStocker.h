#pragma once
// Running execution counts: per boundary step, counted step and execution
// context, how often the counted step was hit since the boundary step's last
// hit (value), and from which record on (record). One analysis run, one worker.

#include "analysis/CMSPExecTimePointStocker.h"

#include <optional>

namespace lumo {

class CMSPCountPointStocker : public CMSPExecTimePointStocker {
public:
    // Counts one hit of the counted step: a new counter starts at 1 with the
    // record; an existing one adds 1 and keeps the smaller record.
    bool Increment(const CRAStepSimple* boundaryStep, const CRAStepSimple* countedStep, ExecContext context,
                   uint32_t record);
    // Take and a fresh Store(count 0, record) in one lookup: the running
    // counter, if any, is handed out and replaced by a new one.
    std::optional<StockPoint> Restart(const CRAStepSimple* boundaryStep, const CRAStepSimple* countedStep,
                                      ExecContext context, uint32_t record);
};

}  // namespace lumo
