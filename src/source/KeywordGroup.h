#pragma once
// A keyword group handed to the scanner for one line: its words are shown in
// the group's colour. The step lines of function-call steps use one to colour
// the call of the test point.

#include "source/LanguageKeywords.h"
#include "source/SyntaxColorSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumo {

struct KeywordGroup {
    std::string name;
    ColorType color = ColorType::PlainText;
    bool caseSensitive = false;
    bool enabled = true;
    std::vector<std::u16string> words;  // folded when the group ignores case

    bool Matches(std::u16string_view word) const;
};

// "FuncCall": "__MxTestPointFuncCall", or for Java and C# the two halves of
// "MxTestPointDriver.MxTestPointMethodCall" (the "." is no word character, so
// each half is a word of its own).
KeywordGroup FunctionCallGroup(ScanLanguage language, ColorType color);

}  // namespace lumo
