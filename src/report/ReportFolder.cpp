/*
 * Builds the names and paths of a report folder's files and lists its data files. Data files are
 * named "AS" plus eight characters plus ".DAT", and side files take the folder's last path
 * component as their name. Both slash kinds count as separators, and new parts are joined with
 * '/'.
 */
#include "report/ReportFolder.h"

#include "report/DataFileHeaderLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

namespace lumo {
namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "AS" + 8 characters + ".DAT", without regard to case.
bool IsDataFileName(const std::string& name)
{
    if (name.size() != 14)
        return false;
    std::string upper = Upper(name);
    return upper.compare(0, 2, "AS") == 0 && upper.compare(10, 4, ".DAT") == 0;
}

std::string JoinLocal(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return IsSeparator(folder.back()) ? folder + name : folder + "/" + name;
}

}  // namespace

std::string DataFileName(uint32_t number)
{
    char name[32];
    // Example: 42 gives "AS00000042.DAT".
    std::snprintf(name, sizeof name, "AS%08u.DAT", number);
    return name;
}

std::string ReportFolderName(const std::string& folder)
{
    // Trailing separators are skipped, so "/r/run1/" gives "run1"; an empty folder or one made
    // only of separators gives "".
    size_t end = folder.size();
    while (end > 0 && IsSeparator(folder[end - 1]))
        --end;
    size_t start = end;
    while (start > 0 && !IsSeparator(folder[start - 1]))
        --start;
    return folder.substr(start, end - start);
}

std::string TimeIndexFilePath(const std::string& localFolder)
{
    // Example: "/r/run1" gives "/r/run1/run1.ttd".
    return JoinLocal(localFolder, ReportFolderName(localFolder) + ".ttd");
}

std::string SideFilePath(const std::string& localFolder, const std::string& extension)
{
    std::string name = ReportFolderName(localFolder);
    // Only the text after the last dot is removed, and not when the dot starts the name: "run.v2"
    // with ".log" gives "run.log".
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return JoinLocal(localFolder, name + extension);
}

std::vector<std::string> ListDataFiles(const std::string& localFolder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(localFolder.c_str());
    // An unreadable folder gives an empty list.
    if (!dir)
        return {};
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (!IsDataFileName(name))
            continue;
        struct stat st;
        std::string path = JoinLocal(localFolder, name);
        // Only regular files at least as long as a data file header are kept; stat follows
        // symbolic links.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<uint64_t>(st.st_size) >= kDataFileHeaderSize)
            names.push_back(name);
    }
    ::closedir(dir);
    // Sorting on upper case makes the order independent of case; the eight characters after "AS"
    // are compared in order, so zero-padded numbers sort numerically.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names)
        paths.push_back(JoinLocal(localFolder, name));
    return paths;
}

}  // namespace lumo
