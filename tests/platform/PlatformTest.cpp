// Resource texts, text formatting, host paths, the settings folder and work files.

#include "platform/ArchiveReader.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/HostPath.h"
#include "platform/ResourceTexts.h"
#include "platform/SettingsFolder.h"
#include "platform/TextFormat.h"
#include "support/TempDir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Checks the platform layer through its public calls: printf-style formatting of typed argument
// lists, numbered resource texts loaded from files and put in force by nested scopes, and the
// mapping of stored Windows paths onto local folders. It also covers settings paths rooted at
// XDG_CONFIG_HOME, numbered work files and folder emptying that do not follow symlinks, and code
// page conversion. Every test builds its files in its own temporary folder. The only shared state
// is process-wide: the current resource texts, which a scope restores when it ends, and the
// environment variable one test sets and then clears. In this first test each table row gets its
// own argument list, since the arguments differ in type and count.
TEST(TextFormat, FormatsTypedArguments)
{
    // Pairs a format with the text FormatText must yield for the arguments passed with it in the
    // matching check below.
    struct Case {
        std::string format;
        std::string expected;
    };
    // Rows cover an escaped %%, width and left alignment, a missing argument, the Windows I64
    // length prefix, and a lone % at the end, which is printed as it stands.
    const Case cases[] = {
        {"%s:\n%s", "a:\nb"},
        {"%d of %lld", "-3 of 12345678901"},
        {"100%% %5s|%-3s|", "100%     a|b  |"},
        {"%s %s %s", "a b "},  // a missing argument prints nothing
        {"%I64d", "-3"},
        {"trailing %", "trailing %"},
    };
    EXPECT_EQ(FormatText(cases[0].format, {"a", "b"}), cases[0].expected);
    // The LL suffix makes 12345678901, which needs more than 32 bits, a 64-bit argument for %lld.
    EXPECT_EQ(FormatText(cases[1].format, {-3, 12345678901LL}), cases[1].expected);
    EXPECT_EQ(FormatText(cases[2].format, {"a", "b"}), cases[2].expected);
    EXPECT_EQ(FormatText(cases[3].format, {"a", "b"}), cases[3].expected);
    EXPECT_EQ(FormatText(cases[4].format, {-3}), cases[4].expected);
    EXPECT_EQ(FormatText(cases[5].format, {}), cases[5].expected);
    // An integer given for %s is printed as its decimal text rather than rejected.
    EXPECT_EQ(FormatText("%s", {42}), "42");  // a number where text is asked
}

TEST(ResourceTexts, ReadsNumberedLinesWithEscapes)
{
    test::TempDir dir;
    // The file holds a comment line, two tab-separated rows of number and text, one with an
    // escaped \n, and a line with no number; the test expects Load to succeed despite that line.
    test::WriteFileBytes(dir.File("r.strings"), "# comment\n29018\tToo many\\nparameters\n20181\tCannot read %s\nbad line\n");
    ResourceTexts texts;
    ASSERT_TRUE(texts.Load(dir.File("r.strings")));
    // The escape becomes a real newline when the file is loaded.
    EXPECT_EQ(texts.Text(29018), "Too many\nparameters");
    // Format looks the text up by number and fills its %s from the argument list, like FormatText.
    EXPECT_EQ(texts.Format(20181, {"p.wvprj"}), "Cannot read p.wvprj");
    EXPECT_FALSE(texts.Has(1));
    // A file that does not exist makes Load return false.
    EXPECT_FALSE(ResourceTexts().Load(dir.File("missing")));
}

TEST(ResourceTexts, TheInstalledFileIsBesideTheTests)
{
    // Loads the strings file installed next to the test executable and makes it current, so number
    // 29018 must be present in it.
    EXPECT_TRUE(ResourceTexts::LoadBesideExecutable());
    EXPECT_TRUE(ResourceTexts::Current().Has(29018));
}

TEST(ResourceTexts, AScopePutsItsTextsInForceAndRestoresTheOnesBefore)
{
    // Remembers the text in force before either scope, so the test can check that it comes back
    // after both end.
    const std::string installed = ResText(29018);
    test::TempDir dir;
    test::WriteFileBytes(dir.File("outer.strings"), "29018\touter\n");
    test::WriteFileBytes(dir.File("inner.strings"), "29018\tinner\n");
    ResourceTexts outer, inner;
    ASSERT_TRUE(outer.Load(dir.File("outer.strings")));
    ASSERT_TRUE(inner.Load(dir.File("inner.strings")));
    {
        ScopedResourceTexts outerScope(outer);
        EXPECT_EQ(ResText(29018), "outer");
        {
            // The inner scope overrides the outer one; when it ends, the outer texts come back,
            // not the installed ones.
            ScopedResourceTexts innerScope(inner);
            EXPECT_EQ(ResText(29018), "inner");
        }
        EXPECT_EQ(ResText(29018), "outer");
    }
    EXPECT_EQ(ResText(29018), installed);
}

TEST(HostPath, MapsDrivesAndSeparators)
{
    test::TempDir dir;
    fs::create_directories(dir.File("Prj/Src"));
    test::WriteFileBytes(dir.File("Prj/Src/Main.c"), "x");
    HostPathMap map;
    // Maps drive c to the temp folder; the checks below use both C: and c:, so the drive letter is
    // matched without regard to case.
    map.SetDrive('c', dir.Path());
    EXPECT_EQ(map.ToLocal("C:\\Prj\\Src\\Main.c"), dir.File("Prj/Src/Main.c"));
    // Files copied from Windows: the case of a component may differ.
    EXPECT_EQ(map.ToLocal("c:\\PRJ\\src\\main.C"), dir.File("Prj/Src/Main.c"));
    // Unmapped drives and UNC paths give an empty string, while a relative path only has its
    // separators turned into slashes.
    EXPECT_EQ(map.ToLocal("D:\\other"), "");
    EXPECT_EQ(map.ToLocal("\\\\server\\share\\a.c"), "");
    EXPECT_EQ(map.ToLocal("rel\\a.c"), "rel/a.c");
}

// A stored folder name that holds a NUL names no file: the system would take
// the text before it. It maps to nothing, and opening it says why.
TEST(HostPath, ANulInAStoredNameNamesNoFile)
{
    test::TempDir dir;
    fs::create_directories(dir.File("Prj"));
    HostPathMap map;
    map.SetDrive('c', dir.Path());
    using namespace std::string_literals;
    // The s suffix builds a std::string that keeps the embedded NUL; a plain literal would end at
    // the NUL and test an ordinary path instead.
    const std::string stored = "C:\\Prj\0\\Src"s;
    EXPECT_EQ(map.ToLocal(stored), "");
    // The same trick gives a local name with a NUL for ArchiveReader, which the test expects to
    // throw rather than open the shorter path.
    const std::string local = dir.File("Prj\0x.prf"s);
    try {
        ArchiveReader ar(local);
        ADD_FAILURE() << "opened";
    } catch (const FileException& e) {
        // The message shows the NUL as a backslash and zero after the full path, and the error
        // code is EINVAL.
        EXPECT_EQ(std::string(e.what()), dir.File("Prj\\0x.prf: a file name cannot hold a NUL character"));
        EXPECT_EQ(e.osError(), EINVAL);
    }
}

TEST(SettingsFolder, BuildsAndCreatesTheFolders)
{
    test::TempDir dir;
    // Points the settings root at the temp folder; the expected paths below show SettingsPath
    // placing everything under plkc there.
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    // Given only a file name, SettingsPath uses the MX-Lumo sub-folder and creates that folder as
    // it builds the path.
    auto own = SettingsPath("MX-LumoSettings.prf");
    ASSERT_TRUE(own);
    EXPECT_EQ(*own, dir.Path() + "/plkc/MX-Lumo/MX-LumoSettings.prf");
    EXPECT_TRUE(fs::is_directory(dir.Path() + "/plkc/MX-Lumo"));
    // A second argument with a leading backslash names another sub-folder under plkc.
    auto host = SettingsPath("MX70Settings.prf", "\\MX70EV");
    ASSERT_TRUE(host);
    EXPECT_EQ(*host, dir.Path() + "/plkc/MX70EV/MX70Settings.prf");
    // With the third argument true, the name itself becomes a folder, created like its parents.
    auto temp = SettingsPath("LocalTemp", kLumoSubfolder, true);
    ASSERT_TRUE(temp);
    EXPECT_TRUE(fs::is_directory(*temp));
    // A file where a folder must be: no path.
    test::WriteFileBytes(dir.Path() + "/plkc/Blocked", "");
    // A plain file named Blocked stands where a folder is needed, so no value comes back instead
    // of a path.
    EXPECT_FALSE(SettingsPath("x.prf", "\\Blocked"));
    // Cleared so later tests in the same process do not see the temp root.
    unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsFolder, WorkFilesTakeTheSmallestFreeNumberAndNeverFollowLinks)
{
    test::TempDir dir;
    test::TempDir outside;
    // Names follow stem_MX70_WORK_n plus the extension, with n starting at 0.
    std::string first = CreateWorkFile(dir.Path(), "diff", ".tmp");
    EXPECT_EQ(first, dir.File("diff_MX70_WORK_0.tmp"));
    // A planted symlink takes a number but is never written through.
    ASSERT_EQ(::symlink(outside.File("victim").c_str(), dir.File("diff_MX70_WORK_1.tmp").c_str()), 0);
    // Number 1 is skipped because the link holds it, so the next free number is 2.
    EXPECT_EQ(CreateWorkFile(dir.Path(), "diff", ".tmp"), dir.File("diff_MX70_WORK_2.tmp"));
    EXPECT_FALSE(fs::exists(outside.File("victim")));
    // Freeing number 0 makes it the smallest free number again, so it is reused before 3.
    fs::remove(first);
    EXPECT_EQ(CreateWorkFile(dir.Path(), "diff", ".tmp"), first);
}

TEST(SettingsFolder, EmptyingKeepsTheFolderAndDoesNotFollowLinks)
{
    test::TempDir dir;
    test::TempDir outside;
    test::WriteFileBytes(outside.File("keep.txt"), "keep");
    fs::create_directories(dir.File("LocalTemp/sub/deeper"));
    test::WriteFileBytes(dir.File("LocalTemp/a.idx"), "a");
    test::WriteFileBytes(dir.File("LocalTemp/sub/deeper/b.idx"), "b");
    ::chmod(dir.File("LocalTemp/sub/deeper").c_str(), 0500);
    // The link leads to a folder outside; emptying must remove only the link and leave keep.txt in
    // its target.
    fs::create_directory_symlink(outside.Path(), dir.File("LocalTemp/link"));
    EXPECT_TRUE(EmptyFolder(dir.File("LocalTemp")));
    EXPECT_TRUE(fs::is_directory(dir.File("LocalTemp")));
    EXPECT_TRUE(fs::is_empty(dir.File("LocalTemp")));
    EXPECT_TRUE(fs::exists(outside.File("keep.txt")));
}

TEST(CodePage, ConvertsThroughIcu)
{
    EXPECT_EQ(DecodeCodePage("\x82\xa0", 932), u"\u3042");  // Shift-JIS hiragana a
    EXPECT_EQ(DecodeCodePage("\xe9", 1252), u"\u00e9");
    // A character with no place in code page 1252 comes out as ?, while é maps to its single byte.
    EXPECT_EQ(EncodeCodePage(u"\u00e9\u3042", 1252), "\xe9?");
    EXPECT_TRUE(IsCodePageAvailable(949));
    EXPECT_TRUE(IsCodePageAvailable(65001));
    // 949 and 65001 must be reported as available, and 12345 as not.
    EXPECT_FALSE(IsCodePageAvailable(12345));
}

}  // namespace
}  // namespace lumo
