#pragma once
// The sequence map of a report object: the task table, the per-core task
// timeline and the execution route that its route pass fills. The report
// data borrows the timeline and the task table to name the task in force at
// a record; the net-time pass reads the execution route.

#include "analysis/CFuncSeqMapBase.h"
#include "analysis/RoutePass.h"
#include "routing/CRoutedCoreProcTable.h"
#include "routing/CRoutedItemList.h"
#include "routing/CRoutedProcData.h"

namespace lumo {

class CFuncSeqProcMap : public CFuncSeqMapBase {
public:
    CFuncSeqProcMap() = default;

    // Empties the execution route and the timeline and clears the built
    // flag; the task table stays (the route pass clears it unless filled).
    void Clear();
    bool Build(CRAProject* project, CMXReportDataEx* data) override;
    bool RunRoutePass(RoutePass& pass, IProgress* progress) override;

    bool IsBuilt() const { return m_built; }
    CRoutedProcData& TaskTable() { return m_tasks; }
    CRoutedCoreProcTable& Timeline() { return m_timeline; }
    CRoutedItemList& Route() { return m_route; }
    // What the last route pass met.
    const RoutePassCounters& RouteCounters() const { return m_counters; }

    // Where the temporary files go (default: "LocalTemp").
    void SetTempFolder(const std::string& folder);
    void SetRouteTuning(const RoutePassTuning& tuning) { m_tuning = tuning; }

private:
    CRoutedProcData m_tasks;
    CRoutedCoreProcTable m_timeline;
    CRoutedItemList m_route;
    RoutePassCounters m_counters;
    RoutePassTuning m_tuning;
    bool m_built = false;
};

}  // namespace lumo
