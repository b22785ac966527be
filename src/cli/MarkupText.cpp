/*
 * Escapes text for XML and HTML by walking it one UTF-8 sequence at a time. SequenceLength checks
 * each sequence. MarkupEscape turns every invalid byte into U+FFFD, copies valid multi-byte
 * sequences unchanged, and escapes single bytes or replaces them when they are forbidden control
 * characters.
 */
#include "cli/MarkupText.h"

#include <cstdint>

namespace lumo::cli {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence at text[i]; 0 when it is not one.
size_t SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    // The lead byte's bit pattern sets the length; a stray continuation byte or a lead of 0xF8 or
    // above gives 0.
    size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    // The mask keeps only the lead's payload bits; for length 2, 0x7F >> 2 = 0x1F keeps five bits.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Rejects overlong forms (C0 80 decodes to 0, which is below 0x80), surrogates, code points
    // past 0x10FFFF, and U+FFFE/U+FFFF.
    if (code < kSmallest[length] || surrogate || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF)
        return 0;
    return length;
}

}  // namespace

std::string MarkupEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const size_t length = SequenceLength(text, i);
        // Only one byte is skipped, so a valid sequence that follows a bad byte is still kept.
        if (length == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text, i, length);
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (c == '\'') {
            out += "&#39;";
        } else if (static_cast<uint8_t>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += kReplacement;  // XML 1.0 allows no other control character
        } else {
            out += c;
        }
        i += length;
    }
    return out;
}

}  // namespace lumo::cli
