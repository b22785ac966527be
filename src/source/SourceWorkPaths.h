#pragma once
// Where the source readers keep their scratch files: work files named
// "_MX70_WORK_<n><suffix>" in the program's per-user folder, and local copies
// of source files below its "LocalTemp" folder.

#include <optional>
#include <string>

namespace lumo {

// The program's per-user folder, or a subfolder of it, each level created
// when missing; nullopt when a folder cannot be made.
std::optional<std::string> PerUserFolder(const std::string& subfolder = {});

// Creates a new, empty work file "<per-user folder>/_MX70_WORK_<n><suffix>"
// ("_.tmp" stands for an empty suffix) with the smallest free n, exclusively
// and never through a symlink. nullopt when the folder cannot be made; throws
// FileException when no file can be created in it.
std::optional<std::string> CreateSourceWorkFile(const std::string& suffix);

// The local path a copy of a stored source path is kept at. With a base
// prefix, the path below the prefix (or, when it lies elsewhere, the whole
// path with ':' as a separator) becomes folders below "LocalTemp"; empty when
// they cannot be made. Without a prefix the copy lies directly in
// "LocalTemp", or, when that cannot be made, beside the file itself as
// "PLKC__<name>__MX<ext>". Components "." and ".." are dropped: a stored path
// never leads out of "LocalTemp".
std::string LocalCopyPath(const std::string& storedFilePath, const std::string& basePrefix = {});

}  // namespace lumo
