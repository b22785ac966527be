#pragma once
// Path helpers on wide stored paths, where '\\' and '/' both separate and a
// ':' marks a drive. A null path throws CPLKArgumentException.

#include <string>

namespace lumo {

// True when the path begins with '/' or holds a ':' anywhere.
bool PLKIsAbsolutePath(const char16_t* path);
// The text before the last separator; a drive ("C:") keeps its separator
// ("C:\\"), and a bare drive is its own directory. No separator: empty.
std::u16string PLKDirectoryPart(const char16_t* path);
// An absolute relative path as it is; else base, '\\' (unless base ends in one)
// and the relative path.
std::u16string PLKCombinePath(const char16_t* base, const char16_t* relative);

}  // namespace lumo
