#pragma once
// Character code types and line-end kinds of source files, as the host stores
// them in encoding records, with what each type needs to be decoded.

#include <cstddef>
#include <cstdint>

namespace lumo {

enum SourceCodeType : int32_t {
    kCodeUndetermined = 0,  // decoded as Shift-JIS
    kCodeAscii = 1,         // the system's ANSI code page
    kCodeShiftJis = 2,
    kCodeEucJp = 3,
    kCodeUtf8Bom = 4,
    kCodeUtf8 = 5,
    kCodeUtf16LeBom = 6,
    kCodeUtf16Le = 7,
    kCodeUtf16BeBom = 8,
    kCodeUtf16Be = 9,
    kCodeEucKr = 10,
    kCodeIso2022Kr = 11,
};

enum LineEndKind : int32_t {
    kLineEndUndetermined = 0,  // read as CR LF
    kLineEndCrLf = 1,
    kLineEndCr = 2,
    kLineEndLf = 3,
};

inline bool IsUtf16Code(int32_t type) { return type >= kCodeUtf16LeBom && type <= kCodeUtf16Be; }
inline bool IsBigEndianUtf16(int32_t type) { return type == kCodeUtf16BeBom || type == kCodeUtf16Be; }
// Types with their own decoding that a code-page converter never replaces.
inline bool IsUnicodeCode(int32_t type) { return type >= kCodeUtf8Bom && type <= kCodeUtf16Be; }
inline bool IsKnownCode(int32_t type) { return type >= kCodeUndetermined && type <= kCodeIso2022Kr; }

// Length of the byte order mark a type starts with (0 when none).
size_t ByteOrderMarkLength(int32_t type);
// The byte order mark bytes of a type (nullptr when none).
const uint8_t* ByteOrderMark(int32_t type);

// Bytes of the character that begins with this byte, for the byte-oriented
// types (0 to 5, 10); used to end a raw block on a character boundary.
size_t CharacterLength(int32_t type, uint8_t firstByte);

// The code page a byte-oriented type is decoded and encoded with.
int CodePageOf(int32_t type);

}  // namespace lumo
