/*
 * Splits, joins and resolves stored Windows-style paths as plain strings, treating '\' and '/'
 * alike. SplitPath is the shared tokenizer: MakeAbsolutePath and JoinCollapsingParents split a
 * path, edit the component list and rejoin it with Join, using the separator that SeparatorFor
 * picks from the base or folder. Only HostPathIsFolder touches the disk, through LocalPath and
 * stat.
 */
#include "project/ProjectPaths.h"

#include "platform/HostPath.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

namespace lumo {

namespace {
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Stored paths join with '\'; a local base (only '/') keeps its own separator.
char SeparatorFor(const std::string& base)
{
    // '/' is chosen only when the base has a '/' and no '\': "/home/u" gives '/', "C:\a/b" and an
    // empty base give '\'.
    return base.find('/') != std::string::npos && base.find('\\') == std::string::npos ? '/' : '\\';
}

std::string Join(const std::vector<std::string>& parts, char separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}
}  // namespace

// Empty components are kept and the result is never empty: "\a\\b\" gives {"", "a", "", "b", ""},
// and "" gives {""}.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (IsSeparator(c)) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

std::string MakeAbsolutePath(const std::string& stored, const std::string& base)
{
    // Any ':' counts as absolute, not only a drive letter.
    if (stored.find(':') != std::string::npos || base.empty())
        return stored;
    std::vector<std::string> result = SplitPath(base);
    // A trailing separator leaves an empty last component; size() > 1 keeps a lone root component.
    if (result.size() > 1 && result.back().empty())
        result.pop_back();  // a base with a trailing separator
    // Only ".." before the first real component climbs; "." and empty parts are skipped without
    // ending that run. Base "C:\a\b\c" with "..\..\x\..\y" gives "C:\a\x\..\y".
    bool leading = true;
    for (const std::string& part : SplitPath(stored)) {
        if (part == "." || part.empty())
            continue;
        if (leading && part == "..") {
            // The first component (drive or empty root) is never popped, so extra ".." stop at it.
            if (result.size() > 1)
                result.pop_back();
            continue;
        }
        leading = false;
        result.push_back(part);
    }
    return Join(result, SeparatorFor(base));
}

std::string FolderOfPath(const std::string& path)
{
    // "C:\a\b.txt" gives "C:\a", "\x" keeps "\", and "C:\x" gives "C:".
    size_t last = path.find_last_of("\\/");
    if (last == std::string::npos) {
        // "C:file" keeps its drive.
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
    }
    std::string folder = path.substr(0, last + 1);
    if (folder.size() > 1)
        folder.pop_back();
    return folder;
}

std::string LastPathComponent(const std::string& path)
{
    // Trailing separators are trimmed first, so "C:\a\envA\" gives "envA".
    std::string trimmed = path;
    while (trimmed.size() > 1 && IsSeparator(trimmed.back()))
        trimmed.pop_back();
    size_t last = trimmed.find_last_of("\\/");
    return last == std::string::npos ? trimmed : trimmed.substr(last + 1);
}

std::string FileTitle(const std::string& path)
{
    std::string name = LastPathComponent(path);
    // The dot is searched in the last component only, so "d.x\a.b.c" gives "a.b".
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string JoinStoredPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (IsSeparator(folder.back()))
        return folder + name;
    return folder + SeparatorFor(folder) + name;
}

std::string JoinCollapsingParents(const std::string& folder, const std::string& relative)
{
    std::vector<std::string> result;
    for (const std::string& part : SplitPath(JoinStoredPath(folder, relative))) {
        // A ".." removes the component before it unless there is none, it is empty (a root or
        // doubled separator) or it is itself "..": "C:\a\b" with "..\c" gives "C:\a\c".
        if (part == ".." && !result.empty() && !result.back().empty() && result.back() != "..")
            result.pop_back();
        else
            result.push_back(part);
    }
    return Join(result, SeparatorFor(folder));
}

std::string EnvironmentSourceCopyPath(const std::string& envFolder, const std::string& storedPath)
{
    // "C:\s\a.c" maps to envFolder\src\abs\C\s\a.c; "x\a.c" maps to envFolder\src\rel\x\a.c.
    size_t colon = storedPath.find(':');
    if (colon == std::string::npos)
        return JoinStoredPath(envFolder, "src\\rel\\" + storedPath);
    std::string withoutColon = storedPath.substr(0, colon) + storedPath.substr(colon + 1);
    return JoinStoredPath(envFolder, "src\\abs\\" + withoutColon);
}

bool HostPathIsFolder(const std::string& stored)
{
    std::string local = LocalPath(stored);
    struct stat st;
    // An unmapped path or a failed stat counts as no folder.
    return !local.empty() && ::stat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SamePathIgnoringCase(const std::string& a, const std::string& b)
{
    // The size check comes first because std::equal reads b for the length of a; the unsigned char
    // casts keep tolower defined for bytes above 127.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace lumo
