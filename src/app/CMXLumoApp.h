#pragma once
// The application object: the state every part shares (settings, the
// start-up project, the two reports) and the start-up and shut-down
// sequences. The windows come after a successful start-up and belong to the
// GUI; the CLI and the tests run the same sequence without them.

#include "app/ActMode.h"
#include "analysis/SignificanceSettings.h"
#include "app/SettingsLoader.h"
#include "app/CRAEnvDataEx.h"
#include "compare/CLumoCompareSettings.h"
#include "project/CRAProject.h"

#include <functional>
#include <string>
#include <vector>

namespace lumo {

class INotifier;

// One report chosen for a side: what the selection dialog hands back.
struct ReportChoice {
    std::string environmentName;
    std::string reportFolder;
    std::string dateText;  // "%Y-%m-%d %H:%M:%S" of the catalogue's first time
    std::string comment;
};

// The report selection dialog: fills both choices, false when cancelled.
class IReportSelection {
public:
    virtual ~IReportSelection() = default;
    virtual bool Choose(const CRAProject& project, ReportChoice& first, ReportChoice& second) = 0;
};

class CMXLumoApp {
public:
    // Later start-up steps (preparing the two reports, matching their steps)
    // plug in here; each returns true to go on and leaves a message in the
    // error text when it fails (an empty text stops without a message).
    using StartupStep = std::function<bool(CMXLumoApp&)>;

    explicit CMXLumoApp(INotifier& notifier);
    CMXLumoApp(const CMXLumoApp&) = delete;
    CMXLumoApp& operator=(const CMXLumoApp&) = delete;

    // Start-up up to the windows. False ends the program; the failure was
    // shown through the notifier unless the error text is empty.
    bool InitInstance(const std::vector<std::string>& parameters);
    // Writes the compare and significance settings and empties "LocalTemp".
    void ExitInstance();

    void SetReportSteps(StartupStep prepareReports, StartupStep matchSteps);

    bool Kind4ProfilePresent() const { return m_kind4ProfilePresent; }
    void SetKind4ProfilePresent(bool present) { m_kind4ProfilePresent = present; }
    CRAEnvDataEx& EnvSettings() { return m_envSettings; }
    CLumoCompareSettings& CompareSettings() { return m_compareSettings; }
    // When the comparison list calls a change real; read at start-up from
    // a file of its own beside the compare settings.
    SignificanceSettings& Significance() { return m_significance; }
    // What reading the settings at start-up found.
    const StartupSettingsReport& SettingsRead() const { return m_settingsRead; }
    CRAProject& Project() { return m_project; }
    const std::string& ProjectPath() const { return m_projectPath; }
    const std::string& ErrorText() const { return m_errorText; }
    void SetErrorText(const std::string& text) { m_errorText = text; }
    ActMode GetActMode() const { return m_actMode; }
    INotifier& Notifier() { return m_notifier; }

private:
    bool RunStartup(const std::vector<std::string>& parameters);
    bool Fail(const std::string& text);
    bool CheckCommandLine(const std::vector<std::string>& parameters);
    bool ReadProject();

    INotifier& m_notifier;
    bool m_kind4ProfilePresent = false;
    CRAEnvDataEx m_envSettings;
    CLumoCompareSettings m_compareSettings;
    SignificanceSettings m_significance;
    StartupSettingsReport m_settingsRead;
    CRAProject m_project;
    std::string m_projectPath;
    std::string m_errorText;
    ActMode m_actMode = ActMode::Standard;
    StartupStep m_prepareReports;
    StartupStep m_matchSteps;
};

}  // namespace lumo
