#pragma once
// What the GUI tests share: a fresh settings folder and demo workspace, and
// a shell started on two of its reports without the selection dialog.

#include "mxgen/DemoWorkspace.h"
#include "support/TempDir.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/Shell.h"

#include <memory>
#include <string>

namespace lumo::ui::test {

class DemoShell {
public:
    // Writes the demo workspace; the settings folder is a temporary one.
    DemoShell();
    ~DemoShell();

    // Starts on two reports of the demo ("run1", "run2"); messages are
    // counted, not shown. False when the start-up failed.
    bool Start(const std::string& report1 = "run1", const std::string& report2 = "run2");
    // Starts on two reports of another project's first environment.
    bool StartProject(const std::string& projectFile, const std::string& report1, const std::string& report2);

    Shell& Get() { return *m_shell; }
    // The main window over the started shell, shown and exposed; null when
    // the start-up failed.
    std::unique_ptr<MainWindow> StartWindow();
    const mxgen::DemoWorkspace& Demo() const { return m_demo; }
    const std::string& WorkFolder() const { return m_work.Path(); }

private:
    lumo::test::TempDir m_config;
    lumo::test::TempDir m_work;
    mxgen::DemoWorkspace m_demo;
    std::unique_ptr<Shell> m_shell;
};

}  // namespace lumo::ui::test
