#pragma once
// Everything one run of the GUI holds, in the order it is made and torn
// down: the notifier and job runner the core talks to, the application
// object with the two reports, and the program-wide display settings.

#include "app/CLumoReportPair.h"
#include "app/CMXLumoApp.h"
#include "ui/bridge/DisplaySettings.h"
#include "ui/bridge/GuiNotifier.h"
#include "ui/bridge/JobRunner.h"

#include <functional>
#include <string>
#include <vector>

namespace lumo::ui {

struct Shell {
    GuiNotifier notifier;
    JobRunner runner;
    CMXLumoApp app{notifier};
    CLumoReportPair reports;
    DisplaySettings display;

    // How the two reports are chosen: the selection dialog, or a script.
    using Chooser = std::function<bool(CRAProject& project, ReportChoice& first, ReportChoice& second)>;
    static Chooser DialogChooser(INotifier& notifier);

    // The start-up up to the main window: settings, project, choosing the
    // reports, opening them and matching their steps (the long steps behind
    // a progress window). False ends the program; the user was told why
    // unless it was a cancel.
    bool Start(const std::vector<std::string>& parameters, const Chooser& choose);
};

}  // namespace lumo::ui
