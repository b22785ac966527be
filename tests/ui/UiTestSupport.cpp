/*
 * Sets up GUI tests: XDG_CONFIG_HOME points at a temporary settings folder, a demo workspace is
 * written, and a Shell in unattended mode is started on two reports chosen by folder name, with an
 * optional shown main window.
 */
#include "UiTestSupport.h"

#include "app/ReportSelectionRules.h"
#include "project/ProjectPaths.h"

#include <QtTest>
#include <cstdlib>

namespace lumo::ui::test {

DemoShell::DemoShell()
{
    // Set before the Shell is created, so anything the Shell reads from the settings root comes
    // from m_config.
    setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
    m_demo = mxgen::WriteDemoWorkspace(m_work.Path() + "/demo");
    m_shell = std::make_unique<Shell>();
    m_shell->notifier.SetUnattended(true);
}

DemoShell::~DemoShell()
{
    // The shell is destroyed before the variable is unset, so its teardown still sees the
    // temporary settings root.
    m_shell.reset();
    unsetenv("XDG_CONFIG_HOME");
}

bool DemoShell::Start(const std::string& report1, const std::string& report2)
{
    return StartProject(m_demo.projectFile, report1, report2);
}

bool DemoShell::StartProject(const std::string& projectFile, const std::string& report1, const std::string& report2)
{
    // Choices are matched by the title of their report folder; when a title does not match, that
    // side stays as the caller passed it, and a later match replaces an earlier one.
    auto choose = [&](CRAProject& project, ReportChoice& first, ReportChoice& second) {
        for (const CatalogueChoice& choice : CatalogueChoices(project.EnvironmentList(), 0)) {
            if (FileTitle(choice.choice.reportFolder) == report1)
                first = choice.choice;
            if (FileTitle(choice.choice.reportFolder) == report2)
                second = choice.choice;
        }
        return true;
    };
    return m_shell->Start({projectFile, "EV"}, choose);
}

std::unique_ptr<MainWindow> DemoShell::StartWindow()
{
    if (!Start())
        return nullptr;
    auto window = std::make_unique<MainWindow>(*m_shell);
    window->show();
    // If the window is never exposed, the caller gets null, the same as for a failed start.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

}  // namespace lumo::ui::test
