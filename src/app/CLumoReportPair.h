#pragma once
// The application's two report objects and its two slots, "#1" and "#2",
// and the start-up step that fills them: the user chooses two reports, each
// is loaded from the start-up project and its report data opened. When the
// same report folder is chosen twice, only report #1 is loaded and both
// slots show it.

#include "app/CLumoReport.h"
#include "app/CMXLumoApp.h"

#include <array>

namespace lumo {

class IProgress;

class CLumoReportPair {
public:
    // The report objects (index 0 for #1, 1 for #2).
    CLumoReport& Report(int index) { return m_reports[size_t(index & 1)]; }
    // The report shown on a side; null before the reports were prepared.
    CLumoReport* Slot(int index) const { return m_slots[size_t(index & 1)]; }
    bool SameReportInBothSlots() const { return m_slots[0] != nullptr && m_slots[0] == m_slots[1]; }

    // Optional progress sink for opening the report data.
    void SetProgress(IProgress* progress) { m_progress = progress; }
    // The record test both reports' data is opened with (see CLumoReport).
    void SetFilterHookFactory(const CLumoReport::FilterHookFactory& factory)
    {
        for (CLumoReport& report : m_reports)
            report.SetFilterHookFactory(factory);
    }

    // Chooses and prepares both reports. False with the application's error
    // text set (empty when the selection was cancelled).
    bool PrepareReports(CMXLumoApp& app, IReportSelection& selection);

    // The step for CMXLumoApp::SetReportSteps; this object and the selection
    // must outlive the application's start-up.
    CMXLumoApp::StartupStep PrepareStep(IReportSelection& selection);

private:
    bool PrepareReport(CMXLumoApp& app, CLumoReport& report);

    std::array<CLumoReport, 2> m_reports;
    std::array<CLumoReport*, 2> m_slots{};
    IProgress* m_progress = nullptr;
};

// The index of the environment list whose folder's name (its last component
// without extension) equals the environment name, compared with case; -1
// when there is none.
int FindEnvironmentByName(const CRAProject& project, const std::string& environmentName);

}  // namespace lumo
