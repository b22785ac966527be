#include "source/SourceCodeTypes.h"

#include "platform/CodePage.h"

namespace lumo {

namespace {
constexpr uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr uint8_t kUtf16LeMark[] = {0xFF, 0xFE};
constexpr uint8_t kUtf16BeMark[] = {0xFE, 0xFF};

size_t Utf8SequenceLength(uint8_t b)
{
    if (b >= 0xFC) return 6;
    if (b >= 0xF8) return 5;
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}
}  // namespace

size_t ByteOrderMarkLength(int32_t type)
{
    switch (type) {
    case kCodeUtf8Bom: return 3;
    case kCodeUtf16LeBom:
    case kCodeUtf16BeBom: return 2;
    default: return 0;
    }
}

const uint8_t* ByteOrderMark(int32_t type)
{
    switch (type) {
    case kCodeUtf8Bom: return kUtf8Mark;
    case kCodeUtf16LeBom: return kUtf16LeMark;
    case kCodeUtf16BeBom: return kUtf16BeMark;
    default: return nullptr;
    }
}

size_t CharacterLength(int32_t type, uint8_t b)
{
    switch (type) {
    case kCodeUndetermined:
    case kCodeShiftJis:
        // Code page 932 also leads with FA..FC (its extension rows), which the
        // detector accepts; a block must not split those either.
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
    case kCodeEucJp:
        if (b == 0x8F) return 3;
        return b == 0x8E || (b >= 0xA1 && b <= 0xFE) ? 2 : 1;
    case kCodeUtf8Bom:
    case kCodeUtf8: return Utf8SequenceLength(b);
    case kCodeEucKr:
        // Decoded with code page 949, whose lead bytes start at 0x81.
        return b >= 0x81 && b <= 0xFE ? 2 : 1;
    default: return 1;
    }
}

int CodePageOf(int32_t type)
{
    switch (type) {
    case kCodeAscii: return AnsiCodePage();
    case kCodeEucJp: return 51932;
    case kCodeUtf8Bom:
    case kCodeUtf8: return 65001;
    case kCodeEucKr: return 949;
    case kCodeIso2022Kr: return 949;  // after the shift states are resolved
    default: return 932;
    }
}

}  // namespace lumo
