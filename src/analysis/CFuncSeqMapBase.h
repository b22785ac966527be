#pragma once
// A sequence map: rebuilt from a report's project and report data by a
// route pass, which the derived map runs into the structures it owns.

#include <string>

namespace lumo {

class CMXReportDataEx;
class CRAProject;
class INotifier;
class IProgress;
class RoutePass;

class CFuncSeqMapBase {
public:
    CFuncSeqMapBase() = default;
    virtual ~CFuncSeqMapBase() = default;
    CFuncSeqMapBase(const CFuncSeqMapBase&) = delete;
    CFuncSeqMapBase& operator=(const CFuncSeqMapBase&) = delete;

    // Remembers both, builds the report data's time index and runs the route
    // analysis; false without either, when the time index cannot be written
    // or when the route pass fails or is cancelled.
    virtual bool Build(CRAProject* project, CMXReportDataEx* data);
    // A route pass on the remembered project with a progress window.
    virtual bool RunRouteAnalysis();
    // The route pass into the derived map's structures.
    virtual bool RunRoutePass(RoutePass& pass, IProgress* progress) = 0;

    // Where messages and progress go (both optional).
    void SetNotifier(INotifier* notifier) { m_notifier = notifier; }
    void SetProgress(IProgress* progress) { m_progress = progress; }

    CRAProject* Project() const { return m_project; }
    CMXReportDataEx* ReportData() const { return m_data; }

protected:
    CRAProject* m_project = nullptr;
    CMXReportDataEx* m_data = nullptr;
    INotifier* m_notifier = nullptr;
    IProgress* m_progress = nullptr;
};

}  // namespace lumo
