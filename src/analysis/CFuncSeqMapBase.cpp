/*
 * Builds a sequence map by storing the project and report data, building the report data's time
 * index without progress, and then running a route pass. The pass uses the remembered project and
 * notifier, and the derived class's RunRoutePass fills its own structures.
 */
#include "analysis/CFuncSeqMapBase.h"

#include "analysis/AnalyzerTexts.h"
#include "analysis/RoutePass.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "report/CMXReportDataEx.h"

namespace lumo {

bool CFuncSeqMapBase::Build(CRAProject* project, CMXReportDataEx* data)
{
    if (project == nullptr || data == nullptr)
        return false;
    m_project = project;
    m_data = data;
    if (!data->BuildTimeIndex(nullptr))
        return false;
    return RunRouteAnalysis();
}

bool CFuncSeqMapBase::RunRouteAnalysis()
{
    RoutePass pass(m_project, m_notifier);
    // Without a progress window the title and text are skipped, and the pass gets a null progress.
    if (m_progress != nullptr) {
        m_progress->SetTitle(ResText(AnalyzerTexts::kProgressTitle));
        m_progress->SetText(ResText(AnalyzerTexts::kProgressMessage));
        m_progress->Report(0);
    }
    return RunRoutePass(pass, m_progress);
}

}  // namespace lumo
