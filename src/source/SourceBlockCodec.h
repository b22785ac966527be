#pragma once
// Decoding and encoding of source text blocks for the byte-oriented code
// types: where a raw block must end so that no character is split, the
// ISO-2022-KR shift states, and the EUC-JP path for when no EUC-JP converter
// is installed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

// Bytes past `end` that the last character starting before `end` still needs,
// walking from the first byte of the block (which starts a character).
size_t CompletionLength(std::string_view block, size_t end, int32_t codeType);

// Decodes a raw block of one of the byte-oriented types 0 to 5 and 10 (not 11).
std::u16string DecodeByteBlock(std::string_view block, int32_t codeType);
// Encodes text into one of those types.
std::string EncodeByteText(std::u16string_view text, int32_t codeType);

// EUC-JP turned into Shift-JIS pair by pair (JIS X 0208 rows and half-width
// katakana); three-byte JIS X 0212 characters, which Shift-JIS lacks, become '?'.
std::string EucJpToShiftJis(std::string_view bytes);

struct Iso2022KrState {
    bool designated = false;  // ESC $ ) C was seen
    bool shifted = false;     // after SO: double-byte characters
    bool operator==(const Iso2022KrState&) const = default;
};

// Walks ISO-2022-KR bytes [0, end) from state, to the first unit boundary at
// or after end (an escape sequence or a character pair may run past end when
// bytes holds them). Returns that boundary; state is the state there.
size_t WalkIso2022Kr(std::string_view bytes, size_t end, Iso2022KrState& state);
// Decodes one block that ends on a unit boundary; state moves along.
std::u16string DecodeIso2022KrBlock(std::string_view block, Iso2022KrState& state);
// Encodes text; writes the designator first when atFileStart. Characters
// outside KS X 1001 become '?'.
std::string EncodeIso2022Kr(std::u16string_view text, Iso2022KrState& state, bool atFileStart);

}  // namespace lumo
