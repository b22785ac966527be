#pragma once
// The language of a source file, told by its file name's extension. Java and
// C# sources call their test points through a driver object.

#include <string>

namespace lumo {

enum SourceLanguageKind : int {
    kLanguageOther = 0,  // unknown extension, or none
    kLanguageC = 1,      // ".c"
    kLanguageCpp = 2,    // ".cpp"
    kLanguageJava = 3,   // ".java"
    kLanguageCSharp = 4, // ".cs"
};

// The extension of a path's last component, with its dot ("" when it has none).
std::string PathExtension(const std::string& path);

// The kind of a file name or path; the extension is compared without regard to case.
SourceLanguageKind LanguageKindOf(const std::string& path);

inline bool IsObjectOrientedLanguage(SourceLanguageKind kind)
{
    return kind == kLanguageJava || kind == kLanguageCSharp;
}

}  // namespace lumo
