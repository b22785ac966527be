#pragma once
// Annotated hex text, the form of the hand-built byte fixtures: pairs of hex
// digits, blanks ignored, '#' starts a comment to the end of the line.

#include <cstdint>
#include <string>
#include <vector>

namespace mxgen {

// The bytes of the text; throws std::invalid_argument on a character that is
// no hex digit or an odd number of digits.
std::vector<uint8_t> ParseHexText(const std::string& text);

}  // namespace mxgen
