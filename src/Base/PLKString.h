#pragma once
// Wide (UTF-16) string helpers of the base library.

#include "Base/CPLKEncoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

// UTF-8 to UTF-16; ill-formed bytes become U+FFFD.
std::u16string PLKWideFromUtf8(std::string_view utf8);

// Keeps at most maxUnits code units, never splitting a surrogate pair.
std::u16string PLKTruncateUnits(std::u16string text, size_t maxUnits);

enum class PLKUtf16Status {
    Valid = 0,
    EndsInsidePair = 1,     // the last unit is a high surrogate
    UnpairedSurrogate = 3,  // a low surrogate alone, or (strict) a high one alone
};

struct PLKUtf16Check {
    PLKUtf16Status status = PLKUtf16Status::Valid;
    size_t codePoints = 0;  // code points before the fault, or all of them
};

// Checks count code units. Without strict, a high surrogate followed by
// anything but a low one counts as a code point of its own.
PLKUtf16Check PLKValidateUtf16(const char16_t* units, size_t count, bool strict);

// Replaces target with the text of byteCount bytes in the encoding. UTF-16
// bytes are copied as whole code units (an odd last byte is dropped); other
// encodings are decoded and re-encoded through UTF-16. A null source, or a
// decoded input shorter than one character of the encoding, throws
// CPLKArgumentException.
void PLKAssignFromBytes(std::u16string& target, const void* bytes, size_t byteCount,
                        const CPLKEncoding& encoding);

}  // namespace lumo
