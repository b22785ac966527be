/*
 * Whole-input conversions built on the subclasses' two-pass interface: size the output with the
 * counting call, then fill it with the writing call.
 */
#include "Base/CPLKEncoding.h"

namespace lumo {

std::u16string CPLKDecoder::Decode(const uint8_t* bytes, size_t byteCount)
{
    std::u16string chars(GetCharCount(bytes, byteCount), u'\0');
    // Shrinks the result to the units actually written, in case GetChars wrote fewer than it
    // counted.
    chars.resize(GetChars(bytes, byteCount, chars.data(), chars.size()));
    return chars;
}

CPLKRefPtr<CPLKRefBuffer> CPLKEncoder::Encode(const char16_t* chars, size_t charCount)
{
    CPLKRefPtr<CPLKRefBuffer> buffer(new CPLKRefBuffer);
    const size_t byteCount = GetByteCount(chars, charCount);
    buffer->Allocate(byteCount);
    buffer->SetLength(GetBytes(chars, charCount, buffer->PointerAt(0), byteCount));
    return buffer;
}

}  // namespace lumo
