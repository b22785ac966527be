/*
 * Turns annotated hex text into bytes.
 */
#include "mxgen/HexText.h"

#include <cctype>
#include <stdexcept>

namespace mxgen {

std::vector<uint8_t> ParseHexText(const std::string& text)
{
    std::vector<uint8_t> bytes;
    int high = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument(std::string("not a hex digit: ") + c);
        // Case is folded before conversion, so 'B' and 'b' both give 11.
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        // The pending high digit survives blanks and comments, so "4 a" and "4a" both yield the
        // byte 0x4A.
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    // A digit left without its partner at the end throws rather than being dropped.
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits");
    return bytes;
}

}  // namespace mxgen
