/*
 * Prepares the two reports at start-up. The user chooses two reports through the selection. Each
 * chosen report is matched to a start-up environment by folder title, loaded into its own project,
 * tagged with the start-up kind tag and has its report data opened. The first failure leaves its
 * text in the application's error text and stops the step. When both choices name the same report
 * folder, one report object fills both slots.
 */
#include "app/CLumoReportPair.h"

#include "platform/ResourceTexts.h"
#include "project/CRAProfile.h"
#include "project/CRATestEnv.h"
#include "project/ProjectPaths.h"

namespace lumo {

namespace {

constexpr int kProfileKind4 = 4;

bool HasKind4Profile(const CRAProject& project)
{
    for (const auto& env : project.TestEnvs()) {
        // Null environment entries and environments without a profile are skipped. Only the first
        // profile of each environment is checked.
        const CRAProfile* profile = env ? env->FirstProfile() : nullptr;
        if (profile != nullptr && profile->ProfileKind() == kProfileKind4)
            return true;
    }
    return false;
}

}  // namespace

int FindEnvironmentByName(const CRAProject& project, const std::string& environmentName)
{
    const CRAProfileMgr& list = project.EnvironmentList();
    for (size_t i = 0; i < list.Count(); ++i)
        if (FileTitle(list.FolderAt(int64_t(i))) == environmentName)
            return int(i);
    return -1;
}

CMXLumoApp::StartupStep CLumoReportPair::PrepareStep(IReportSelection& selection)
{
    // The lambda keeps `this` and the selection by reference, so both must outlive the call made
    // during start-up.
    return [this, &selection](CMXLumoApp& app) { return PrepareReports(app, selection); };
}

bool CLumoReportPair::PrepareReports(CMXLumoApp& app, IReportSelection& selection)
{
    // Clearing the slots first means a cancelled selection leaves both slots null.
    m_slots = {};
    ReportChoice first;
    ReportChoice second;
    if (!selection.Choose(app.Project(), first, second)) {
        // An empty error text makes the start-up stop without showing a message.
        app.SetErrorText(std::string());
        return false;
    }
    CLumoReport& report1 = m_reports[0];
    CLumoReport& report2 = m_reports[1];
    report1.SetChoice(first);
    report2.SetChoice(second);
    // Both reports take the settings, even when only report #1 will be loaded.
    for (CLumoReport& report : m_reports) {
        report.SetUseCoreTable(app.EnvSettings().UseCoreTable());
        report.SetAnalyzerOption(app.EnvSettings().AnalyzerOption());
    }

    m_slots[0] = &report1;
    if (!PrepareReport(app, report1))
        return false;
    // The folders are compared as plain strings, so two spellings of one folder count as different
    // reports.
    if (first.reportFolder != second.reportFolder) {
        m_slots[1] = &report2;
        return PrepareReport(app, report2);
    }
    m_slots[1] = &report1;
    return true;
}

bool CLumoReportPair::PrepareReport(CMXLumoApp& app, CLumoReport& report)
{
    const CRAProject& startup = app.Project();
    int index = FindEnvironmentByName(startup, report.EnvironmentName());
    if (index < 0) {
        app.SetErrorText(ResText(29001) + ":" + report.EnvironmentName());
        return false;
    }
    report.SetEnvironmentFolder(startup.EnvironmentList().FolderAt(index));

    // The report's own message is preferred. The generic result text is used only when the report
    // gave none.
    if (int result = report.Load(startup); result != kReportOk) {
        app.SetErrorText(report.ErrorText().empty() ? ReportResultText(result) : report.ErrorText());
        return false;
    }
    report.Project().SetKindTag(startup.KindTag());
    // This only ever sets the flag. RunStartup clears it before this step runs.
    if (HasKind4Profile(report.Project()))
        app.SetKind4ProfilePresent(true);

    if (!report.OpenReportData(&app.Notifier(), m_progress)) {
        app.SetErrorText(ReportResultText(kReportOpenFailed));
        return false;
    }
    return true;
}

}  // namespace lumo
