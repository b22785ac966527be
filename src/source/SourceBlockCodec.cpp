/*
 * Converts raw source blocks between bytes and UTF-16 for the byte-oriented code types. UTF-8 goes
 * through the UTF helpers and every other type through the code page that CodePageOf gives. EUC-JP
 * is first rewritten as Shift-JIS when its code page is not available. ISO-2022-KR is handled as a
 * stream: Walk turns designator, shift-out and shift-in bytes into an Iso2022KrState and yields
 * EUC-KR units. WalkIso2022Kr uses those units to find block boundaries, and DecodeIso2022KrBlock
 * decodes them, so one state object must travel from block to block in file order.
 */
#include "source/SourceBlockCodec.h"

#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "source/SourceCodeTypes.h"

namespace lumo {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kShiftOut = 0x0E;
constexpr uint8_t kShiftIn = 0x0F;
constexpr std::string_view kDesignator = "\x1B$)C";

// The cast to uint8_t lets comparisons with 0x80 and above work whether char is signed or not.
uint8_t Byte(std::string_view bytes, size_t i) { return static_cast<uint8_t>(bytes[i]); }
bool IsKsPayload(uint8_t b) { return b >= 0x21 && b <= 0x7E; }

// JIS X 0208 row/cell (each 0x21..0x7E) to the Shift-JIS pair.
void AppendJisAsShiftJis(std::string& out, uint8_t row, uint8_t cell)
{
    // For example, row 0x30 and cell 0x21 give lead ((0x31) >> 1) + 0x70 = 0x88. The even row then
    // gives trail 0x21 + 0x7E = 0x9F. From row 0x5F on, the 0xB0 offset moves lead bytes from 0x9F
    // up to 0xE0.
    uint8_t lead = static_cast<uint8_t>(((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0));
    uint8_t trail;
    // Odd rows: cell 0x21 becomes 0x40, and 0x5F becomes 0x7E. From 0x60 one more is added, so
    // 0x60 becomes 0x80 and trail byte 0x7F is skipped.
    if (row & 1)
        trail = static_cast<uint8_t>(cell + (cell >= 0x60 ? 0x20 : 0x1F));
    else
        trail = static_cast<uint8_t>(cell + 0x7E);
    out.push_back(static_cast<char>(lead));
    out.push_back(static_cast<char>(trail));
}

// Walks [0, end); emit receives each unit: an EUC-KR byte string of 1 or 2 bytes.
template <typename Emit>
size_t Walk(std::string_view bytes, size_t end, Iso2022KrState& state, Emit emit)
{
    size_t i = 0;
    while (i < end) {
        uint8_t b = Byte(bytes, i);
        // The designator is recognised even before anything is designated. A tail shorter than
        // four bytes fails the comparison and falls through byte by byte.
        if (b == kEsc && bytes.substr(i, kDesignator.size()) == kDesignator) {
            state.designated = true;
            i += kDesignator.size();
        } else if (state.designated && b == kShiftOut) {
            state.shifted = true;
            ++i;
        } else if (state.designated && b == kShiftIn) {
            state.shifted = false;
            ++i;
        } else if (state.shifted && IsKsPayload(b) && i + 1 < bytes.size() && IsKsPayload(Byte(bytes, i + 1))) {
            // Setting the high bit turns the 7-bit pair into its EUC-KR form; for example, 0x30
            // 0x21 becomes 0xB0 0xA1.
            char pair[2] = {static_cast<char>(b | 0x80), static_cast<char>(Byte(bytes, i + 1) | 0x80)};
            emit(std::string_view(pair, 2));
            i += 2;
        } else {
            // A lone half of a pair decodes as a replacement character.
            char single = static_cast<char>(state.shifted && IsKsPayload(b) ? (b | 0x80) : b);
            emit(std::string_view(&single, 1));
            ++i;
        }
    }
    return i;
}

}  // namespace

// Example in Shift-JIS: the bytes are 0x41 0x82 0xA0 and end is 2. The walk goes from i = 0 to 1,
// then the lead byte 0x82 takes it to 3, so the result is 1. The walk starts at byte 0, so the
// block must begin on a character.
size_t CompletionLength(std::string_view block, size_t end, int32_t codeType)
{
    size_t i = 0;
    while (i < end)
        i += CharacterLength(codeType, Byte(block, i));
    return i - end;
}

std::string EucJpToShiftJis(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        uint8_t b = Byte(bytes, i);
        bool hasNext = i + 1 < bytes.size();
        // When 0x8E is the last byte, it has no partner and is copied unchanged by the final
        // branch.
        if (b == 0x8E && hasNext) {
            out.push_back(bytes[i + 1]);  // half-width katakana are single bytes in Shift-JIS
            i += 2;
        } else if (b == 0x8F && i + 2 < bytes.size()) {
            out.push_back('?');
            i += 3;
        } else if (b >= 0xA1 && b <= 0xFE && hasNext) {
            // Clearing the high bits gives the row and cell that AppendJisAsShiftJis expects.
            AppendJisAsShiftJis(out, b & 0x7F, Byte(bytes, i + 1) & 0x7F);
            i += 2;
        } else {
            out.push_back(static_cast<char>(b));
            ++i;
        }
    }
    return out;
}

std::u16string DecodeByteBlock(std::string_view block, int32_t codeType)
{
    if (codeType == kCodeUtf8 || codeType == kCodeUtf8Bom)
        return Utf8ToUtf16(block);
    // Only this fallback converts; when the converter exists, EUC-JP is decoded directly through
    // CodePageOf.
    if (codeType == kCodeEucJp && !IsCodePageAvailable(51932))
        return DecodeCodePage(EucJpToShiftJis(block), 932);
    return DecodeCodePage(block, CodePageOf(codeType));
}

std::string EncodeByteText(std::u16string_view text, int32_t codeType)
{
    if (codeType == kCodeUtf8 || codeType == kCodeUtf8Bom)
        return Utf16ToUtf8(text);
    return EncodeCodePage(text, CodePageOf(codeType));
}

size_t WalkIso2022Kr(std::string_view bytes, size_t end, Iso2022KrState& state)
{
    // The units are discarded; only the returned boundary and the updated state matter.
    return Walk(bytes, end, state, [](std::string_view) {});
}

std::u16string DecodeIso2022KrBlock(std::string_view block, Iso2022KrState& state)
{
    std::string euc;
    euc.reserve(block.size());
    Walk(block, block.size(), state, [&](std::string_view unit) { euc.append(unit); });
    // The shift states are resolved by Walk, so the code page sees only plain double-byte pairs
    // and single bytes.
    return DecodeCodePage(euc, 949);
}

std::string EncodeIso2022Kr(std::u16string_view text, Iso2022KrState& state, bool atFileStart)
{
    std::string out;
    // Resetting clears any shifted state left from earlier text, which would otherwise suppress
    // the first shift-out.
    if (atFileStart) {
        state = Iso2022KrState{};
        out.append(kDesignator);
        state.designated = true;
    }
    std::string euc = EncodeCodePage(text, 51949);
    for (size_t i = 0; i < euc.size();) {
        uint8_t b = Byte(euc, i);
        // A high byte with no partner at the end takes the single-byte path: shift-in first if
        // shifted, then the byte unchanged.
        if (b >= 0x80 && i + 1 < euc.size()) {
            if (!state.shifted) {
                out.push_back(static_cast<char>(kShiftOut));
                state.shifted = true;
            }
            out.push_back(static_cast<char>(b & 0x7F));
            out.push_back(static_cast<char>(Byte(euc, i + 1) & 0x7F));
            i += 2;
            continue;
        }
        if (state.shifted) {
            out.push_back(static_cast<char>(kShiftIn));
            state.shifted = false;
        }
        out.push_back(static_cast<char>(b));
        ++i;
    }
    // state.shifted may still be true here, so the next call continues in shifted mode without
    // writing a new shift-out.
    return out;
}

}  // namespace lumo
