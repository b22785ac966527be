/*
 * Shows the program's about box through QMessageBox::about: the name, what the explorer compares
 * and the command line it expects.
 */
#include "ui/dialogs/AboutDialog.h"

#include <QApplication>
#include <QMessageBox>

namespace lumo::ui {

void ShowAboutDialog(QWidget* parent)
{
    // %1 takes the version set on QApplication; the call is modal and returns once the box is
    // closed.
    QMessageBox::about(
        parent, QObject::tr("About MX-Lumo"),
        QObject::tr("<h3>MX-Lumo %1</h3>"
                    "<p>Explorer for test reports of instrumented embedded software: two recorded runs side by "
                    "side, their function execution times, periods and call sequences compared, with the "
                    "individual measurements of each function.</p>"
                    "<p>Started with a project file and an act mode:<br><tt>MX-Lumo PROJECT_FILE ACT_MODE</tt></p>")
            .arg(QApplication::applicationVersion()));
}

}  // namespace lumo::ui
