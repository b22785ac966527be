// The UTF-16 encoding, UTF-16 validation and assigning bytes to wide strings.

#include "Base/CPLKException.h"
#include "Base/CPLKUTF16Encoding.h"
#include "Base/PLKString.h"

#include <gtest/gtest.h>
#include <string>

namespace lumo {
namespace {

// Builds a byte string from ints so that zero bytes and values such as 0xAC can be written inline.
// Each value is cut to a char.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// Views the string's bytes as the unsigned buffer the decoder takes. The pointer is valid only
// while the string lives.
const uint8_t* Data(const std::string& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

TEST(CPLKUTF16Encoding, DecodesLittleEndianAndReplacesWhatIsIllFormed)
{
    CPLKUTF16Encoding encoding;
    EXPECT_EQ(encoding.GetMinBytesPerChar(), 2u);
    auto decoder = encoding.CreateDecoder();
    struct Case {
        std::string bytes;
        std::u16string expected;
    };
    // Each byte pair is read low byte first: 0xAC, 0x20 gives U+20AC. Each ill-formed piece
    // becomes one '?', so a lone last byte or a cut pair still yields one unit.
    const Case cases[] = {
        {Bytes({'A', 0, 0xAC, 0x20}), u"A\u20AC"},
        {Bytes({0x3D, 0xD8, 0x00, 0xDE}), u"\U0001F600"},       // a pair stays whole
        {Bytes({0x00, 0xDC, 'x', 0}), u"?x"},                   // a low surrogate alone
        {Bytes({0x3D, 0xD8, 'x', 0}), u"?x"},                   // a high one not followed by a low
        {Bytes({'x', 0, 0x3D, 0xD8}), u"x?"},                   // ends inside a pair
        {Bytes({'x', 0, 'y'}), u"x?"},                          // a lone last byte
    };
    for (const Case& c : cases) {
        // GetCharCount must predict exactly the length that Decode produces, replacements
        // included.
        EXPECT_EQ(decoder->GetCharCount(Data(c.bytes), c.bytes.size()), c.expected.size());
        EXPECT_EQ(decoder->Decode(Data(c.bytes), c.bytes.size()), c.expected);
    }
}

TEST(CPLKUTF16Encoding, EncodesUnitsAndCanRefuseInsteadOfReplacing)
{
    auto encoder = CPLKUTF16Encoding().CreateEncoder();
    const std::u16string text = u"a\U0001F600\xDC00";
    auto bytes = encoder->Encode(text.data(), text.size());
    // The default encoder writes each unit low byte first. U+1F600 goes out as D83D DE00, and the
    // unpaired 0xDC00 is written as '?'.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->PointerAt(0)), bytes->GetLength()),
              Bytes({'a', 0, 0x3D, 0xD8, 0x00, 0xDE, '?', 0}));

    // With PLKFallback::Throw, the same unpaired unit, and also a lone trailing byte on decoding,
    // raise CPLKEncodingFallbackException instead of being replaced.
    CPLKUTF16Encoding strict(PLKFallback::Throw);
    EXPECT_THROW(strict.CreateEncoder()->Encode(text.data(), text.size()),
                 CPLKEncodingFallbackException);
    const std::string odd = Bytes({'x', 0, 'y'});
    EXPECT_THROW(strict.CreateDecoder()->Decode(Data(odd), odd.size()), CPLKEncodingFallbackException);
}

TEST(PLKValidateUtf16, ReportsTheFaultAndCountsCodePoints)
{
    struct Case {
        std::u16string units;
        bool strict;
        PLKUtf16Status status;
        size_t codePoints;
    };
    // codePoints counts what was read before the fault, so "ab" plus a lone high surrogate gives
    // 2. Non-strict checking accepts a high surrogate followed by a non-low unit (a, D83D, b, c is
    // Valid with 4 code points). It still reports a lone low surrogate, and a pair cut off at the
    // end, in both modes.
    const Case cases[] = {
        {u"", true, PLKUtf16Status::Valid, 0},
        {u"ab\U0001F600c", true, PLKUtf16Status::Valid, 4},
        {u"ab\xD83D", true, PLKUtf16Status::EndsInsidePair, 2},
        {u"ab\xD83D", false, PLKUtf16Status::EndsInsidePair, 2},
        {u"a\xDE00" u"b", false, PLKUtf16Status::UnpairedSurrogate, 1},
        {u"a\xD83D" u"bc", true, PLKUtf16Status::UnpairedSurrogate, 1},
        {u"a\xD83D" u"bc", false, PLKUtf16Status::Valid, 4},
    };
    for (const Case& c : cases) {
        const PLKUtf16Check check = PLKValidateUtf16(c.units.data(), c.units.size(), c.strict);
        EXPECT_EQ(check.status, c.status) << c.units.size() << " strict " << c.strict;
        EXPECT_EQ(check.codePoints, c.codePoints) << c.units.size() << " strict " << c.strict;
    }
}

// A single-byte test encoding (ISO 8859-1), to drive the decode path.
class Latin1Encoding : public CPLKEncoding {
public:
    // minBytes lets a test claim a larger minimum character size than the one-byte decoding
    // actually needs.
    explicit Latin1Encoding(size_t minBytes = 1) : m_minBytes(minBytes) {}
    size_t GetMinBytesPerChar() const override { return m_minBytes; }
    CPLKRefPtr<CPLKDecoder> CreateDecoder() const override { return CPLKRefPtr<CPLKDecoder>(new Decoder); }
    CPLKRefPtr<CPLKEncoder> CreateEncoder() const override { return {}; }

private:
    class Decoder : public CPLKDecoder {
    public:
        size_t GetCharCount(const uint8_t*, size_t byteCount) override { return byteCount; }
        // Widens each byte to one unit, so 0xFC becomes U+00FC. It stops at the smaller of the
        // input length and the capacity.
        size_t GetChars(const uint8_t* bytes, size_t byteCount, char16_t* chars, size_t capacity) override
        {
            const size_t n = std::min(byteCount, capacity);
            for (size_t i = 0; i < n; ++i)
                chars[i] = bytes[i];
            return n;
        }
    };
    size_t m_minBytes;
};

TEST(PLKAssignFromBytes, CopiesUtf16UnitsAndDecodesOtherEncodings)
{
    CPLKUTF16Encoding utf16;
    std::u16string target = u"old";
    const std::string odd = Bytes({'h', 0, 'i', 0, '!'});
    // For UTF-16 the bytes are copied as whole little-endian units. Five bytes give two units, and
    // the trailing '!' is dropped. The earlier "old" content is replaced, not appended to.
    PLKAssignFromBytes(target, odd.data(), odd.size(), utf16);
    EXPECT_EQ(target, u"hi");  // whole code units only
    // A single byte makes no whole unit, so the target ends up empty rather than keeping "hi".
    PLKAssignFromBytes(target, odd.data(), 1, utf16);
    EXPECT_EQ(target, u"");
    // Units are copied as they are, unpaired surrogates included.
    const std::string lone = Bytes({0x00, 0xDC});
    PLKAssignFromBytes(target, lone.data(), lone.size(), utf16);
    EXPECT_EQ(target, u"\xDC00");

    const std::string latin = Bytes({'G', 0xFC, 'n'});
    // Any other encoding goes through its decoder: three Latin-1 bytes give three units.
    PLKAssignFromBytes(target, latin.data(), latin.size(), Latin1Encoding());
    EXPECT_EQ(target, u"G\u00FCn");
}

TEST(PLKAssignFromBytes, RefusesANullSourceAndInputShorterThanACharacter)
{
    std::u16string target;
    // A null source is refused even with a zero length. A three-byte input is refused against a
    // four-byte minimum per character.
    EXPECT_THROW(PLKAssignFromBytes(target, nullptr, 0, CPLKUTF16Encoding()), CPLKArgumentException);
    EXPECT_THROW(PLKAssignFromBytes(target, nullptr, 4, Latin1Encoding()), CPLKArgumentException);
    const std::string three = "abc";
    EXPECT_THROW(PLKAssignFromBytes(target, three.data(), 3, Latin1Encoding(4)), CPLKArgumentException);
}

}  // namespace
}  // namespace lumo
