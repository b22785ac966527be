#pragma once
// The three stores of start points of one analysis run: each is used by one
// measurement worker only, so none of them locks. Everything they hold is
// dropped with the manager, so no measurement spans two runs.

#include "analysis/CMSPCountPointStocker.h"
#include "analysis/CMSPExecTimePointStocker.h"
#include "analysis/CMSPPeriodPointStocker.h"

namespace lumo {

class CMeasStartPointManager {
public:
    CMSPPeriodPointStocker& PeriodStocker() { return m_period; }
    CMSPExecTimePointStocker& ExecTimeStocker() { return m_execTime; }
    CMSPCountPointStocker& CountStocker() { return m_count; }

    void Clear()
    {
        m_period.Clear();
        m_execTime.Clear();
        m_count.Clear();
    }

private:
    CMSPPeriodPointStocker m_period;
    CMSPExecTimePointStocker m_execTime;
    CMSPCountPointStocker m_count;
};

}  // namespace lumo
