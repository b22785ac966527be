// The report object and the start-up step that chooses and prepares the two
// reports, on the demo workspace.

#include "app/CLumoReport.h"
#include "app/CLumoReportPair.h"
#include "app/CMXLumoApp.h"
#include "project/CRARepViewFilter.h"
#include "mxgen/DemoWorkspace.h"
#include "platform/FileIo.h"
#include "platform/ResourceTexts.h"
#include "project/ProjectFileReader.h"
#include "report/CMXReportDataMgr.h"
#include "support/HexFixture.h"
#include "support/RecordingNotifier.h"
#include "support/InstalledTexts.h"
#include "support/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Unlike the sequence fixture, SetUp only writes the demo workspace and reads its project file.
// Each test chooses, loads and opens its own reports.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
        m_demo = mxgen::WriteDemoWorkspace(m_work.Path());
        ReadProjectFile(m_demo.projectFile, m_startup);
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    ReportChoice Choice(const std::string& folder) const
    {
        // Only the folder varies between choices. The environment name comes from the demo
        // workspace, and the last two fields are fixed texts.
        return {m_demo.environmentName, folder, "2023-11-14 22:13:20", "reference run"};
    }

    // A report object of the demo environment, ready to load.
    void Prepare(CLumoReport& report, const std::string& folder) const
    {
        // Load is not called here, so tests can still change the report before loading it, or
        // check its state before the load.
        report.SetChoice(Choice(folder));
        report.SetEnvironmentFolder(m_demo.environmentFolder);
    }

    test::InstalledTexts m_texts;
    test::TempDir m_config;
    test::TempDir m_work;
    mxgen::DemoWorkspace m_demo;
    CRAProject m_startup;
};

TEST_F(ReportTest, DefaultsAtConstruction)
{
    CLumoReport report;
    EXPECT_FALSE(report.IsLoaded());
    EXPECT_FALSE(report.IsAnalysed());
    EXPECT_FALSE(report.IsSequenceAnalysed());
    EXPECT_FALSE(report.UseCoreTable());
    EXPECT_FALSE(report.AnalyzerOption());
    // A new report has no data open, so it starts out needing a reopen. Both record cursors start
    // at -1.
    EXPECT_TRUE(report.NeedsReopen());
    EXPECT_EQ(report.RecordCursor(0), -1);
    EXPECT_EQ(report.RecordCursor(1), -1);
    EXPECT_EQ(report.ReportData(), nullptr);
}

TEST_F(ReportTest, LoadReadsTheEnvironmentAndOpensTheReportData)
{
    CLumoReport report;
    Prepare(report, m_demo.report1Folder);
    ASSERT_EQ(report.Load(m_startup), kReportOk) << report.ErrorText();
    EXPECT_TRUE(report.IsLoaded());
    EXPECT_EQ(report.ReportName(), "run1");
    ASSERT_NE(report.Project().FirstProfile(), nullptr);
    // The report's events come from the start-up project passed to Load, not from the report
    // folder.
    EXPECT_EQ(report.Project().Events().events.size(), 2u);  // taken from the start-up project
    // Load reads the environment but does not open the data, so the reopen flag is still set.
    EXPECT_TRUE(report.NeedsReopen());

    ASSERT_TRUE(report.OpenReportData());
    EXPECT_FALSE(report.NeedsReopen());
    EXPECT_EQ(report.ReportData()->Data().TotalRecords(), m_demo.report1Records);
    EXPECT_EQ(report.Reopen(), kReportOk);  // nothing to do

    // Forcing the flag makes Reopen open the data again. The same record count afterwards shows
    // that the reopen replaced the old data and did not add to it.
    report.SetNeedsReopen(true);
    EXPECT_EQ(report.Reopen(), kReportOk);
    EXPECT_FALSE(report.NeedsReopen());
    EXPECT_EQ(report.ReportData()->Data().TotalRecords(), m_demo.report1Records);
}

TEST_F(ReportTest, LoadFailures)
{
    // No environment file where the folder says: result 1 with the file named.
    CLumoReport missing;
    missing.SetChoice(Choice(m_demo.report1Folder));
    // The environment folder does not exist, so the environment file cannot be read.
    missing.SetEnvironmentFolder(m_work.File("nowhere"));
    EXPECT_EQ(missing.Load(m_startup), kReportEnvFileFailed);
    // The error holds the text of result 1 (resource 29002, see ResultTexts) followed by the name
    // of the environment file it looked for.
    EXPECT_NE(missing.ErrorText().find(ResText(29002)), std::string::npos);
    EXPECT_NE(missing.ErrorText().find("controller.pprj"), std::string::npos) << missing.ErrorText();
    EXPECT_FALSE(missing.IsLoaded());

    // A damaged environment file: result 1.
    const std::string damagedFolder = m_work.File("damaged");
    fs::create_directories(damagedFolder);
    // The file holds three bytes that do not form a readable environment file, which gives the
    // same result as a missing file.
    test::WriteFileBytes(damagedFolder + "/controller.pprj", std::string("\x05\x27\x00", 3));
    CLumoReport damaged;
    damaged.SetChoice(Choice(m_demo.report1Folder));
    damaged.SetEnvironmentFolder(damagedFolder);
    EXPECT_EQ(damaged.Load(m_startup), kReportEnvFileFailed);

    // An environment file without a profile: stamp 10229, no sources, no
    // profiles, the source count again: result 102.
    const std::string emptyFolder = m_work.File("empty");
    fs::create_directories(emptyFolder);
    std::vector<uint8_t> bytes = test::ParseHex("F5 27 00 00  00 00 00 00  00 00 00 00  00 00 00 00");
    test::WriteFileBytes(emptyFolder + "/controller.pprj", std::string(bytes.begin(), bytes.end()));
    CLumoReport empty;
    empty.SetChoice(Choice(m_demo.report1Folder));
    empty.SetEnvironmentFolder(emptyFolder);
    // An unreadable file gives result 1, while a readable file with no profile gives a separate
    // result, and neither marks the report loaded.
    EXPECT_EQ(empty.Load(m_startup), kReportNoProfile);
    EXPECT_FALSE(empty.IsLoaded());

    // A report folder without data files cannot be opened.
    CLumoReport noData;
    Prepare(noData, m_work.File("no-such-report"));
    // Load only reads the environment, so it succeeds even though the report folder does not
    // exist. The failure shows only when the data is opened.
    ASSERT_EQ(noData.Load(m_startup), kReportOk);
    EXPECT_FALSE(noData.OpenReportData());
    // The error is result 2's text (resource 29003). A later Reopen fails with the same kind of
    // result because the flag was never cleared.
    EXPECT_EQ(noData.ErrorText(), ResText(29003));
    EXPECT_TRUE(noData.NeedsReopen());
    EXPECT_EQ(noData.Reopen(), kReportOpenFailed);
}

TEST_F(ReportTest, ResultTexts)
{
    // Result codes 1 to 3 and 101 to 103 map to consecutive text resources from 29002 to 29007.
    const std::pair<int, int> texts[] = {{1, 29002}, {2, 29003}, {3, 29004}, {101, 29005}, {102, 29006}, {103, 29007}};
    for (auto [code, id] : texts)
        EXPECT_EQ(ReportResultText(code), ResText(id)) << code;
    // Zero and any unknown code give an empty text.
    EXPECT_EQ(ReportResultText(0), "");
    EXPECT_EQ(ReportResultText(42), "");
}

TEST_F(ReportTest, EnvironmentFileExtensionByKindTag)
{
    EXPECT_EQ(EnvironmentFileExtension("KVR"), ".kvrppj");
    EXPECT_EQ(EnvironmentFileExtension("WEAVERX"), ".wvppj");
    EXPECT_EQ(EnvironmentFileExtension("MXDsk"), ".mxdppj");
    // The demo environment is of this kind, which is why its environment file is controller.pprj.
    EXPECT_EQ(EnvironmentFileExtension("MX70"), ".pprj");
}

TEST_F(ReportTest, FilterSettingsMissingWrittenReadAndDamaged)
{
    CLumoReport first;
    Prepare(first, m_demo.report1Folder);
    ASSERT_EQ(first.Load(m_startup), kReportOk);
    // The settings file sits in the environment folder, named after the environment file. Every
    // report of that environment shares it.
    EXPECT_EQ(first.FilterSettingsPath(), m_demo.environmentFolder + "/controller.lumo.settings");
    // No settings file has been written yet, so the filter keeps its defaults and nothing is
    // switched on.
    EXPECT_EQ(first.ReadFilterSettings(), FilterSettingsStatus::kMissing);
    CRARepViewFilter* filter = first.ViewFilter();
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(filter->IsOn(0));

    // Written by one report object, read by the next.
    filter->SetOn(10, true);
    filter->SetMode(10, 0);
    filter->PerformanceLow() = 20;
    filter->PerformanceHigh() = 80;
    ASSERT_TRUE(first.WriteFilterSettings()) << first.FilterSettingsError();
    ASSERT_TRUE(fs::exists(first.FilterSettingsPath()));

    CLumoReport second;
    // The second report uses another report folder in the same environment, so it reads the file
    // the first report wrote.
    Prepare(second, m_demo.report2Folder);
    ASSERT_EQ(second.Load(m_startup), kReportOk);
    CRARepViewFilter* read = second.ViewFilter();
    EXPECT_TRUE(read->IsOn(10));
    EXPECT_EQ(read->Mode(10), 0);
    EXPECT_EQ(read->PerformanceLow(), 20);
    EXPECT_EQ(read->PerformanceHigh(), 80);
    // Reading the filter at load time does not open the data.
    EXPECT_TRUE(second.NeedsReopen());

    // A damaged file leaves the defaults and does not stop the report.
    test::WriteFileBytes(first.FilterSettingsPath(), std::string("\x73\x00\x00\x00\x01", 5));
    CLumoReport third;
    Prepare(third, m_demo.report1Folder);
    ASSERT_EQ(third.Load(m_startup), kReportOk);
    // Loading still succeeds, and the filter falls back to its defaults instead of keeping part of
    // the damaged file.
    EXPECT_FALSE(third.ViewFilter()->IsOn(0));
    EXPECT_EQ(third.ReadFilterSettings(), FilterSettingsStatus::kDamaged);
    EXPECT_NE(third.FilterSettingsError().find("controller.lumo.settings"), std::string::npos);

    // A folder in the way of the file: the write fails, the filter stays.
    fs::remove(first.FilterSettingsPath());
    fs::create_directories(first.FilterSettingsPath());
    third.ViewFilter()->SetOn(10, true);
    EXPECT_FALSE(third.WriteFilterSettings());
    EXPECT_FALSE(third.FilterSettingsError().empty());
    EXPECT_TRUE(third.ViewFilter()->IsOn(10));
}

// A write that fails part way (a full disk, an I/O error) keeps the stored
// filter as it was, leaves no temporary file beside it and names the reason.
TEST_F(ReportTest, AFailedFilterWriteKeepsTheStoredFilter)
{
    CLumoReport report;
    Prepare(report, m_demo.report1Folder);
    ASSERT_EQ(report.Load(m_startup), kReportOk);
    report.ViewFilter()->SetOn(10, true);
    // A first write that succeeds gives a stored file to compare against. Its bytes and the folder
    // listing are taken before any failing write.
    ASSERT_TRUE(report.WriteFilterSettings()) << report.FilterSettingsError();
    const std::string stored = test::ReadFileBytes(report.FilterSettingsPath());
    std::vector<fs::path> before;
    for (const auto& entry : fs::directory_iterator(m_demo.environmentFolder))
        before.push_back(entry.path());

    for (int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(std::strerror(error));
        // Filter 22 is switched on before each attempt, so each failing write has a change to
        // write.
        report.ViewFilter()->SetOn(22, true);
        {
            // While the fault is in scope, every write operation fails with the chosen error and
            // every other operation runs normally. The inner block ends it before the checks, so
            // reading the file back is not affected.
            ScopedFileFault fault([error](FileOperation operation, const std::string&) {
                return operation == FileOperation::Write ? error : 0;
            });
            EXPECT_FALSE(report.WriteFilterSettings());
        }
        // The expected message names the settings path twice before the system's text for the
        // error.
        EXPECT_EQ(report.FilterSettingsError(),
                  report.FilterSettingsPath() + ": " + report.FilterSettingsPath() + ": " + std::strerror(error));
        EXPECT_EQ(test::ReadFileBytes(report.FilterSettingsPath()), stored);
        std::vector<fs::path> after;
        for (const auto& entry : fs::directory_iterator(m_demo.environmentFolder))
            after.push_back(entry.path());
        // The listings are compared as sets, so directory order does not matter. Any file left
        // beside the settings file would make them differ.
        EXPECT_EQ(std::set<fs::path>(after.begin(), after.end()), std::set<fs::path>(before.begin(), before.end()));
        EXPECT_TRUE(report.ViewFilter()->IsOn(22)) << "the filter in memory stays as edited";
    }
}

TEST_F(ReportTest, TheFilterReachesTheReportDataThroughTheHookFactory)
{
    CLumoReport report;
    Prepare(report, m_demo.report1Folder);
    ASSERT_EQ(report.Load(m_startup), kReportOk);
    int made = 0;
    CRARepViewFilter* given = nullptr;
    // The factory counts its calls, records the filter it was given and returns no hook.
    report.SetFilterHookFactory([&](CRARepViewFilter& filter, CMXReportDataMgr&) {
        ++made;
        given = &filter;
        return std::unique_ptr<IRecordFilterHook>();  // no record test: shown unfiltered
    });
    ASSERT_TRUE(report.OpenReportData());
    EXPECT_EQ(made, 0);  // a clear filter needs no record test

    // Switching a filter on and reopening makes the report call the factory once, with its own
    // filter object.
    report.ViewFilter()->SetOn(10, true);
    report.SetNeedsReopen(true);
    ASSERT_EQ(report.Reopen(), kReportOk);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(given, report.ViewFilter());
    // The factory returned no hook, so the data is not filtered and every record stays visible.
    EXPECT_FALSE(report.ReportData()->IsFiltered());
    EXPECT_EQ(report.ReportData()->Data().RowCount(), m_demo.report1Records);
}

// The selection dialog as a script: the two choices it hands back.
class ScriptedSelection : public IReportSelection {
public:
    // With no choices, Choose returns false, as a cancelled dialog would. Otherwise it fills in
    // both choices.
    ScriptedSelection(std::optional<std::pair<ReportChoice, ReportChoice>> choices) : m_choices(std::move(choices)) {}
    bool Choose(const CRAProject& project, ReportChoice& first, ReportChoice& second) override
    {
        ++calls;
        // The number of environments the project has when the dialog is asked. The startup tests
        // use it to check that the start-up project was read before the dialog runs.
        environments = project.EnvironmentList().Count();
        if (!m_choices)
            return false;
        first = m_choices->first;
        second = m_choices->second;
        return true;
    }
    int calls = 0;
    size_t environments = 0;

private:
    std::optional<std::pair<ReportChoice, ReportChoice>> m_choices;
};

class ReportStartupTest : public ReportTest {
protected:
    bool Start(ScriptedSelection& selection)
    {
        // The pair's prepare step is installed as the first report step and no second step is set.
        // InitInstance then runs start-up with the demo project file.
        m_app.SetReportSteps(m_reports.PrepareStep(selection), nullptr);
        return m_app.InitInstance({m_demo.projectFile, "EV"});
    }

    test::RecordingNotifier m_notifier;
    // m_notifier is declared before m_app, so it already exists when the app is constructed with a
    // reference to it.
    CMXLumoApp m_app{m_notifier};
    CLumoReportPair m_reports;
};

TEST_F(ReportStartupTest, TwoReportsInTheirSlots)
{
    ScriptedSelection selection(std::make_pair(Choice(m_demo.report1Folder), Choice(m_demo.report2Folder)));
    ASSERT_TRUE(Start(selection)) << m_app.ErrorText();
    EXPECT_EQ(selection.calls, 1);
    EXPECT_EQ(selection.environments, 1u);  // the start-up project was read first
    ASSERT_NE(m_reports.Slot(0), nullptr);
    ASSERT_NE(m_reports.Slot(1), nullptr);
    // With two different folders, each slot points to its own report object.
    EXPECT_EQ(m_reports.Slot(0), &m_reports.Report(0));
    EXPECT_EQ(m_reports.Slot(1), &m_reports.Report(1));
    EXPECT_FALSE(m_reports.SameReportInBothSlots());
    for (int side = 0; side < 2; ++side) {
        CLumoReport& report = *m_reports.Slot(side);
        EXPECT_TRUE(report.IsLoaded());
        EXPECT_FALSE(report.NeedsReopen());
        // The environment folder is taken from the first entry of the start-up project's
        // environment list, and the kind tag from that project.
        EXPECT_EQ(report.EnvironmentFolder(), m_startup.EnvironmentList().FolderAt(0));
        EXPECT_EQ(report.Project().KindTag(), m_startup.KindTag());
        // The analysis options come from the environment settings (defaults: core table on).
        EXPECT_EQ(report.UseCoreTable(), m_app.EnvSettings().UseCoreTable());
        EXPECT_EQ(report.AnalyzerOption(), m_app.EnvSettings().AnalyzerOption());
    }
    EXPECT_EQ(m_reports.Slot(0)->ReportData()->Data().TotalRecords(), m_demo.report1Records);
    EXPECT_EQ(m_reports.Slot(1)->ReportData()->Data().TotalRecords(), m_demo.report2Records);
    EXPECT_FALSE(m_app.Kind4ProfilePresent());
    EXPECT_TRUE(m_notifier.messages.empty());
}

TEST_F(ReportStartupTest, TheSameFolderTwiceLoadsReportOneOnly)
{
    ScriptedSelection selection(std::make_pair(Choice(m_demo.report1Folder), Choice(m_demo.report1Folder)));
    ASSERT_TRUE(Start(selection)) << m_app.ErrorText();
    EXPECT_TRUE(m_reports.SameReportInBothSlots());
    // With the same folder twice, slot 1 points to report 0. Report 1 is never loaded and has no
    // data.
    EXPECT_EQ(m_reports.Slot(1), &m_reports.Report(0));
    EXPECT_TRUE(m_reports.Report(0).IsLoaded());
    EXPECT_FALSE(m_reports.Report(1).IsLoaded());
    EXPECT_EQ(m_reports.Report(1).ReportData(), nullptr);
}

TEST_F(ReportStartupTest, CancelStopsWithoutAMessage)
{
    ScriptedSelection selection(std::nullopt);
    EXPECT_FALSE(Start(selection));
    // A cancel fails start-up without an error text and without telling the user anything.
    EXPECT_EQ(m_app.ErrorText(), "");
    EXPECT_TRUE(m_notifier.messages.empty());
}

TEST_F(ReportStartupTest, FailuresOfPreparingAReport)
{
    struct Case {
        ReportChoice first;
        ReportChoice second;
        std::string message;
        bool secondLoaded;
    };
    ReportChoice unknownEnv = Choice(m_demo.report2Folder);
    unknownEnv.environmentName = "Controller";  // compared with case
    ReportChoice noData = Choice(m_work.File("no-such-report"));
    // In the first case, an environment name that differs only in case is not found and stops
    // start-up before the second report loads. In the second case, the first report's missing data
    // stops start-up before the second report is prepared. In the third case, the second report
    // loads but its data cannot be opened.
    const Case cases[] = {
        {Choice(m_demo.report1Folder), unknownEnv, ResText(29001) + ":Controller", false},
        {noData, Choice(m_demo.report2Folder), ResText(29003), false},
        {Choice(m_demo.report1Folder), noData, ResText(29003), true},
    };
    for (const Case& c : cases) {
        // Each case gets a new notifier, app and pair, so no state carries over from the case
        // before.
        test::RecordingNotifier notifier;
        CMXLumoApp app(notifier);
        CLumoReportPair reports;
        ScriptedSelection selection(std::make_pair(c.first, c.second));
        app.SetReportSteps(reports.PrepareStep(selection), nullptr);
        EXPECT_FALSE(app.InitInstance({m_demo.projectFile, "EV"}));
        EXPECT_EQ(app.ErrorText(), c.message);
        // Opening the data may have told the user why first.
        ASSERT_FALSE(notifier.messages.empty());
        // The last message shown must equal the app's error text. Earlier messages may come from
        // opening the data.
        EXPECT_EQ(notifier.messages.back(), c.message);
        EXPECT_EQ(reports.Report(1).IsLoaded(), c.secondLoaded);
    }
}

TEST(FindEnvironmentByNameTest, ComparesTheFolderNameWithCase)
{
    CRAProject project;
    // The lookup compares the last part of the folder path with the extension dropped, so "alpha"
    // finds the first entry.
    project.EnvironmentList().Add("first", "C:\\work\\alpha.env");
    project.EnvironmentList().Add("second", "C:\\work\\Beta");
    EXPECT_EQ(FindEnvironmentByName(project, "alpha"), 0);
    EXPECT_EQ(FindEnvironmentByName(project, "Beta"), 1);
    // A lowercase name does not find the folder "Beta", and the entry name "first" is not compared
    // at all. A failed lookup returns -1.
    EXPECT_EQ(FindEnvironmentByName(project, "beta"), -1);
    EXPECT_EQ(FindEnvironmentByName(project, "first"), -1);
}

}  // namespace
}  // namespace lumo
