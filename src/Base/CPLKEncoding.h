#pragma once
// Encodings: conversions between the bytes of a character code and UTF-16
// code units. An encoding makes its own decoder (bytes to units) and encoder
// (units to bytes).

#include "Base/CPLKRefBuffer.h"
#include "Base/CPLKRefObject.h"
#include "Base/CPLKRefPtr.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumo {

// What a converter does with input it cannot convert: write the fallback
// character '?' or throw CPLKEncodingFallbackException.
enum class PLKFallback { Replace, Throw };

class CPLKDecoder : public CPLKRefObject {
public:
    // Number of code units the bytes decode to.
    virtual size_t GetCharCount(const uint8_t* bytes, size_t byteCount) = 0;
    // Decodes into at most capacity units; returns the units written.
    virtual size_t GetChars(const uint8_t* bytes, size_t byteCount, char16_t* chars, size_t capacity) = 0;

    std::u16string Decode(const uint8_t* bytes, size_t byteCount);
};

class CPLKEncoder : public CPLKRefObject {
public:
    // Number of bytes the code units encode to.
    virtual size_t GetByteCount(const char16_t* chars, size_t charCount) = 0;
    // Encodes into at most capacity bytes; returns the bytes written.
    virtual size_t GetBytes(const char16_t* chars, size_t charCount, uint8_t* bytes, size_t capacity) = 0;

    // The encoded bytes in a buffer of their own.
    CPLKRefPtr<CPLKRefBuffer> Encode(const char16_t* chars, size_t charCount);
};

class CPLKEncoding : public CPLKRefObject {
public:
    virtual size_t GetMinBytesPerChar() const = 0;
    virtual CPLKRefPtr<CPLKDecoder> CreateDecoder() const = 0;
    virtual CPLKRefPtr<CPLKEncoder> CreateEncoder() const = 0;
    // UTF-16 little-endian bytes are already code units.
    virtual bool IsUtf16() const { return false; }
};

}  // namespace lumo
