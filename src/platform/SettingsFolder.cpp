/*
 * Builds the per-user settings paths from SettingsRoot, "/plkc" and a subfolder normalised by
 * LocalSubfolder. SettingsPath creates each level along the way, while SettingsFilePath creates
 * nothing. CreateWorkFile and OpenWorkFile share CreateWorkFileExclusively and differ only in
 * whether they close the descriptor or unlink the name. The flag set by
 * LeaveSettingsFolderUntouched decides whether TemporaryFilesFolder may create folders, and
 * EmptyFolder clears a folder without following symlinks.
 */
#include "platform/SettingsFolder.h"

#include "platform/Exceptions.h"
#include "platform/FileIo.h"
#include "platform/HostPath.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {
namespace {

// This also succeeds when the path already exists as a folder. stat follows symlinks, so a symlink
// to a folder counts, but an existing plain file fails. New folders get mode 0700.
bool MakeFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) == 0)
        return true;
    struct stat st;
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Deletes the contents of the folder open as dirFd; never follows symlinks.
bool EmptyFolderAt(int dirFd)
{
    // This function owns dirFd. closedir closes it at the end, or close does when fdopendir fails,
    // so callers must not close it themselves.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    bool ok = true;
    while (ok) {
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        // AT_SYMLINK_NOFOLLOW reports a symlink as itself, so it takes the unlinkat branch below
        // and only the link is removed.
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            break;
        }
        if (S_ISDIR(st.st_mode)) {
            int child = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (child >= 0)
                ::fchmod(child, st.st_mode | S_IRWXU);  // a read-only folder must be emptied too
            // Recurses into the subfolder, which takes ownership of child, and removes the
            // subfolder only once it is empty. The first failure ends the loop with ok false.
            ok = child >= 0 && EmptyFolderAt(child) && ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0;
        } else {
            ok = ::unlinkat(dirFd, name.c_str(), 0) == 0;
        }
    }
    ::closedir(dir);
    return ok;
}

}  // namespace

std::string SettingsRoot()
{
    // An empty XDG_CONFIG_HOME counts as unset. If HOME is also unset or empty, the root is
    // "./.config", relative to the working folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config";
}

std::string SettingsFolderPath()
{
    return SettingsRoot() + "/plkc/MX-Lumo";
}

namespace {

std::atomic<bool> g_untouched{false};

// "<folder>/<prefix>_MX70_WORK_<n><suffix>" with the smallest free n, made
// exclusively (an existing name or a symlink is never reused or followed)
// and open for reading and writing.
OpenedWorkFile CreateWorkFileExclusively(const std::string& folder, const std::string& prefix,
                                         const std::string& suffix)
{
    // Tries the numbers 0 to 99999 in turn. For example, with prefix "a", suffix ".tmp" and
    // a_MX70_WORK_0.tmp already present, the result is a_MX70_WORK_1.tmp.
    for (int number = 0; number < 100000; ++number) {
        std::string path = folder + "/" + prefix + "_MX70_WORK_" + std::to_string(number) + suffix;
        CheckFileFault(FileOperation::Create, path);
        int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return {fd, path};
        if (errno != EEXIST)
            ThrowFileError(path, errno);
    }
    throw FileException(folder + ": no free work file name", EEXIST);
}

// A folder's path without the separators it may end in ("/" stays "/").
std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// "/MX70EV" of the stored "\\MX70EV", without trailing separators.
std::string LocalSubfolder(const std::string& subfolder)
{
    std::string sub = WithForwardSlashes(subfolder);
    while (!sub.empty() && sub.back() == '/')
        sub.pop_back();
    if (!sub.empty() && sub[0] != '/')
        sub.insert(sub.begin(), '/');
    return sub;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string SettingsFilePath(const std::string& fileName, const std::string& subfolder)
{
    return SettingsRoot() + "/plkc" + LocalSubfolder(subfolder) + "/" + fileName;
}

std::optional<std::string> SettingsPath(const std::string& fileName, const std::string& subfolder,
                                        bool createLastAsFolder)
{
    std::string path = SettingsRoot();
    if (!MakeFolder(path))
        return std::nullopt;
    path += "/plkc";
    if (!MakeFolder(path))
        return std::nullopt;
    if (std::string sub = LocalSubfolder(subfolder); !sub.empty()) {
        path += sub;
        if (!MakeFolder(path))
            return std::nullopt;
    }
    path += "/" + fileName;
    if (createLastAsFolder && !MakeFolder(path))
        return std::nullopt;
    return path;
}

std::string CreateWorkFile(const std::string& folder, const std::string& prefix, const std::string& suffix)
{
    OpenedWorkFile file = CreateWorkFileExclusively(folder, prefix, suffix);
    ::close(file.fd);
    return file.name;
}

OpenedWorkFile OpenWorkFile(const std::string& folder, const std::string& prefix, const std::string& suffix)
{
    OpenedWorkFile file = CreateWorkFileExclusively(folder, prefix, suffix);
    ::unlink(file.name.c_str());
    return file;
}

void LeaveSettingsFolderUntouched(bool untouched)
{
    g_untouched.store(untouched);
}

std::optional<std::string> TemporaryFilesFolder(const std::string& subfolder)
{
    if (g_untouched.load()) {
        // Nothing is created in this mode. The program's own folder is used only if it already
        // exists as a folder; otherwise TMPDIR is used (empty counts as unset), else /tmp.
        std::string own = SettingsFolderPath() + (subfolder.empty() ? "" : "/" + subfolder);
        if (IsFolder(own))
            return own;
        const char* temp = std::getenv("TMPDIR");
        return WithoutTrailingSlashes(temp != nullptr && *temp != '\0' ? temp : "/tmp");
    }
    // The subfolder is passed as the file name and made into a folder only when it is non-empty.
    // With an empty subfolder the path ends in "/", e.g. ".../plkc/MX-Lumo/", and the trimming
    // turns it into ".../plkc/MX-Lumo".
    std::optional<std::string> path = SettingsPath(subfolder, kLumoSubfolder, !subfolder.empty());
    if (!path)
        return std::nullopt;
    return WithoutTrailingSlashes(*path);
}

bool EmptyFolder(const std::string& folder)
{
    // O_NOFOLLOW makes a symlink standing in place of the folder fail to open, which gives false.
    // A missing folder counts as already empty.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT;
    return EmptyFolderAt(fd);
}

}  // namespace lumo
