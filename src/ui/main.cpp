// MX-Lumo: the GUI. Started by the host with the project file path and the
// act mode: MX-Lumo PROJECT_FILE ACT_MODE.

#include "platform/ResourceTexts.h"
#include "ui/bridge/GuardedApplication.h"
#include "ui/dialogs/ReportFilterEditor.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/Shell.h"

#include <QFont>
#include <QTimer>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Resource text ids of the application font face and its point size.
constexpr int kTextFontFace = 21170;
constexpr int kFontPoints = 10;

void PrintUsage()
{
    std::cout << "Usage: MX-Lumo PROJECT_FILE ACT_MODE\n"
                 "\n"
                 "Explores two test reports of a project side by side: their records, and the\n"
                 "execution times, periods and call sequences of their functions.\n"
                 "\n"
                 "  PROJECT_FILE  the project file (for example the demo's demo.prj)\n"
                 "  ACT_MODE      the host edition whose settings are read: EV, desk, or any\n"
                 "                other text for the standard edition\n"
                 "\n"
                 "The reports are chosen in the first dialog. Settings live in\n"
                 "$XDG_CONFIG_HOME/plkc/MX-Lumo (else ~/.config/plkc/MX-Lumo).\n";
}

}  // namespace

int main(int argc, char** argv)
{
    // The arguments without the program name.
    const std::vector<std::string> parameters(argv + 1, argv + argc);
    // `--help` counts only as the sole argument and is handled before any Qt application object
    // exists.
    if (parameters.size() == 1 && parameters[0] == "--help") {
        PrintUsage();
        return 0;
    }
    lumo::ui::GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MX-Lumo"));
    QApplication::setOrganizationName(QStringLiteral("Pallisk"));
    QApplication::setApplicationVersion(QStringLiteral(MXLUMO_VERSION));
    // The font is set only when the resource texts load from beside the executable; otherwise Qt's
    // default font stays.
    if (lumo::ResourceTexts::LoadBesideExecutable())
        QApplication::setFont(QFont(QString::fromStdString(lumo::ResText(kTextFontFace)), kFontPoints));

    lumo::ui::Shell shell;
    // When start-up stops, the exit code is 0 without an error text and 1 with one.
    if (!shell.Start(parameters, lumo::ui::Shell::DialogChooser(shell.notifier)))
        return shell.app.ErrorText().empty() ? 0 : 1;

    int exitCode = 0;
    {
        lumo::ui::MainWindow window(shell);
        lumo::ui::ReportFilterEditor filterEditor(&window);
        window.SetFilterEditor(&filterEditor);
        window.show();
        // A zero-delay single shot runs once the event loop has started, so the reports command
        // runs with the window already shown.
        QTimer::singleShot(0, &window, [&window] { window.RunCommand(lumo::ui::MainWindow::kCmdShowReports); });
        exitCode = QApplication::exec();
    }
    // Runs after the event loop has ended and the window is gone; the loop's exit code is still
    // returned.
    shell.app.ExitInstance();
    return exitCode;
}
