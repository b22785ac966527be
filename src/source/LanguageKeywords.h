#pragma once
// The languages the source scanner knows and their keyword lists. A word is a
// keyword when an entry has the same characters (case-sensitive).

#include "source/SourceLanguageKind.h"

#include <string_view>

namespace lumo {

enum class ScanLanguage { CFamily, Java, CSharp };

// Java and C# scan as themselves, every other kind as C and C++.
ScanLanguage ScanLanguageOfKind(SourceLanguageKind kind);

bool IsLanguageKeyword(ScanLanguage language, std::u16string_view word);

}  // namespace lumo
