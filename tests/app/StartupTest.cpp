// Start-up up to the windows and shut-down, with the messages a user sees.

#include "app/CMXLumoApp.h"
#include "app/SettingsLoader.h"
#include "platform/ResourceTexts.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumo {
namespace {

namespace fs = std::filesystem;

// SetUp points XDG_CONFIG_HOME at this test's own empty config folder, so the app reads and writes
// its settings and LocalTemp below m_config.Path(). TearDown removes the variable so later tests
// don't inherit it.
class Startup : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    test::TempDir m_config;
    test::TempDir m_work;
    // Shared by the single-run tests; a test that loops over cases must clear it or use a fresh
    // notifier per case.
    test::RecordingNotifier m_notifier;
};

TEST_F(Startup, CommandLineFailuresShowTheirTexts)
{
    struct Case {
        std::vector<std::string> parameters;
        int text;
    };
    // Each case gives the parameters and the id of the resource text that must be the only
    // message: no parameters at all, a project path that does not exist, and three parameters.
    const Case cases[] = {
        {{}, 29019},
        {{"/nonexistent/p.wvprj", "EV"}, 29020},
        {{"a", "b", "c"}, 29018},
    };
    for (const Case& c : cases) {
        // A fresh notifier for each case, so the check for exactly one message counts only this
        // case's output.
        test::RecordingNotifier notifier;
        CMXLumoApp app(notifier);
        EXPECT_FALSE(app.InitInstance(c.parameters));
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_EQ(notifier.messages[0], ResText(c.text));
    }
}

TEST_F(Startup, MissingResourceTextsFailWithALiteralMessage)
{
    const ResourceTexts missing;  // as if the strings file were not beside the program
    // Installs the empty table for this scope only. No text can be looked up, so the app must fall
    // back to a fixed literal message.
    ScopedResourceTexts scope(missing);
    CMXLumoApp app(m_notifier);
    EXPECT_FALSE(app.InitInstance({m_work.File("p.wvprj"), "EV"}));
    ASSERT_EQ(m_notifier.messages.size(), 1u);
    EXPECT_EQ(m_notifier.messages[0], "DLL load error");
}

TEST_F(Startup, AFolderAsProjectFailsWithTheFileErrorText)
{
    CMXLumoApp app(m_notifier);
    // The work folder itself is passed as the project. Only the system's reason "Is a directory"
    // is checked, not the rest of the message.
    EXPECT_FALSE(app.InitInstance({m_work.Path(), "EV"}));
    ASSERT_EQ(m_notifier.messages.size(), 1u);
    EXPECT_NE(m_notifier.messages[0].find("Is a directory"), std::string::npos) << m_notifier.messages[0];
}

// The read text and the path, then what the reader found.
TEST_F(Startup, ADamagedProjectFailsWithTheReadTextPathAndReason)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"a version word cut short", std::string("\xE5\x00", 2), "unexpected end of file at offset 0"},
        {"no project file at all", std::string("%PDF-1.7\n...", 12), "not a project file"},
        {"an environment file", std::string("\xF5\x27\x00\x00", 4), "not a project file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // m_notifier is shared by all cases, so it is emptied before each one.
        m_notifier.messages.clear();
        std::string path = m_work.File("p.wvprj");
        // The same path is overwritten with each case's bytes.
        test::WriteFileBytes(path, c.bytes);
        CMXLumoApp app(m_notifier);
        EXPECT_FALSE(app.InitInstance({path, "EV"}));
        ASSERT_EQ(m_notifier.messages.size(), 1u);
        // The expected layout is the text with id 20181, a colon and a line break, then the path,
        // a line break and the reader's reason.
        EXPECT_EQ(m_notifier.messages[0], ResText(20181) + ":\n" + path + "\n" + c.reason);
    }
}

TEST_F(Startup, ShutDownWritesTheSettingsThatTheNextStartReadsAndEmptiesLocalTemp)
{
    // Files and a subfolder are put inside LocalTemp, so ExitInstance must empty it recursively,
    // yet keep the folder itself (checked at 107-108).
    std::string localTemp = m_config.Path() + "/plkc/MX-Lumo/LocalTemp";
    fs::create_directories(localTemp + "/sub");
    test::WriteFileBytes(localTemp + "/$$_MX_FUNC_TIME_$$.idx", "x");
    test::WriteFileBytes(localTemp + "/sub/y", "y");
    SignificanceSettings significance;
    significance.level = 0.01;
    significance.minimumEffect = 0.33;
    {
        CMXLumoApp app(m_notifier);
        app.CompareSettings().smallLimit = 77;
        app.Significance() = significance;
        app.ExitInstance();
    }
    EXPECT_TRUE(fs::is_directory(localTemp));
    EXPECT_TRUE(fs::is_empty(localTemp));
    CLumoCompareSettings read;
    // The settings file that shut-down wrote is read back with the app's own reader.
    ASSERT_TRUE(ReadCompareSettingsFile(m_config.Path() + "/plkc/MX-Lumo/MX-LumoSettings.prf", read));
    EXPECT_EQ(read.smallLimit, 77);

    // The settings are read before the project: a damaged one still shows them.
    const std::string project = m_work.File("p.wvprj");
    test::WriteFileBytes(project, std::string("\xE5\x00", 2));
    CMXLumoApp next(m_notifier);
    EXPECT_FALSE(next.InitInstance({project, "EV"}));
    EXPECT_EQ(next.CompareSettings().smallLimit, 77);
    EXPECT_EQ(next.Significance(), significance);
}

}  // namespace
}  // namespace lumo
