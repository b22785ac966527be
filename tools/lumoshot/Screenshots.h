#pragma once
// The tour that lumoshot takes through the GUI, one picture per state: the
// report selection, the test report dialog, the main window after start-up
// (the difference step tracer) and at the first difference, each comparison
// mode with its list and with the measurements of the first function that
// differs, the single-report step tracers of two of those measurements
// stepping together, the compare settings dialog, the execution times with
// the distribution pane of the function that got slower, and the
// significance settings dialog.

#include <QString>
#include <QStringList>
#include <string>

namespace lumo::ui::shots {

struct Request {
    std::string projectFile;
    std::string environment;  // empty: the offered default
    std::string report1;      // report names of the catalogue; empty: the default
    std::string report2;
    QString outputFolder;
    int width = 1920;
    int height = 1080;
};

// Writes the pictures; returns their paths. Throws std::runtime_error when
// the start-up fails.
QStringList TakeScreenshots(const Request& request);

}  // namespace lumo::ui::shots
