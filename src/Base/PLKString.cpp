/*
 * UTF-16 string utilities. UTF-8 is decoded one code point at a time and stored as single units or
 * surrogate pairs, and truncation drops a high surrogate that would be split from its low one.
 * Byte assignment either copies little-endian units directly, or runs a foreign encoding's decoder
 * and then the UTF-16 encoder, which replaces unpaired surrogates before the final copy.
 */
#include "Base/PLKString.h"

#include "Base/CPLKException.h"
#include "Base/CPLKUTF16Encoding.h"


namespace lumo {
namespace {

bool IsHigh(char16_t unit) { return (unit & 0xFC00) == 0xD800; }
bool IsLow(char16_t unit) { return (unit & 0xFC00) == 0xDC00; }

void AppendCodePoint(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // Example: U+1F600 minus 0x10000 is 0xF600; high is 0xD800+0x3D = 0xD83D, low is
        // 0xDC00+0x200 = 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Decodes one UTF-8 sequence at text[i]; advances i; U+FFFD for ill-formed input.
char32_t NextCodePoint(std::string_view text, size_t& i)
{
    const auto lead = static_cast<uint8_t>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The lead byte fixes how many continuation bytes follow and the smallest value that length
    // may encode.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return 0xFFFD;
    }
    for (int n = 0; n < extra; ++n) {
        // On a truncated or broken sequence, bytes already read stay consumed and the offending
        // byte is read again as a new lead.
        if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<uint8_t>(text[i++]) & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below minimum 0x80), values past U+10FFFF and
    // surrogate code points.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    return cp;
}

// Whole UTF-16LE code units only: an odd last byte is dropped.
void CopyLittleEndianUnits(std::u16string& target, const uint8_t* bytes, size_t byteCount)
{
    target.resize(byteCount / 2);
    for (size_t i = 0; i < target.size(); ++i)
        target[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

}  // namespace

std::u16string PLKWideFromUtf8(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();)
        AppendCodePoint(out, NextCodePoint(utf8, i));
    return out;
}

std::u16string PLKTruncateUnits(std::u16string text, size_t maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    size_t keep = maxUnits;
    // Example: "a", high, low with maxUnits 2 keeps only "a".
    if (keep > 0 && IsHigh(text[keep - 1]))
        --keep;
    text.resize(keep);
    return text;
}

PLKUtf16Check PLKValidateUtf16(const char16_t* units, size_t count, bool strict)
{
    PLKUtf16Check check;
    for (size_t i = 0; i < count; ++i) {
        const char16_t unit = units[i];
        if (IsLow(unit)) {
            check.status = PLKUtf16Status::UnpairedSurrogate;
            return check;
        }
        if (IsHigh(unit)) {
            if (i + 1 == count) {
                check.status = PLKUtf16Status::EndsInsidePair;
                return check;
            }
            if (IsLow(units[i + 1])) {
                ++i;
            } else if (strict) {
                check.status = PLKUtf16Status::UnpairedSurrogate;
                return check;
            }
        }
        // A valid pair advances i one extra step but counts as one code point.
        ++check.codePoints;
    }
    return check;
}

void PLKAssignFromBytes(std::u16string& target, const void* bytes, size_t byteCount,
                        const CPLKEncoding& encoding)
{
    if (bytes == nullptr)
        PLKThrow<CPLKArgumentException>();
    if (encoding.IsUtf16()) {
        CopyLittleEndianUnits(target, static_cast<const uint8_t*>(bytes), byteCount);
        return;
    }
    // Checked only for non-UTF-16 encodings; the UTF-16 path above accepts any count, even zero.
    if (byteCount < encoding.GetMinBytesPerChar())
        PLKThrow<CPLKArgumentException>();
    const std::u16string units =
        encoding.CreateDecoder()->Decode(static_cast<const uint8_t*>(bytes), byteCount);
    // The default-constructed encoding uses Replace, so unpaired surrogates in the decoded units
    // become '?'.
    CPLKRefPtr<CPLKRefBuffer> utf16 =
        CPLKUTF16Encoding().CreateEncoder()->Encode(units.data(), units.size());
    CopyLittleEndianUnits(target, utf16->PointerAt(0), utf16->GetLength());
}

}  // namespace lumo
