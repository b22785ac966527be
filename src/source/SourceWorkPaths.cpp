/*
 * Builds the paths of scratch files below the per-user folder. Components splits a path on either
 * separator, and IsPlainComponent filters out the parts that cannot name a folder. LocalCopyPath
 * maps a stored path to folders below "LocalTemp", creating each level with MakeRealFolder. It
 * falls back to a name beside the file when there is no base prefix and "LocalTemp" cannot be
 * made.
 */
#include "source/SourceWorkPaths.h"

#include "platform/HostPath.h"
#include "platform/SettingsFolder.h"

#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace lumo {

namespace {

constexpr const char* kLocalTemp = "LocalTemp";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Empty parts are kept: "/a//b/" gives "", "a", "", "b", "". There is always at least one part, so
// back() and pop_back() on the result are valid.
std::vector<std::string> Components(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (IsSeparator(c)) {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    parts.push_back(part);
    return parts;
}

bool IsPlainComponent(const std::string& part)
{
    return !part.empty() && part != "." && part != "..";
}

// A real folder: created when missing, refused when a symlink or a file.
bool MakeRealFolder(const std::string& path)
{
    // The folder is created for the owner only. An existing path is accepted only when lstat,
    // which does not follow symlinks, reports a directory, so a symlink to a folder is refused.
    if (::mkdir(path.c_str(), 0700) == 0)
        return true;
    struct stat st {};
    return errno == EEXIST && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        // Any two separators match each other, and other characters are compared with case
        // lowered, so "C:/Proj/" matches the start of "c:\proj\a.c".
        if (IsSeparator(a) && IsSeparator(b))
            continue;
        if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b)))
            return false;
    }
    return true;
}

// The fallback beside the file: "<folder>PLKC__<name>__MX<ext>".
std::string BesideFile(const std::string& storedFilePath, const std::string& fileName)
{
    size_t slash = storedFilePath.find_last_of("\\/");
    // The folder keeps its trailing separator; a bare file name gives an empty folder.
    std::string folder = slash == std::string::npos ? std::string() : storedFilePath.substr(0, slash + 1);
    // The last dot of the name splits it: "a.b.c" gives the stem "a.b" and the extension ".c". A
    // name without a dot gets no extension.
    size_t dot = fileName.rfind('.');
    std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
    return LocalPath(folder + "PLKC__" + stem + "__MX" + extension);
}

}  // namespace

std::optional<std::string> PerUserFolder(const std::string& subfolder)
{
    std::optional<std::string> path = SettingsPath(subfolder, kLumoSubfolder, !subfolder.empty());
    // The trailing '/' is stripped only from the per-user folder itself, not from a subfolder's
    // path.
    if (path && subfolder.empty() && !path->empty() && path->back() == '/')
        path->pop_back();
    return path;
}

std::optional<std::string> CreateSourceWorkFile(const std::string& suffix)
{
    std::optional<std::string> folder = PerUserFolder();
    if (!folder)
        return std::nullopt;
    // An empty suffix is replaced with "_.tmp".
    return CreateWorkFile(*folder, "", suffix.empty() ? "_.tmp" : suffix);
}

std::string LocalCopyPath(const std::string& storedFilePath, const std::string& basePrefix)
{
    std::vector<std::string> parts = Components(storedFilePath);
    const std::string fileName = parts.back();
    // A path that ends in a separator, "." or ".." has no file name, and the answer is empty.
    if (!IsPlainComponent(fileName))
        return {};
    std::optional<std::string> localTemp = PerUserFolder(kLocalTemp);
    if (basePrefix.empty()) {
        if (!localTemp)
            return BesideFile(storedFilePath, fileName);
        return *localTemp + "/" + fileName;
    }
    // With a prefix there is no fallback beside the file.
    if (!localTemp)
        return {};

    std::string below;
    if (StartsWithNoCase(storedFilePath, basePrefix)) {
        // For the prefix "C:\proj\" and the path "C:\Proj\src\a.c", the rest is "src\a.c", which
        // leads to LocalTemp/src/a.c.
        below = storedFilePath.substr(basePrefix.size());
    } else {
        // Each ':' becomes a separator, so "C:\src\a.c" splits into "C", "", "src", "a.c". The
        // empty part is skipped, which leads to LocalTemp/C/src/a.c.
        below = storedFilePath;
        for (char& c : below)
            if (c == ':')
                c = '\\';
    }
    std::vector<std::string> folders = Components(below);
    // The last component is the file name and is not made as a folder.
    folders.pop_back();  // the file name
    std::string path = *localTemp;
    for (const std::string& part : folders) {
        if (!IsPlainComponent(part))
            continue;
        path += "/" + part;
        // Any level that cannot be made, or that exists as a symlink or a file, ends the mapping
        // with an empty path.
        if (!MakeRealFolder(path))
            return {};
    }
    return path + "/" + fileName;
}

}  // namespace lumo
