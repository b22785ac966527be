// Reading the settings at start-up and writing the compare settings at
// shut-down, in a settings folder of the test's own.

#include "SettingsTestSupport.h"
#include "app/CRAEnvDataEx.h"
#include "app/SettingsLoader.h"
#include "compare/CLumoCompareSettings.h"
#include "compare/SignificanceSettingsFile.h"
#include "platform/FileIo.h"
#include "mxgen/HostSettingsWriter.h"
#include "mxgen/LumoSettingsWriter.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumo {
namespace {

namespace fs = std::filesystem;

// WriteHostFile creates an edition's folder and writes a host settings file into it; ComparePath
// is MX-LumoSettings.prf in the MX-Lumo folder. m_root gives each test an empty settings root.
class SettingsStartup : public ::testing::Test {
protected:
    void WriteHostFile(const std::string& folder, const std::string& name, const mxgen::HostSettingsOptions& options)
    {
        fs::create_directories(m_root.Folder(folder));
        mxgen::WriteHostSettingsFile(m_root.File(folder, name), options);
    }
    std::string ComparePath() const { return m_root.File("MX-Lumo", "MX-LumoSettings.prf"); }

    test::ScopedSettingsRoot m_root;
};

TEST_F(SettingsStartup, WithoutFilesEverythingIsAtItsDefaults)
{
    CRAEnvDataEx env;
    CLumoCompareSettings compare;
    StartupSettingsReport report = ReadStartupSettings(ActMode::EV, env, compare);
    // With no files the host read reports Missing but still names the EV path
    // MX70EV/MX70Settings.prf. The compare settings stay unread and at their defaults, and the
    // environment is at its defaults: the default record-list columns, 30 colour columns, the core
    // table on, the analyzer off, and 100000 as the extension value.
    EXPECT_EQ(report.host.outcome, HostSettingsOutcome::Missing);
    EXPECT_EQ(report.hostSettingsPath, m_root.File("MX70EV", "MX70Settings.prf"));
    EXPECT_FALSE(report.compareSettingsRead);
    EXPECT_EQ(compare, CLumoCompareSettings{});
    EXPECT_EQ(env.RecordListColumns(), DefaultRecordListColumns());
    EXPECT_EQ(env.ColorColumns().size(), 30u);
    EXPECT_TRUE(env.UseCoreTable());
    EXPECT_FALSE(env.AnalyzerOption());
    EXPECT_EQ(env.ExtensionValue(), 100000);
}

TEST_F(SettingsStartup, TheActModePicksTheHostFile)
{
    struct Case {
        ActMode mode;
        const char* folder;
        const char* file;
    } const cases[] = {{ActMode::EV, "MX70EV", "MX70Settings.prf"},
                       {ActMode::Standard, "MX70", "MX70Settings.prf"},
                       {ActMode::Desk, "MX-Desk", "MX-DeskSettings.prf"}};
    // Tab sizes 5, 6 and 7 go to the EV, Standard and Desk files. The second loop starts again at
    // 5 in the same order, so Desk must read 7, which shows that each mode reads only its own
    // file.
    int tabSize = 5;
    for (const Case& c : cases) {
        mxgen::HostSettingsOptions options;
        options.tabSize = tabSize++;
        WriteHostFile(c.folder, c.file, options);
    }
    tabSize = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        CRAEnvDataEx env;
        CLumoCompareSettings compare;
        StartupSettingsReport report = ReadStartupSettings(c.mode, env, compare);
        EXPECT_EQ(report.host.outcome, HostSettingsOutcome::Complete) << report.host.error;
        EXPECT_EQ(env.TabSize(), tabSize++);
    }
}

TEST_F(SettingsStartup, ReadsBothFilesAndRebuildsTheColourColumns)
{
    mxgen::HostSettingsOptions options;
    options.columns = mxgen::SampleRecordColumns(30);
    options.analyzer = 1;
    WriteHostFile("MX70EV", "MX70Settings.prf", options);
    CLumoCompareSettings saved;
    saved.markLarge = true;
    saved.largeLimit = 77;
    // No MX-Lumo folder is created before this write, so WriteCompareSettings has to create it
    // itself for the file check below to pass.
    ASSERT_TRUE(WriteCompareSettings(saved));
    EXPECT_TRUE(fs::is_regular_file(ComparePath()));

    CRAEnvDataEx env;
    CLumoCompareSettings compare;
    StartupSettingsReport report = ReadStartupSettings(ActMode::EV, env, compare);
    EXPECT_EQ(report.host.outcome, HostSettingsOutcome::Complete);
    EXPECT_TRUE(report.compareSettingsRead);
    EXPECT_EQ(compare, saved);
    EXPECT_TRUE(env.AnalyzerOption());
    ASSERT_EQ(env.ColorColumns().size(), 30u);
    // The colour columns are rebuilt from the host file's record columns, so column 5 takes its
    // kind, width and visibility from options.columns[4].
    EXPECT_EQ(env.ColorColumns()[4].kind, options.columns[4].kind);
    EXPECT_EQ(env.ColorColumns()[4].width, options.columns[4].width);
    EXPECT_EQ(env.ColorColumns()[4].visible, options.columns[4].visible);
}

TEST_F(SettingsStartup, AnEarlierReadIsResetFirst)
{
    mxgen::HostSettingsOptions options;
    options.tabSize = 9;
    WriteHostFile("MX70EV", "MX70Settings.prf", options);
    CRAEnvDataEx env;
    CLumoCompareSettings compare;
    ReadStartupSettings(ActMode::EV, env, compare);
    ASSERT_EQ(env.TabSize(), 9);
    // The Desk edition has no file: its read starts from the defaults.
    ReadStartupSettings(ActMode::Desk, env, compare);
    EXPECT_EQ(env.TabSize(), 4);
}

TEST_F(SettingsStartup, ADamagedCompareFileLeavesTheDefaults)
{
    fs::create_directories(m_root.Folder("MX-Lumo"));
    mxgen::CompareSettingsOptions options;
    options.markSmall = true;
    options.smallLimit = 5;
    // The written file has markSmall set and smallLimit 5. After the cut, none of these values may
    // show up: the compare settings stay whole at their defaults and compareSettingsRead is false.
    mxgen::WriteCompareSettingsFile(ComparePath(), options);
    auto bytes = test::ReadFileBytes(ComparePath());
    test::WriteFileBytes(ComparePath(), bytes.substr(0, 10));  // cut inside the small colour

    CRAEnvDataEx env;
    CLumoCompareSettings compare;
    StartupSettingsReport report = ReadStartupSettings(ActMode::EV, env, compare);
    EXPECT_FALSE(report.compareSettingsRead);
    EXPECT_EQ(compare, CLumoCompareSettings{});
}

TEST_F(SettingsStartup, WritingTheCompareSettingsFailsQuietly)
{
    // A folder at the file's path makes the write return false instead of throwing.
    fs::create_directories(ComparePath());  // a folder where the file must go
    CLumoCompareSettings compare;
    EXPECT_FALSE(WriteCompareSettings(compare));
}

// A full disk or a write error at shut-down: the settings of the last good
// write stay, and nothing but them is in the folder. The significance
// settings beside them behave alike.
TEST_F(SettingsStartup, AFailedWriteKeepsTheStoredSettings)
{
    CLumoCompareSettings saved;
    saved.markLarge = true;
    saved.largeLimit = 77;
    // Two good writes first; the bytes they leave are the reference for the failed writes below.
    ASSERT_TRUE(WriteCompareSettings(saved));
    SignificanceSettings significance;
    significance.level = 0.01;
    ASSERT_TRUE(WriteSignificanceSettings(significance));
    const std::string compareBytes = test::ReadFileBytes(ComparePath());
    const std::string significancePath = m_root.File("MX-Lumo", kSignificanceSettingsFile);
    const std::string significanceBytes = test::ReadFileBytes(significancePath);

    for (int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(error);
        // Every Write operation fails with the given error number and every other operation
        // returns 0, so opening the file succeeds and only the writing fails.
        ScopedFileFault fault([error](FileOperation operation, const std::string&) {
            return operation == FileOperation::Write ? error : 0;
        });
        EXPECT_FALSE(WriteCompareSettings(CLumoCompareSettings{}));
        EXPECT_FALSE(WriteSignificanceSettings(SignificanceSettings{}));
    }
    // After both failures each file is byte for byte as before.
    EXPECT_EQ(test::ReadFileBytes(ComparePath()), compareBytes);
    EXPECT_EQ(test::ReadFileBytes(significancePath), significanceBytes);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_root.Folder("MX-Lumo")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The folder holds only the two settings files, so a failed write leaves no other file behind.
    EXPECT_EQ(names, (std::vector<std::string>{"MX-LumoSettings.prf", kSignificanceSettingsFile}));

    CRAEnvDataEx env;
    CLumoCompareSettings read;
    // A later start-up still reads the settings of the last good write.
    ReadStartupSettings(ActMode::EV, env, read);
    EXPECT_EQ(read, saved);
}

// Reading the settings creates no folder: a settings folder that does not
// exist yet stays so.
TEST_F(SettingsStartup, ReadingCreatesNothing)
{
    CRAEnvDataEx env;
    CLumoCompareSettings compare;
    ReadStartupSettings(ActMode::Desk, env, compare);
    // The significance settings read must not create the folder either.
    ReadSignificanceSettings();
    EXPECT_FALSE(fs::exists(m_root.Folder("MX-Lumo")));
    EXPECT_FALSE(fs::exists(m_root.Folder("MX-Desk")));
}

}  // namespace
}  // namespace lumo
