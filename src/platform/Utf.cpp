/*
 * Converts between UTF-8 and UTF-16 with ICU. Each output buffer is sized for the worst case and
 * then shrunk to the length ICU reports. An ICU failure gives an empty string.
 */
#include "platform/Utf.h"

#include <unicode/ustring.h>

namespace lumo {

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    std::u16string out(utf8.size(), u'\0');  // never more units than bytes
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    if (utf16.empty())
        return {};
    // A surrogate pair is two units but needs only 4 bytes, and a lone surrogate becomes U+FFFD in
    // 3 bytes.
    std::string out(utf16.size() * 3, '\0');  // a unit never needs more than 3 bytes
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                       reinterpret_cast<const UChar*>(utf16.data()),
                       static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return out;
}

size_t Utf16Length(std::string_view utf8)
{
    return Utf8ToUtf16(utf8).size();
}

std::string TruncateUtf16Units(std::string_view utf8, size_t maxUnits)
{
    std::u16string units = Utf8ToUtf16(utf8);
    // Text that already fits is returned as its original bytes, without conversion.
    if (units.size() <= maxUnits)
        return std::string(utf8);
    size_t keep = maxUnits;
    // For example, with units a, b, D83D, DE00 and maxUnits 3, unit 2 is a high surrogate, so only
    // "ab" is kept.
    if (keep > 0 && (units[keep - 1] & 0xFC00) == 0xD800)
        --keep;  // do not leave half a surrogate pair behind
    return Utf16ToUtf8(std::u16string_view(units).substr(0, keep));
}

}  // namespace lumo
