#include "platform/SettingsFolder.h"

#include "platform/Exceptions.h"
#include "platform/HostPath.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {
namespace {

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
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            break;
        }
        if (S_ISDIR(st.st_mode)) {
            int child = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (child >= 0)
                ::fchmod(child, st.st_mode | S_IRWXU);  // a read-only folder must be emptied too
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
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config";
}

std::string SettingsFolderPath()
{
    return SettingsRoot() + "/plkc/MX-Lumo";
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
    std::string sub = WithForwardSlashes(subfolder);
    while (!sub.empty() && sub.back() == '/')
        sub.pop_back();
    if (!sub.empty()) {
        path += sub[0] == '/' ? sub : "/" + sub;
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
    for (int number = 0; number < 100000; ++number) {
        std::string path = folder + "/" + prefix + "_MX70_WORK_" + std::to_string(number) + suffix;
        int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            ThrowFileError(path, errno);
    }
    throw FileException(folder + ": no free work file name", EEXIST);
}

bool EmptyFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT;
    return EmptyFolderAt(fd);
}

}  // namespace lumo
