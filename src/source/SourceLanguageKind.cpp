/*
 * Maps a path to a source language by its extension. PathExtension cuts the last component's
 * extension, dot included. LanguageKindOf lowers that extension's ASCII letters and looks it up in
 * a fixed table of four entries, answering kLanguageOther when no entry matches.
 */
#include "source/SourceLanguageKind.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lumo {

std::string PathExtension(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    // A dot that lies before the last separator belongs to a folder name. For "a.b/c", nameStart
    // is 4 and the dot is at 1, so the answer is empty. "file." answers ".".
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return std::string();
    return path.substr(dot);
}

SourceLanguageKind LanguageKindOf(const std::string& path)
{
    static constexpr std::array<std::pair<const char*, SourceLanguageKind>, 4> kExtensions{{
        {".c", kLanguageC},
        {".cpp", kLanguageCpp},
        {".java", kLanguageJava},
        {".cs", kLanguageCSharp},
    }};
    std::string extension = PathExtension(path);
    // Only ASCII 'A' to 'Z' are lowered, so ".CPP" and ".Cpp" both match ".cpp". Other bytes are
    // left as they are.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    for (const auto& [known, kind] : kExtensions)
        if (extension == known)
            return kind;
    return kLanguageOther;
}

}  // namespace lumo
