// MX-Lumo: the GUI. Started by the host with the project file path and the act mode.

#include "ui/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    lumo::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}
