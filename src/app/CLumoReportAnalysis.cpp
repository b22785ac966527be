// The report object's function analysis: an analyzer on the report's own
// project, writing into the report's tables.

#include "analysis/CRAAnalyzer.h"
#include "analysis/AnalyzerTexts.h"
#include "app/CLumoReport.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "report/CMXReportDataMgr.h"

namespace lumo {

// Runs the analyzer on the report's own project and fills the report's tables. It does not open
// any data itself.
int CLumoReport::RunFunctionAnalysis(int index, INotifier* notifier, IProgress* progress,
                                     const AnalyzerTuning* tuning)
{
    // Clearing the error text first means a success leaves no stale message.
    m_errorText.clear();
    if (progress != nullptr) {
        progress->SetTitle(ResText(AnalyzerTexts::kProgressTitle));
        progress->SetText(ResText(AnalyzerTexts::kProgressMessage));
    }
    CRAAnalyzer analyzer(&m_project, m_analyzerOption ? 1 : 0, notifier);
    // The data counts as format 2 only while it is open. Before OpenReportData, only the
    // core-table setting enables the task table.
    const bool formatType2 = m_reportData && m_reportData->IsOpen() && m_reportData->Data().FormatType() == 2;
    if (m_useCoreTable || formatType2)
        analyzer.SetTaskTable(&m_taskTable);
    analyzer.SetSecondReport(index == 1);
    if (tuning != nullptr)
        analyzer.SetTuning(*tuning);
    CRAAnalyzer::Tables tables{};
    for (size_t i = 0; i < m_functionTables.size(); ++i) {
        // Without a folder set, each table keeps its own temporary folder.
        if (!m_tableFolder.empty())
            m_functionTables[i].SetTempFolder(m_tableFolder);
        tables[i] = &m_functionTables[i];
    }
    // A failure leaves the analysed flag as it was. It is never reset to false here.
    if (!analyzer.Analyze(&m_eventTriggers, tables, m_reportFolder, progress)) {
        m_errorText = ReportResultText(kReportAnalysisFailed);
        return kReportAnalysisFailed;
    }
    m_analysed = true;
    return kReportOk;
}

}  // namespace lumo
