/*
 * Maps stored Windows-style paths to local ones. HostPathMap maps drive letters to local folders,
 * filled from drives.conf and then from the MXLUMO_DRIVE_* variables; HostPaths builds it once per
 * process. ToLocal turns backslashes into slashes, rejects NULs and network shares, and swaps a
 * mapped drive for its folder. It then repairs case, component by component, against what exists
 * on disk.
 */
#include "platform/HostPath.h"

#include "platform/SettingsFolder.h"

#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <strings.h>
#include <sys/stat.h>

namespace lumo {
namespace {

// lstat, so a dangling symbolic link still counts as existing.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of the folder whose name equals the component without regard to case.
std::string FindIgnoringCase(const std::string& folder, const std::string& component)
{
    // Returns the first case-insensitive match in readdir order; empty when the folder cannot be
    // opened or nothing matches.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, component.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Resolves each component that does not exist exactly by a case-insensitive match.
std::string ResolveCase(const std::string& path)
{
    // A path that exists as given is returned untouched, which skips the folder scans.
    if (path.empty() || Exists(path))
        return path;
    std::string result = path[0] == '/' ? "/" : "";
    size_t pos = path[0] == '/' ? 1 : 0;
    // After the last component pos becomes size + 1, which ends the loop; "/A/b" yields the
    // components A and b.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string component = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (component.empty())
            continue;
        std::string candidate = result + component;
        // A component with no match keeps its stored spelling, and later components still build on
        // it.
        if (!Exists(candidate)) {
            std::string match = FindIgnoringCase(result.empty() ? "." : result, component);
            if (!match.empty())
                candidate = result + match;
        }
        result = candidate;
        // A slash is added only when more text follows, so a trailing slash in the input is kept:
        // "/a/" stays "/a/".
        if (pos <= path.size())
            result += '/';
    }
    return result;
}

}  // namespace

std::string WithForwardSlashes(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

void HostPathMap::SetDrive(char letter, const std::string& folder)
{
    std::string local = folder;
    // Trailing slashes are trimmed but a lone "/" stays; the letter is stored upper-case.
    while (local.size() > 1 && local.back() == '/')
        local.pop_back();
    m_drives[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = local;
}

HostPathMap HostPathMap::FromEnvironment()
{
    HostPathMap map;
    std::string conf = SettingsFolderPath() + "/drives.conf";
    std::ifstream in(conf);
    std::string line;
    while (std::getline(in, line)) {
        // Only lines of the form letter, colon, folder count. The folder is what follows the
        // spaces and tabs, with trailing CR and spaces trimmed.
        if (line.size() >= 3 && std::isalpha(static_cast<unsigned char>(line[0])) && line[1] == ':') {
            size_t start = line.find_first_not_of(" \t", 2);
            if (start != std::string::npos) {
                std::string folder = line.substr(start);
                while (!folder.empty() && (folder.back() == '\r' || folder.back() == ' '))
                    folder.pop_back();
                map.SetDrive(line[0], folder);
            }
        }
    }
    // Variables are read after the file, so they override a line for the same letter.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string name = std::string("MXLUMO_DRIVE_") + letter;
        if (const char* value = std::getenv(name.c_str()))
            map.SetDrive(letter, value);
    }
    return map;
}

std::string HostPathMap::ToLocal(const std::string& stored) const
{
    if (stored.find('\0') != std::string::npos)
        return {};  // names no file: the system would take the text before the NUL
    std::string path = WithForwardSlashes(stored);
    if (path.rfind("//", 0) == 0)
        return {};  // a network share
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        auto it = m_drives.find(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
        if (it == m_drives.end())
            return {};
        std::string rest = path.substr(2);
        // With C mapped to /mnt/c, "C:\prj\a.c" becomes "/mnt/c/prj/a.c", and "C:x" becomes
        // "/mnt/c/x".
        if (!rest.empty() && rest[0] != '/')
            rest = "/" + rest;
        path = it->second + rest;
    }
    return ResolveCase(path);
}

const HostPathMap& HostPaths()
{
    static const HostPathMap map = HostPathMap::FromEnvironment();
    return map;
}

std::string LocalPath(const std::string& stored)
{
    return HostPaths().ToLocal(stored);
}

bool HostPathExists(const std::string& stored)
{
    std::string local = LocalPath(stored);
    struct stat st;
    return !local.empty() && ::stat(local.c_str(), &st) == 0;
}

}  // namespace lumo
