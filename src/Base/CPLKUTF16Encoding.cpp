/*
 * UTF-16LE decoding and encoding share one walker, Sanitise, which passes well-formed units
 * through and replaces unpaired surrogates. Each counting method runs it with an emit that
 * discards units. Each writing method runs it again with an emit that stores units until capacity
 * is reached, so both passes report the same units for the same input.
 */
#include "Base/CPLKUTF16Encoding.h"

#include "Base/CPLKException.h"

#include <functional>

namespace lumo {
namespace {

bool IsHigh(char16_t unit) { return (unit & 0xFC00) == 0xD800; }
bool IsLow(char16_t unit) { return (unit & 0xFC00) == 0xDC00; }

// Walks the units, handing every well-formed unit (or '?' in place of an
// unpaired surrogate) to emit; returns the number of units emitted.
size_t Sanitise(size_t count, const std::function<char16_t(size_t)>& unitAt, bool trailingByte,
                PLKFallback fallback, const std::function<void(char16_t)>& emit)
{
    // With Throw, the first bad unit aborts the whole conversion, so nothing after it is emitted.
    auto replace = [&] {
        if (fallback == PLKFallback::Throw)
            PLKThrow<CPLKEncodingFallbackException>();
        emit(CPLKUTF16Encoding::kFallbackChar);
    };
    size_t emitted = 0;
    for (size_t i = 0; i < count; ++i) {
        const char16_t unit = unitAt(i);
        // A high surrogate is paired only when a next unit exists and is low; both are emitted and
        // i skips the low one.
        if (IsHigh(unit) && i + 1 < count && IsLow(unitAt(i + 1))) {
            emit(unit);
            emit(unitAt(++i));
            emitted += 2;
        } else if (IsHigh(unit) || IsLow(unit)) {
            replace();
            ++emitted;
        } else {
            emit(unit);
            ++emitted;
        }
    }
    // An odd byte count leaves one byte that forms no unit; e.g. 5 bytes give 2 units plus '?',
    // count 3.
    if (trailingByte) {
        replace();
        ++emitted;
    }
    return emitted;
}

char16_t LittleEndianUnit(const uint8_t* bytes, size_t index)
{
    // Low byte first: bytes 0x41 0x00 give U+0041.
    return static_cast<char16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

}  // namespace

CPLKRefPtr<CPLKDecoder> CPLKUTF16Encoding::CreateDecoder() const
{
    return CPLKRefPtr<CPLKDecoder>(new UTF16Decoder(m_fallback));
}

CPLKRefPtr<CPLKEncoder> CPLKUTF16Encoding::CreateEncoder() const
{
    return CPLKRefPtr<CPLKEncoder>(new UTF16Encoder(m_fallback));
}

size_t CPLKUTF16Encoding::UTF16Decoder::GetCharCount(const uint8_t* bytes, size_t byteCount)
{
    return Sanitise(byteCount / 2, [&](size_t i) { return LittleEndianUnit(bytes, i); },
                    byteCount % 2 != 0, m_fallback, [](char16_t) {});
}

size_t CPLKUTF16Encoding::UTF16Decoder::GetChars(const uint8_t* bytes, size_t byteCount,
                                                 char16_t* chars, size_t capacity)
{
    size_t written = 0;
    Sanitise(byteCount / 2, [&](size_t i) { return LittleEndianUnit(bytes, i); },
             byteCount % 2 != 0, m_fallback, [&](char16_t unit) {
                 // Units past capacity are dropped, but the walk goes on to the end.
                 if (written < capacity)
                     chars[written++] = unit;
             });
    return written;
}

size_t CPLKUTF16Encoding::UTF16Encoder::GetByteCount(const char16_t* chars, size_t charCount)
{
    // Each emitted unit takes two bytes.
    return 2 * Sanitise(charCount, [&](size_t i) { return chars[i]; }, false, m_fallback,
                        [](char16_t) {});
}

size_t CPLKUTF16Encoding::UTF16Encoder::GetBytes(const char16_t* chars, size_t charCount,
                                                 uint8_t* bytes, size_t capacity)
{
    size_t written = 0;
    Sanitise(charCount, [&](size_t i) { return chars[i]; }, false, m_fallback,
             [&](char16_t unit) {
                 // Writes whole units only: with capacity 5, two units (4 bytes) fit and the third
                 // is dropped.
                 if (written + 2 <= capacity) {
                     bytes[written++] = static_cast<uint8_t>(unit & 0xFF);
                     bytes[written++] = static_cast<uint8_t>(unit >> 8);
                 }
             });
    return written;
}

}  // namespace lumo
