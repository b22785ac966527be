// The dialogs' rules: what enables what, what OK hands back, and the
// environment list kept by the test report dialog.

#include "UiTestSupport.h"

#include "platform/ResourceTexts.h"
#include "project/CRAProfileMgr.h"
#include "ui/dialogs/CompareSettingsDialog.h"
#include "ui/dialogs/ReportSelectDialog.h"
#include "ui/dialogs/SignificanceSettingsDialog.h"
#include "ui/dialogs/TestReportDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

using namespace lumo;
using namespace lumo::ui;

// QtTest runs each private slot as a separate test.
class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void compareSettingsEnableRulesAndOk()
    {
        // With both marks off, the dialog opens with the limit fields and colour buttons disabled.
        CLumoCompareSettings settings;  // both marks off
        CompareSettingsDialog dialog(settings);
        QVERIFY(!dialog.SmallLimit()->isEnabled() && !dialog.SmallColourButton()->isEnabled());
        QVERIFY(!dialog.LargeLimit()->isEnabled() && !dialog.LargeColourButton()->isEnabled());
        // Checking a mark enables only its own limit field and colour button.
        dialog.MarkSmall()->setChecked(true);
        QVERIFY(dialog.SmallLimit()->isEnabled() && dialog.SmallColourButton()->isEnabled());
        QVERIFY(!dialog.LargeLimit()->isEnabled());
        dialog.MarkLarge()->setChecked(true);
        QVERIFY(dialog.LargeLimit()->isEnabled() && dialog.LargeColourButton()->isEnabled());

        dialog.SmallLimit()->setValue(42);
        dialog.LargeLimit()->setValue(4200);
        dialog.SetLargeColour(QColor(1, 2, 3));
        QCOMPARE(dialog.LargeSample()->palette().color(QPalette::Window), QColor(1, 2, 3));
        // Only the large colour was changed, so the small sample still shows the colour it started
        // with.
        QCOMPARE(dialog.SmallSample()->palette().color(QPalette::Window), QColor(187, 255, 252));
        const CLumoCompareSettings edited = dialog.Settings();
        QVERIFY(edited.markSmall && edited.markLarge);
        QCOMPARE(edited.smallLimit, 42);
        QCOMPARE(edited.largeLimit, 4200);
        QCOMPARE(edited.largeColor, Rgb(1, 2, 3));
        // Settings() keeps the fields that were not edited at their starting values.
        QCOMPARE(edited.smallColor, settings.smallColor);
    }

    void significanceSettingsKeepValidValuesAndRestoreDefaults()
    {
        SignificanceSettings settings;
        settings.level = 0.01;
        settings.minimumEffect = 0.33;
        SignificanceSettingsDialog dialog(settings);
        // The dialog hands back unchanged the values it was given.
        QCOMPARE(dialog.Settings(), settings);
        // Values without trailing zeros.
        QCOMPARE(dialog.Level()->cleanText(), QStringLiteral("0.01"));
        QCOMPARE(dialog.MinimumEffect()->cleanText(), QStringLiteral("0.33"));

        // A level of 0 would flag nothing ever, an effect above 1 cannot be reached: the fields hold valid values.
        dialog.Level()->setValue(0);
        dialog.MinimumEffect()->setValue(2);
        QVERIFY(SignificanceSettings::ValidLevel(dialog.Settings().level));
        QCOMPARE(dialog.Settings().minimumEffect, 1.0);
        // A very small positive level is kept exactly, so it is not rounded to fewer decimals.
        dialog.Level()->setValue(0.000001);
        QCOMPARE(dialog.Settings().level, 0.000001);

        // RestoreDefaults gives the values of a default-constructed SignificanceSettings, and the
        // level shows as "0.05".
        dialog.RestoreDefaults();
        QCOMPARE(dialog.Settings(), SignificanceSettings{});
        QCOMPARE(dialog.Level()->cleanText(), QStringLiteral("0.05"));
    }

    void reportSelectionOffersTheNewestTwoAndNeedsBothSides()
    {
        ui::test::DemoShell demo;
        // Start picks run1 and run2 of the demo, and the dialog offers them as sides 0 and 1.
        QVERIFY(demo.Start());
        CRAProject& project = demo.Get().app.Project();
        ReportSelectDialog dialog(project, demo.Get().notifier);
        QCOMPARE(QDir(QString::fromStdString(dialog.Choice(0).reportFolder)).dirName(), QStringLiteral("run1"));
        QCOMPARE(QDir(QString::fromStdString(dialog.Choice(1).reportFolder)).dirName(), QStringLiteral("run2"));
        QVERIFY(dialog.OkButton()->isEnabled());
        // An empty choice on one side disables OK.
        dialog.SetChoice(1, ReportChoice());
        QVERIFY(!dialog.OkButton()->isEnabled());
        dialog.SetChoice(1, dialog.Choice(0));  // the same report twice is allowed
        QVERIFY(dialog.OkButton()->isEnabled());
    }

    void testReportDialogKeepsTheEnvironmentList()
    {
        ui::test::DemoShell demo;
        QVERIFY(demo.Start());
        CRAProfileMgr& list = demo.Get().app.Project().EnvironmentList();
        const std::string gone = demo.WorkFolder() + "/gone";
        // A second environment whose folder was never created, so the list holds two entries
        // before the dialog opens.
        list.Add("gone", gone);
        QCOMPARE(list.Count(), size_t(2));

        TestReportDialog dialog(list, demo.Get().notifier, ReportChoice());
        QCOMPARE(list.Count(), size_t(1));  // the missing folder was dropped
        QCOMPARE(dialog.Environments()->count(), 1);
        // The remaining environment has two reports, and run2 is preselected, so OK starts
        // enabled.
        QCOMPARE(dialog.Reports()->model()->rowCount(), 2);
        QVERIFY(dialog.OkButton()->isEnabled());
        QCOMPARE(QDir(QString::fromStdString(dialog.Choice().reportFolder)).dirName(), QStringLiteral("run2"));

        // A folder named like a listed environment selects that one with text 20445.
        const QString other = QString::fromStdString(demo.WorkFolder()) + QStringLiteral("/elsewhere/controller");
        QDir().mkpath(other);
        // The folder's name matches an environment already listed, so no entry is added; the
        // notifier message is compared with ResText, so the test follows the installed text.
        dialog.AddEnvironmentFolder(other);
        QCOMPARE(demo.Get().notifier.LastMessage(), QString::fromStdString(ResText(20445)));
        QCOMPARE(list.Count(), size_t(1));

        // A new name is added and chosen; without a catalogue it offers nothing.
        const QString fresh = QString::fromStdString(demo.WorkFolder()) + QStringLiteral("/bench");
        QDir().mkpath(fresh);
        // A new folder is added to the shared list and selected as row 1; with no reports to
        // offer, OK is disabled.
        dialog.AddEnvironmentFolder(fresh);
        QCOMPARE(list.Count(), size_t(2));
        QCOMPARE(dialog.Environments()->currentRow(), 1);
        QCOMPARE(dialog.Reports()->model()->rowCount(), 0);
        QVERIFY(!dialog.OkButton()->isEnabled());
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
