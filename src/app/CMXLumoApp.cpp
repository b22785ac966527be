/*
 * Runs the application's start-up and shut-down. InitInstance wraps RunStartup and turns any
 * exception into a failure through Fail, which stores the text and shows it only when it is
 * non-empty. Start-up loads the resource texts, resets the environment settings, checks the
 * command line, reads the settings files and the project, then runs the two plugged-in report
 * steps in order. ExitInstance writes the compare and significance settings back and empties the
 * local temporary folder.
 */
#include "app/CMXLumoApp.h"

#include "app/CMXCommandLine.h"
#include "app/SettingsLoader.h"
#include "compare/SignificanceSettingsFile.h"
#include "platform/Exceptions.h"
#include "platform/INotifier.h"
#include "platform/ResourceTexts.h"
#include "platform/SettingsFolder.h"
#include "project/ProjectFileReader.h"

#include <new>

namespace lumo {

namespace {
constexpr size_t kFileErrorTextLimit = 255;
}

CMXLumoApp::CMXLumoApp(INotifier& notifier) : m_notifier(notifier) {}

void CMXLumoApp::SetReportSteps(StartupStep prepareReports, StartupStep matchSteps)
{
    m_prepareReports = std::move(prepareReports);
    m_matchSteps = std::move(matchSteps);
}

bool CMXLumoApp::Fail(const std::string& text)
{
    m_errorText = text;
    if (!text.empty())
        m_notifier.Message(text);
    return false;
}

bool CMXLumoApp::InitInstance(const std::vector<std::string>& parameters)
{
    try {
        return RunStartup(parameters);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is caught before std::exception because it derives from it. The later
        // handler would otherwise take it with its own what() text.
        return Fail(ResText(26022));
    } catch (const std::exception& e) {
        return Fail(e.what());
    } catch (...) {
        return Fail(ResText(20492));
    }
}

bool CMXLumoApp::RunStartup(const std::vector<std::string>& parameters)
{
    // The resource texts stand in for the resource module: without them no
    // message could be worded, so this one text is literal.
    if (!ResourceTexts::LoadBesideExecutable())
        return Fail("DLL load error");
    m_envSettings.ResetToDefaults();
    // The color columns are built from the default record list columns. Reading the settings later
    // does not rebuild them.
    m_envSettings.BuildColorColumns();
    m_envSettings.ResetExtendedDefaults();

    // This calls the member function, which shows its own message through Fail. The free function
    // of the same name is reached below with `lumo::` because the member hides it.
    if (!CheckCommandLine(parameters))
        return false;
    m_settingsRead = ReadStartupSettings(m_actMode, m_envSettings, m_compareSettings);
    m_significance = ReadSignificanceSettings().settings;
    if (!ReadProject())
        return false;

    m_kind4ProfilePresent = false;
    // A step that fails with an empty error text, such as a cancelled selection, ends start-up
    // silently.
    if (m_prepareReports && !m_prepareReports(*this))
        return Fail(m_errorText);
    if (m_matchSteps && !m_matchSteps(*this))
        return Fail(m_errorText);
    return true;
}

bool CMXLumoApp::CheckCommandLine(const std::vector<std::string>& parameters)
{
    CMXCommandLine commandLine;
    commandLine.SetParseMode(CMXCommandLine::kModeProjectAndActMode);
    commandLine.Parse(parameters);
    if (int failure = lumo::CheckCommandLine(commandLine); failure != 0)
        return Fail(ResText(failure));
    m_actMode = ActModeFromText(commandLine.ActModeText());
    m_projectPath = commandLine.ProjectPath();
    return true;
}

bool CMXLumoApp::ReadProject()
{
    try {
        ReadProjectFile(m_projectPath, m_project);
    } catch (const FileException& e) {
        std::string text = e.what();
        // File error texts longer than 255 characters are cut to 255 before they are shown.
        if (text.size() > kFileErrorTextLimit)
            text.resize(kFileErrorTextLimit);
        return Fail(text);
    } catch (const PlatformException& e) {
        // The reader's message names the file and says what went wrong.
        return Fail(e.what());
    }
    return true;
}

void CMXLumoApp::ExitInstance()
{
    // Errors here are of no consequence.
    WriteCompareSettings(m_compareSettings);
    WriteSignificanceSettings(m_significance);
    // When the settings path yields nothing, the folder is left as it is.
    if (auto localTemp = SettingsPath(kLocalTempFolder))
        EmptyFolder(*localTemp);
}

}  // namespace lumo
