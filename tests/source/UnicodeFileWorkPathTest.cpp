// Work files and local copy paths of the source readers, in a settings
// folder of their own.

#include "source/SourceWorkPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {
namespace {

// Points the settings root at a temporary folder for one test.
class UnicodeFileWorkPath : public ::testing::Test {
protected:
    // Copies any earlier XDG_CONFIG_HOME into m_old so TearDown can put it back, then points the
    // variable at m_root; m_folder is the folder under that root where the tests expect work files
    // and LocalTemp to appear.
    void SetUp() override
    {
        // The value is copied before setenv runs, because setenv may replace the string that
        // getenv pointed to.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_old = old;
        ::setenv("XDG_CONFIG_HOME", m_root.Path().c_str(), 1);
        m_folder = m_root.Path() + "/plkc/MX-Lumo";
    }
    // Restoring, or unsetting when there was no earlier value, keeps later tests in the same
    // process from seeing this test's temporary root.
    void TearDown() override
    {
        if (m_old)
            ::setenv("XDG_CONFIG_HOME", m_old->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    test::TempDir m_root;
    std::string m_folder;
    // Empty when the variable was unset, so TearDown unsets it rather than setting it to an empty
    // string.
    std::optional<std::string> m_old;
};

// Each suffix is numbered from the lowest free name: ".idx" takes 0 and then 1.
TEST_F(UnicodeFileWorkPath, SameSuffixGetsTheNextFreeNumber)
{
    EXPECT_EQ(CreateSourceWorkFile(".idx"), m_folder + "/_MX70_WORK_0.idx");
    EXPECT_EQ(CreateSourceWorkFile(".idx"), m_folder + "/_MX70_WORK_1.idx");
    // An empty suffix is numbered on its own and takes the "_N_.tmp" form, so it starts again at
    // 0.
    EXPECT_EQ(CreateSourceWorkFile(""), m_folder + "/_MX70_WORK_0_.tmp");
    // A symlink planted at the next name is neither reused nor followed.
    ASSERT_EQ(::symlink("/etc/passwd", (m_folder + "/_MX70_WORK_2.idx").c_str()), 0);
    // Names 0 and 1 are taken and 2 is now a symlink, so the next ".idx" name is 3.
    EXPECT_EQ(CreateSourceWorkFile(".idx"), m_folder + "/_MX70_WORK_3.idx");
}

TEST_F(UnicodeFileWorkPath, NoFolderNoPath)
{
    // A plain file where the "plkc" folder should be stops the folder from being made, so no work
    // file path is returned.
    test::WriteFileBytes(m_root.Path() + "/plkc", "a file where the folder belongs");
    EXPECT_EQ(CreateSourceWorkFile(".idx"), std::nullopt);
}

// An empty prefix keeps only the file name; a prefix that matches regardless of case keeps the
// rest of the path; another drive becomes a first component "D"; "." and ".." are dropped; a path
// with nothing left gives "".
TEST_F(UnicodeFileWorkPath, LocalCopyPaths)
{
    const std::string localTemp = m_folder + "/LocalTemp";
    struct Case {
        const char* file;
        const char* prefix;
        std::string expected;
    };
    const Case cases[] = {
        {"C:\\prj\\src\\a.c", "", localTemp + "/a.c"},
        {"C:\\prj\\src\\a.c", "c:\\PRJ\\", localTemp + "/src/a.c"},
        {"D:\\other\\b.h", "C:\\prj\\", localTemp + "/D/other/b.h"},
        // Components that would climb out of LocalTemp are dropped.
        {"C:\\prj\\..\\..\\x\\.\\c.c", "C:\\prj\\", localTemp + "/x/c.c"},
        {"C:\\prj\\..", "C:\\prj\\", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(LocalCopyPath(c.file, c.prefix), c.expected);
    }
    // lstat, unlike stat, does not follow a symlink, so this checks that LocalCopyPath made the
    // intermediate folders as real folders on disk.
    struct stat st {};
    EXPECT_EQ(::lstat((localTemp + "/D/other").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(UnicodeFileWorkPath, LocalCopyBesideTheFileWhenLocalTempCannotBeMade)
{
    ASSERT_TRUE(PerUserFolder().has_value());
    // A file in LocalTemp's place means the folder cannot be made, so the copy goes beside the
    // source file with "PLKC__" and "__MX" around the stem.
    test::WriteFileBytes(m_folder + "/LocalTemp", "a file where the folder belongs");
    EXPECT_EQ(LocalCopyPath("/work/src/a.c"), "/work/src/PLKC__a__MX.c");
    // When a prefix is given there is no beside-the-file fallback, so the result is empty.
    EXPECT_EQ(LocalCopyPath("/work/src/a.c", "/work/"), "");
}

TEST_F(UnicodeFileWorkPath, SymlinkedFolderIsNotFollowed)
{
    test::TempDir elsewhere;
    const std::string localTemp = *PerUserFolder("LocalTemp");
    // A symlink at LocalTemp/src pointing elsewhere makes the copy path empty instead of leading
    // out through the link.
    ASSERT_EQ(::symlink(elsewhere.Path().c_str(), (localTemp + "/src").c_str()), 0);
    EXPECT_EQ(LocalCopyPath("C:\\prj\\src\\a.c", "C:\\prj\\"), "");
}

}  // namespace
}  // namespace lumo
