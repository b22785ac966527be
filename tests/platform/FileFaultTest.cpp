// The file layer under faults: files replaced in place keep the old file
// whole and leave no temporary file when a write fails, archives stop with a
// clear error when a read fails or the file shrinks under them, and work
// files leave nothing behind.

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "platform/FileIo.h"
#include "platform/SettingsFolder.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted so the comparisons do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

// Fails every operation of one kind with the error.
FileFault Failing(FileOperation failed, int error)
{
    // A fault returns an errno value for an operation, or 0 to let it proceed; this one fails only
    // the chosen kind.
    return [failed, error](FileOperation operation, const std::string&) { return operation == failed ? error : 0; };
}

struct WriteFault {
    const char* name;
    FileOperation operation;
    int error;
};

void PrintTo(const WriteFault& c, std::ostream* os) { *os << c.name; }

class ReplaceFileFault : public ::testing::TestWithParam<WriteFault> {};

TEST_P(ReplaceFileFault, LeavesTheOldFileWholeAndNoTemporaryFile)
{
    test::TempDir dir;
    const std::string path = dir.File("settings.prf");
    test::WriteFileBytes(path, "old contents");
    {
        // The fault ends at the closing brace, so the checks after it read the file without it.
        ScopedFileFault fault(Failing(GetParam().operation, GetParam().error));
        try {
            ReplaceFile(path, std::vector<uint8_t>(100000, 'n'));
            ADD_FAILURE() << "the write went through";
        } catch (const FileException& e) {
            // The exception carries the OS code, and its text names both the path and strerror of
            // that code.
            EXPECT_EQ(e.osError(), GetParam().error);
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::strerror(GetParam().error)), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(test::ReadFileBytes(path), "old contents");
    // Only the original name remains, so no temporary file is left.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"settings.prf"});
}

// Disk full and I/O error hit the write, while NoPermission hits file creation.
INSTANTIATE_TEST_SUITE_P(Faults, ReplaceFileFault,
                         ::testing::Values(WriteFault{"DiskFull", FileOperation::Write, ENOSPC},
                                           WriteFault{"WriteError", FileOperation::Write, EIO},
                                           WriteFault{"NoPermission", FileOperation::Create, EACCES}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceFile, ReplacesAsOneStepKeepsPermissionsAndReplacesALink)
{
    test::TempDir dir;
    const std::string path = dir.File("filter.lumo.settings");
    test::WriteFileBytes(path, "old");
    // The 0664 mode set here must survive the replace.
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    ReplaceFile(path, std::vector<uint8_t>{'n', 'e', 'w'});
    EXPECT_EQ(test::ReadFileBytes(path), "new");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"filter.lumo.settings"});

    test::TempDir outside;
    test::WriteFileBytes(outside.File("victim"), "keep");
    fs::remove(path);
    // The path becomes a link to a file elsewhere. Replacing must leave the target unchanged and
    // put a regular file at the path.
    ASSERT_EQ(::symlink(outside.File("victim").c_str(), path.c_str()), 0);
    ReplaceFile(path, std::vector<uint8_t>{'x'});
    EXPECT_EQ(test::ReadFileBytes(outside.File("victim")), "keep");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(test::ReadFileBytes(path), "x");
}

TEST(ArchiveFaults, AReadErrorIsAnArchiveErrorNamingTheFile)
{
    test::TempDir dir;
    const std::string path = dir.File("a.prf");
    test::WriteFileBytes(path, std::string(10000, 'a'));
    ArchiveReader ar(path);
    // The reader is opened before the fault is set, so only the read fails. The text is path, ":
    // read error: " and strerror.
    ScopedFileFault fault(Failing(FileOperation::Read, EIO));
    try {
        ar.ReadInt32();
        ADD_FAILURE() << "the read went through";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(std::string(e.what()), path + ": read error: " + std::strerror(EIO));
    }
}

// The file is cut short after its first block was read: the reader ends
// with an end-of-file error at the place the data ran out.
TEST(ArchiveFaults, AFileThatShrinksWhileItIsReadEndsCleanly)
{
    test::TempDir dir;
    const std::string path = dir.File("shrinking.prf");
    test::WriteFileBytes(path, std::string(20000, 'a'));
    ArchiveReader ar(path);
    int reads = 0;
    // The hook counts reads and truncates the file to 5000 bytes on the second, then returns 0 so
    // that read proceeds. read stays 4096 only if the second 4096-byte block, ending at 8192,
    // throws.
    ScopedFileFault fault([&](FileOperation operation, const std::string&) {
        if (operation == FileOperation::Read && ++reads == 2) {
            EXPECT_EQ(::truncate(path.c_str(), 5000), 0);
        }
        return 0;
    });
    std::vector<uint8_t> block(4096);
    uint64_t read = 0;
    try {
        for (; read < 20000; read += block.size())
            ar.ReadBytes(block.data(), block.size());
        ADD_FAILURE() << "read beyond the end of the file";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.cause(), ArchiveException::Cause::EndOfFile);
    }
    EXPECT_EQ(read, 4096u) << "the first block came before the file was cut";
}

TEST(ArchiveFaults, AFailedWriteOfAnArchiveFileIsReported)
{
    test::TempDir dir;
    ArchiveWriter ar(dir.File("out.prf"));
    ar.WriteInt32(1);
    // The fault starts after WriteInt32, so it is Close that must report it.
    ScopedFileFault fault(Failing(FileOperation::Write, ENOSPC));
    EXPECT_THROW(ar.Close(), ArchiveException);
}

TEST(WorkFiles, AWorkFileHasNoNameWhileItIsUsed)
{
    test::TempDir dir;
    // Both opens get the same name and the folder stays empty, since the name is gone once the
    // file is open. The name is the folder, "_MX70_WORK_0" and the suffix.
    OpenedWorkFile first = OpenWorkFile(dir.Path(), "", "LUMO0.tmp");
    OpenedWorkFile second = OpenWorkFile(dir.Path(), "", "LUMO0.tmp");
    EXPECT_EQ(first.name, dir.File("_MX70_WORK_0LUMO0.tmp"));
    EXPECT_EQ(second.name, first.name) << "the name is free again at once";
    EXPECT_TRUE(Names(dir.Path()).empty());
    WriteFullyAt(first.fd, first.name, 0, "work", 4);
    char back[4];
    EXPECT_EQ(ReadFullyAt(first.fd, first.name, 0, back, 4), 4u);
    EXPECT_EQ(std::string(back, 4), "work");
    ::close(first.fd);
    ::close(second.fd);
    EXPECT_TRUE(Names(dir.Path()).empty());
}

TEST(WorkFiles, ACreationFailureNamesTheFile)
{
    test::TempDir dir;
    ScopedFileFault fault(Failing(FileOperation::Create, EACCES));
    try {
        OpenWorkFile(dir.Path(), "", "LUMO1.tmp");
        ADD_FAILURE() << "created";
    } catch (const FileException& e) {
        // The text is the name followed by strerror, and the failed creation leaves the folder
        // empty.
        EXPECT_EQ(std::string(e.what()), dir.File("_MX70_WORK_0LUMO1.tmp") + ": " + std::strerror(EACCES));
    }
    EXPECT_TRUE(Names(dir.Path()).empty());
}

// The command-line tool leaves the settings folder as it finds it: its
// temporary files go to the system's folder while the settings folder has
// none of its own, and reading a settings file creates no folder.
TEST(SettingsFolder, UntouchedSettingsFolderGetsNoTemporaryFolder)
{
    test::TempDir config;
    test::TempDir temp;
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    ::setenv("TMPDIR", temp.Path().c_str(), 1);
    LeaveSettingsFolderUntouched(true);
    // While untouched, with no LocalTemp folder, both calls fall back to TMPDIR.
    EXPECT_EQ(TemporaryFilesFolder("LocalTemp"), temp.Path());
    EXPECT_EQ(TemporaryFilesFolder(""), temp.Path());
    // The backslash sub-folder becomes a path under config/plkc, and the Names check shows nothing
    // was created.
    EXPECT_EQ(SettingsFilePath("MX70Settings.prf", "\\MX70EV"), config.Path() + "/plkc/MX70EV/MX70Settings.prf");
    EXPECT_TRUE(Names(config.Path()).empty());
    fs::create_directories(config.Path() + "/plkc/MX-Lumo/LocalTemp");
    // Once plkc/MX-Lumo/LocalTemp exists, it is used even while untouched.
    EXPECT_EQ(TemporaryFilesFolder("LocalTemp"), config.Path() + "/plkc/MX-Lumo/LocalTemp");
    LeaveSettingsFolderUntouched(false);
    ::unsetenv("TMPDIR");
    // Not untouched and without TMPDIR, an empty name gives the plkc/MX-Lumo folder itself.
    EXPECT_EQ(TemporaryFilesFolder(""), config.Path() + "/plkc/MX-Lumo");
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace lumo
