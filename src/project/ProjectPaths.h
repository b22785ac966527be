#pragma once
// Path rules of the stored files. Stored paths are Windows paths and stay as
// stored; these rules treat '\' and '/' alike and join with '\' (a local
// base that uses only '/' keeps '/'). Only when a file is opened does
// lumo::LocalPath map a stored path to a local one.

#include <string>
#include <vector>

namespace lumo {

// Components of a path split at '\' and '/'.
std::vector<std::string> SplitPath(const std::string& path);

// A stored path made absolute against a base: unchanged when it contains ':'
// or the base is empty; else "." components are dropped, each leading ".."
// removes the last component of the base, and the rest is appended.
std::string MakeAbsolutePath(const std::string& stored, const std::string& base);

// The drive and folder of a file path, without a trailing separator unless
// the folder is one character long.
std::string FolderOfPath(const std::string& path);

// The last component of a path ("C:\a\envA" -> "envA").
std::string LastPathComponent(const std::string& path);
// The last component without its extension.
std::string FileTitle(const std::string& path);

// folder + "\" + name (name alone when the folder is empty).
std::string JoinStoredPath(const std::string& folder, const std::string& name);

// folder + "\" + relative, with each ".." removed together with the component before it.
std::string JoinCollapsingParents(const std::string& folder, const std::string& relative);

// The environment's copy of a source text: folder\src\abs\ + the path with
// its first ':' removed for paths with a drive, else folder\src\rel\ + path.
std::string EnvironmentSourceCopyPath(const std::string& envFolder, const std::string& storedPath);

// True when the stored path maps to an existing folder.
bool HostPathIsFolder(const std::string& stored);

// Compares two paths without regard to case (ASCII).
bool SamePathIgnoringCase(const std::string& a, const std::string& b);

}  // namespace lumo
