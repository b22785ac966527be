// The GUI toolchain end to end: the main window comes up offscreen.

#include "ui/MainWindow.h"

#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void showsWithTitle()
    {
        lumo::ui::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("MX-Lumo"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
