#pragma once
// Path algorithms on stored (Windows) paths: '\' and '/' count alike, the
// results use '\' as the host writes them.

#include <string>

namespace lumo {

struct StoredPathParts {
    std::string drive;      // "C:" or empty
    std::string directory;  // with its trailing separator, or empty
    std::string name;       // file name without extension
    std::string extension;  // from the last '.', or empty
};

StoredPathParts SplitStoredPath(const std::string& path);

// Resolves a report path stored relative to a base folder: "." components
// are dropped, each leading ".." removes one trailing component of the base
// (never its first one). A path with a ':' is returned unchanged.
std::string ResolveRelativeStoredPath(const std::string& baseFolder, const std::string& relative);

// Equal without regard to case and separator kind.
bool SameStoredFolder(const std::string& a, const std::string& b);

}  // namespace lumo
