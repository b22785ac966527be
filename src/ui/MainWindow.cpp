/*
 * Main window that only sets its title and creates its status bar.
 */
#include "ui/MainWindow.h"

#include <QStatusBar>

namespace lumo::ui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("MX-Lumo"));
    statusBar();
}

}  // namespace lumo::ui
