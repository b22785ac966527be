/*
 * Maps Windows code page numbers to ICU converter names and converts between those code pages and
 * UTF-16. A name comes from a fixed table of special cases or, failing that, from the first of the
 * prefixes windows-, cp and ibm- that ICU can open. Converters are opened per call and closed by
 * ConverterPtr. Decoding and encoding guess a buffer size, redo the conversion once at ICU's
 * reported length on overflow, and return empty text on other ICU failures.
 */
#include "platform/CodePage.h"

#include "platform/Exceptions.h"

#include <cstdlib>
#include <memory>
#include <unicode/ucnv.h>

namespace lumo {
namespace {

// Deleter that lets a unique_ptr close the ICU converter when it leaves scope, also when an
// exception is thrown.
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Windows code pages whose ICU name is not simply "windows-N" or "cpN".
const char* SpecialName(int codePage)
{
    switch (codePage) {
    case 65001: return "UTF-8";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 12000: return "UTF-32LE";
    case 12001: return "UTF-32BE";
    case 20127: return "US-ASCII";
    case 28591: return "ISO-8859-1";
    case 932: return "windows-932";
    case 936: return "windows-936";
    case 949: return "windows-949";
    case 950: return "windows-950";
    case 50220: return "ISO-2022-JP";
    case 50221: return "ISO-2022-JP";
    case 50222: return "ISO-2022-JP";
    case 50225: return "ISO-2022-KR";
    case 51932: return "EUC-JP";
    case 51949: return "EUC-KR";
    case 54936: return "GB18030";
    default: return nullptr;
    }
}

// Null when no converter name is found or ICU fails to open it; IsCodePageAvailable rests on this.
ConverterPtr OpenConverter(int codePage)
{
    std::string name = CodePageConverterName(codePage);
    if (name.empty())
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

// Turns an unavailable code page into InvalidArgumentException, so Decode and Encode throw for it
// instead of returning empty text.
ConverterPtr RequireConverter(int codePage)
{
    ConverterPtr converter = OpenConverter(codePage);
    if (!converter)
        throw InvalidArgumentException("Code page " + std::to_string(codePage) + " is not available.");
    return converter;
}

}  // namespace

int AnsiCodePage()
{
    // A value that does not parse as a positive number, or that names a code page ICU lacks, falls
    // back to 1252; for example "abc" gives atoi 0.
    if (const char* value = std::getenv("MXLUMO_ANSI_CODEPAGE")) {
        int codePage = std::atoi(value);
        if (codePage > 0 && IsCodePageAvailable(codePage))
            return codePage;
    }
    return 1252;
}

std::string CodePageConverterName(int codePage)
{
    if (const char* special = SpecialName(codePage))
        return special;
    // Each probe opens and closes a converter; for 1252, "windows-1252" is tried first.
    for (const char* prefix : {"windows-", "cp", "ibm-"}) {
        std::string name = prefix + std::to_string(codePage);
        UErrorCode status = U_ZERO_ERROR;
        UConverter* probe = ucnv_open(name.c_str(), &status);
        if (U_SUCCESS(status) && probe) {
            ucnv_close(probe);
            return name;
        }
    }
    return {};
}

bool IsCodePageAvailable(int codePage)
{
    return OpenConverter(codePage) != nullptr;
}

std::u16string DecodeCodePage(std::string_view bytes, int codePage)
{
    ConverterPtr converter = RequireConverter(codePage);
    // The converter is required before the empty check, so an unknown code page throws even for
    // empty input.
    if (bytes.empty())
        return {};
    // Two UTF-16 units per byte plus slack: 10 bytes start with 36 units. On overflow ICU still
    // returns the full needed length, and the second pass uses it.
    std::u16string out(bytes.size() * 2 + 16, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.data()),
                                   static_cast<int32_t>(out.size()), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<size_t>(length), u'\0');
        status = U_ZERO_ERROR;
        length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.data()),
                               static_cast<int32_t>(out.size()), bytes.data(),
                               static_cast<int32_t>(bytes.size()), &status);
    }
    if (U_FAILURE(status))
        return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string EncodeCodePage(std::u16string_view text, int codePage)
{
    ConverterPtr converter = RequireConverter(codePage);
    if (text.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // Unmappable characters come out as '?'. Status is reset afterwards, so a failure here does
    // not stop the conversion.
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    status = U_ZERO_ERROR;
    // Four bytes per UTF-16 unit plus slack, so most texts convert in one pass.
    std::string out(text.size() * 4 + 16, '\0');
    int32_t length = ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
                                     reinterpret_cast<const UChar*>(text.data()),
                                     static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<size_t>(length), '\0');
        status = U_ZERO_ERROR;
        length = ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
                                 reinterpret_cast<const UChar*>(text.data()),
                                 static_cast<int32_t>(text.size()), &status);
    }
    if (U_FAILURE(status))
        return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

}  // namespace lumo
