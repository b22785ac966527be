// lumoshot: renders the main views of MX-Lumo to PNG files without a display,
// at a fixed style, font and pixel ratio, so that pictures of two runs can
// be compared and looked at.
//
//   lumoshot OUTPUT_FOLDER                       (the built-in demo workspace)
//   lumoshot OUTPUT_FOLDER PROJECT_FILE [--env E] [--report1 R1] [--report2 R2]

#include "mxgen/DemoWorkspace.h"
#include "platform/ResourceTexts.h"
#include "lumoshot/Screenshots.h"
#include "ui/bridge/GuardedApplication.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: lumoshot OUTPUT_FOLDER [PROJECT_FILE [--env E] [--report1 R1] [--report2 R2]]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    lumo::ui::shots::Request request;
    request.outputFolder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (argument == "--env")
            request.environment = value();
        else if (argument == "--report1")
            request.report1 = value();
        else if (argument == "--report2")
            request.report2 = value();
        else if (request.projectFile.empty() && argument[0] != '-')
            request.projectFile = argument;
        else
            return Usage();
    }

    // The same picture on every machine: no display, one pixel per pixel,
    // Fusion style and a fixed font; settings and scratch files of our own.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1");
    QDir().mkpath(request.outputFolder);
    QTemporaryDir config;
    if (!config.isValid()) {
        std::cerr << "lumoshot: no temporary folder for the settings\n";
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    lumo::ui::GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MX-Lumo"));
    QApplication::setApplicationVersion(QStringLiteral(MXLUMO_VERSION));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    try {
        if (request.projectFile.empty()) {
            const QString workspace = QDir(request.outputFolder).absoluteFilePath(QStringLiteral("workspace"));
            QDir(workspace).removeRecursively();
            request.projectFile = mxgen::WriteDemoWorkspace(workspace.toStdString()).projectFile;
        }
        for (const QString& path : lumo::ui::shots::TakeScreenshots(request))
            std::cout << path.toStdString() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "lumoshot: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
