// The significance settings file beside the compare settings: written and
// read back, and every damaged or missing form leaving the defaults of what
// it cannot give.

#include "compare/SignificanceSettingsFile.h"
#include "platform/SettingsFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace lumo {
namespace {

// Writes a level and a minimum effect and reads them back unchanged, then expects the write to
// report failure for a path under folders that do not exist.
TEST(SignificanceSettingsFile, WrittenAndReadBack)
{
    test::TempDir dir;
    SignificanceSettings settings;
    settings.level = 0.01;
    settings.minimumEffect = 0.33;
    // ASSERT rather than EXPECT, because the read-back checks below mean nothing if the file was
    // never written.
    ASSERT_TRUE(WriteSignificanceSettingsFile(dir.File("s.json"), settings));
    const SignificanceSettingsRead read = ReadSignificanceSettingsFile(dir.File("s.json"));
    EXPECT_TRUE(read.read);
    EXPECT_EQ(read.settings, settings);
    EXPECT_FALSE(WriteSignificanceSettingsFile(dir.File("no/such/folder/s.json"), settings));
}

TEST(SignificanceSettingsFile, DamagedFormsLeaveTheDefaults)
{
    test::TempDir dir;
    const SignificanceSettings defaults;
    // Each case pairs file text with the expected read flag and values. Each field falls back to
    // its own default on its own. Level 0.2 with minimumEffect 0 keeps both values, while level 0
    // with minimumEffect 1.5 still reads as true but keeps both defaults. Broken JSON, a top-level
    // array, empty text and non-JSON bytes read as false.
    struct Case {
        const char* text;
        bool read;
        double level;
        double effect;
    } cases[] = {
        {R"({"level":0.2,"minimumEffect":0})", true, 0.2, 0},
        {R"({"minimumEffect":0.5})", true, defaults.level, 0.5},
        {R"({"level":0,"minimumEffect":1.5})", true, defaults.level, defaults.minimumEffect},
        {R"({"level":-1,"minimumEffect":-0.1})", true, defaults.level, defaults.minimumEffect},
        {R"({"level":"0.01","minimumEffect":null})", true, defaults.level, defaults.minimumEffect},
        {R"({"level":0.01,)", false, defaults.level, defaults.minimumEffect},
        {"[0.01, 0.2]", false, defaults.level, defaults.minimumEffect},
        {"", false, defaults.level, defaults.minimumEffect},
        {"\xff\xfe\x00", false, defaults.level, defaults.minimumEffect},
    };
    for (const Case& c : cases) {
        // Tags any failure with the case text so the failing row can be found.
        SCOPED_TRACE(c.text);
        test::WriteFileBytes(dir.File("s.json"), c.text);
        const SignificanceSettingsRead read = ReadSignificanceSettingsFile(dir.File("s.json"));
        EXPECT_EQ(read.read, c.read);
        EXPECT_DOUBLE_EQ(read.settings.level, c.level);
        EXPECT_DOUBLE_EQ(read.settings.minimumEffect, c.effect);
    }
    // A missing file and a path naming a folder both read as false.
    EXPECT_FALSE(ReadSignificanceSettingsFile(dir.File("missing.json")).read);
    EXPECT_FALSE(ReadSignificanceSettingsFile(dir.Path()).read);  // a folder
}

TEST(SignificanceSettingsFile, LivesBesideTheCompareSettings)
{
    test::TempDir config;
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    SignificanceSettings settings;
    settings.level = 0.001;
    EXPECT_TRUE(WriteSignificanceSettings(settings));
    const SignificanceSettingsRead read = ReadSignificanceSettings();
    // The compare settings path is only resolved, never written; the last check confirms no such
    // file appears.
    const std::optional<std::string> compare = SettingsPath("MX-LumoSettings.prf");
    ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(compare.has_value());
    EXPECT_EQ(std::filesystem::path(read.path).parent_path(), std::filesystem::path(*compare).parent_path());
    EXPECT_EQ(std::filesystem::path(read.path).filename(), "MX-LumoSignificance.json");
    EXPECT_TRUE(read.read);
    EXPECT_EQ(read.settings, settings);
    EXPECT_FALSE(std::filesystem::exists(*compare));  // the compare settings file is not touched
}

}  // namespace
}  // namespace lumo
