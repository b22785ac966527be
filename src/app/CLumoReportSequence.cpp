// The report object's sequence analysis: the route pass into its sequence
// map, then the net times of every completed call into its sequence table.

#include "analysis/NetTimePass.h"
#include "app/CLumoReport.h"
#include "report/CMXReportDataMgr.h"

namespace lumo {

bool CLumoReport::RunSequenceAnalysis(INotifier* notifier, IProgress* progress)
{
    if (!m_reportData || !m_reportData->IsOpen())
        return false;
    CMXReportDataEx& data = m_reportData->Data();
    if (!m_tableFolder.empty()) {
        m_sequenceMap.SetTempFolder(m_tableFolder);
        m_sequenceTable.SetTempFolder(m_tableFolder);
    }
    m_sequenceMap.Clear();
    m_sequenceMap.SetNotifier(notifier);
    m_sequenceMap.SetProgress(progress);
    // A failed or cancelled route still gives the net times of what it routed.
    m_sequenceMap.Build(&m_project, &data);
    m_sequenceMap.SetProgress(nullptr);
    data.SetContextTimeline(&m_sequenceMap.Timeline());

    if (!m_sequenceTable.Open(kSequenceTableName))
        return false;
    m_sequenceTable.SetDescriptor(data.Field());
    if (RunNetTimePass(data, m_project, m_sequenceMap.Route(), m_sequenceTable, progress) != NetTimeResult::kOk)
        return false;
    m_sequenceAnalysed = true;
    return true;
}

}  // namespace lumo
