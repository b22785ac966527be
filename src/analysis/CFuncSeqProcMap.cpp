/*
 * Keeps the built flag in step with the base class's build, passes the temporary folder to both
 * the timeline and the route, and runs route passes with the stored tuning.
 */
#include "analysis/CFuncSeqProcMap.h"

#include "report/CMXReportDataEx.h"

namespace lumo {

void CFuncSeqProcMap::Clear()
{
    m_route.Close();
    m_timeline.Clear();
    m_built = false;
}

void CFuncSeqProcMap::SetTempFolder(const std::string& folder)
{
    m_route.SetTempFolder(folder);
    m_timeline.SetTempFolder(folder);
}

bool CFuncSeqProcMap::Build(CRAProject* project, CMXReportDataEx* data)
{
    m_built = CFuncSeqMapBase::Build(project, data);
    return m_built;
}

bool CFuncSeqProcMap::RunRoutePass(RoutePass& pass, IProgress* progress)
{
    pass.SetTuning(m_tuning);
    const bool ok = pass.Run(m_data->Folder(), m_tasks, m_timeline, m_route, progress);
    // The counters are copied even when Run fails, so RouteCounters also describes a failed pass.
    m_counters = pass.Counters();
    return ok;
}

}  // namespace lumo
