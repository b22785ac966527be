#pragma once
// Conditional preprocessor directives as the inactive-region colouring finds
// them: a line is normalised to its code (blanks, comments and the contents
// of literals dropped) and the code is tested for "#if", "#elif", "#else" and
// "#endif".

#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

struct NormalisedDirective {
    std::u16string code;
    // A comment or literal carried in from the line before ends on this line:
    // the directive table, made without knowing that, cannot be trusted.
    bool carriedEnded = false;
};

// The line (its line end may follow) normalised from the carry state (ScanCarry bits).
NormalisedDirective NormaliseDirectiveLine(std::u16string_view line, uint32_t carry);

// "#if..." (so "#ifdef" and "#ifndef" too), "#elif", "#else", "#endif".
bool IsConditionalDirective(std::u16string_view code);

// False when the line cannot hold a conditional directive whatever its
// carry state: it has no "#". Saves the normalisation of most lines.
inline bool MayHoldDirective(std::u16string_view line) { return line.find(u'#') != std::u16string_view::npos; }

}  // namespace lumo
