/*
 * UTF-16 little-endian encoding whose decoder and encoder carry the fallback mode chosen when the
 * encoding is constructed. Because IsUtf16 is true, PLKAssignFromBytes copies its bytes as units
 * directly instead of decoding them.
 */
#pragma once
// UTF-16 little-endian. Unpaired surrogates and a lone trailing byte are
// replaced by '?' (or thrown as CPLKEncodingFallbackException).

#include "Base/CPLKEncoding.h"

namespace lumo {

class CPLKUTF16Encoding : public CPLKEncoding {
public:
    static constexpr char16_t kFallbackChar = u'?';

    explicit CPLKUTF16Encoding(PLKFallback fallback = PLKFallback::Replace) : m_fallback(fallback) {}

    // Two bytes per code unit; a surrogate pair takes four.
    size_t GetMinBytesPerChar() const override { return 2; }
    CPLKRefPtr<CPLKDecoder> CreateDecoder() const override;
    CPLKRefPtr<CPLKEncoder> CreateEncoder() const override;
    bool IsUtf16() const override { return true; }

    class UTF16Decoder : public CPLKDecoder {
    public:
        explicit UTF16Decoder(PLKFallback fallback) : m_fallback(fallback) {}
        size_t GetCharCount(const uint8_t* bytes, size_t byteCount) override;
        size_t GetChars(const uint8_t* bytes, size_t byteCount, char16_t* chars, size_t capacity) override;

    private:
        PLKFallback m_fallback;
    };

    class UTF16Encoder : public CPLKEncoder {
    public:
        explicit UTF16Encoder(PLKFallback fallback) : m_fallback(fallback) {}
        size_t GetByteCount(const char16_t* chars, size_t charCount) override;
        size_t GetBytes(const char16_t* chars, size_t charCount, uint8_t* bytes, size_t capacity) override;

    private:
        PLKFallback m_fallback;
    };

private:
    // Handed to each decoder and encoder that CreateDecoder and CreateEncoder make.
    PLKFallback m_fallback;
};

}  // namespace lumo
