/*
 * Splits and resolves stored Windows paths as strings, taking '\' and '/' alike. Unlike SplitPath
 * in ProjectPaths, the private SplitComponents drops empty components, so
 * ResolveRelativeStoredPath restores the leading separators of a share or root itself.
 */
#include "project/StoredPath.h"

#include <cctype>
#include <vector>

namespace lumo {
namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (IsSeparator(c)) {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

}  // namespace

StoredPathParts SplitStoredPath(const std::string& path)
{
    StoredPathParts parts;
    std::string rest = path;
    // "C:\a\b.tar.gz" gives drive "C:", directory "\a\" (with its trailing separator), name
    // "b.tar" and extension ".gz".
    if (rest.size() >= 2 && rest[1] == ':') {
        parts.drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    size_t slash = rest.find_last_of("\\/");
    if (slash != std::string::npos) {
        parts.directory = rest.substr(0, slash + 1);
        rest.erase(0, slash + 1);
    }
    size_t dot = rest.rfind('.');
    if (dot != std::string::npos) {
        parts.extension = rest.substr(dot);
        rest.erase(dot);
    }
    parts.name = rest;
    return parts;
}

std::string ResolveRelativeStoredPath(const std::string& baseFolder, const std::string& relative)
{
    if (relative.find(':') != std::string::npos)
        return relative;
    // A share ("\\server\share") or root ("\dir") keeps its leading separators.
    size_t lead = 0;
    while (lead < baseFolder.size() && IsSeparator(baseFolder[lead]))
        ++lead;
    std::string prefix(lead, '\\');
    std::vector<std::string> base = SplitComponents(baseFolder);
    std::vector<std::string> parts;
    size_t up = 0;
    bool leading = true;
    for (const std::string& part : SplitComponents(relative)) {
        if (part == ".")
            continue;
        if (leading && part == "..") {
            ++up;
            continue;
        }
        leading = false;
        parts.push_back(part);
    }
    // ".." past the base keeps its first component: base "C:\a\b" with "..\..\..\x" gives "C:\x",
    // and "\\server\share\d" with "..\f" gives "\\server\share\f".
    size_t keep = base.size() > up ? base.size() - up : (base.empty() ? 0 : 1);
    std::string result = prefix;
    for (size_t i = 0; i < keep; ++i)
        result += (i == 0 ? "" : "\\") + base[i];
    for (const std::string& part : parts)
        result += (result.empty() || result.back() == '\\' ? "" : "\\") + part;
    return result;
}

bool SameStoredFolder(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Any two separators match each other; other characters compare ignoring ASCII case, so "C:/A"
    // matches "c:\a".
    for (size_t i = 0; i < a.size(); ++i) {
        if (IsSeparator(a[i]) && IsSeparator(b[i]))
            continue;
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace lumo
