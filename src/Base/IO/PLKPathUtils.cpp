/*
 * Path parsing and joining for stored wide paths; each public function first rejects a null path
 * through Checked, then works on a string view.
 */
#include "Base/IO/PLKPathUtils.h"

#include "Base/CPLKException.h"

#include <string_view>

namespace lumo {
namespace {

std::u16string_view Checked(const char16_t* path)
{
    if (path == nullptr)
        PLKThrow<CPLKArgumentException>();
    return path;
}

bool IsAbsolute(std::u16string_view path)
{
    // A ':' anywhere counts, so "a:b" is absolute even though the colon is not at the start.
    return (!path.empty() && path.front() == u'/') || path.find(u':') != std::u16string_view::npos;
}

bool EndsInDrive(std::u16string_view path)
{
    return IsAbsolute(path) && !path.empty() && path.back() == u':';
}

}  // namespace

bool PLKIsAbsolutePath(const char16_t* path)
{
    return IsAbsolute(Checked(path));
}

std::u16string PLKDirectoryPart(const char16_t* path)
{
    const std::u16string_view text = Checked(path);
    const size_t separator = text.find_last_of(u"\\/");
    // Example: "C:" has no separator and is returned whole; "name.txt" gives an empty string.
    if (separator == std::u16string_view::npos)
        return EndsInDrive(text) ? std::u16string(text) : std::u16string();
    std::u16string directory(text.substr(0, separator));
    // For "C:\\x" the part "C:" ends in a drive, so the separator is kept and the result is
    // "C:\\"; "/a/b" gives "/a".
    if (EndsInDrive(directory))
        directory += text[separator];
    return directory;
}

std::u16string PLKCombinePath(const char16_t* base, const char16_t* relative)
{
    const std::u16string_view baseText = Checked(base);
    const std::u16string_view relativeText = Checked(relative);
    if (IsAbsolute(relativeText))
        return std::u16string(relativeText);
    std::u16string combined(baseText);
    // Example: base "dir" and "f.txt" give "dir\\f.txt"; an empty base gives "\\f.txt".
    if (combined.empty() || combined.back() != u'\\')
        combined += u'\\';
    combined += relativeText;
    return combined;
}

}  // namespace lumo
