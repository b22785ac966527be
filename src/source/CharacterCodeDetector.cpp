/*
 * Decides a source file's character code and line-end kind from all of its bytes.
 * DetectCharacterCode tries the cheap tests first, in order: empty input, UTF-16 by byte order
 * mark or zero bytes, the ISO-2022-KR designator, pure ASCII. Only then does ChooseMultiByteCode
 * run each of four multi-byte matchers over the whole input through Score and pick by score. The
 * line ends are then counted in the chosen code's units, so UTF-16 text is read two bytes at a
 * time. DetectCharacterCodeOfFile reads the whole file into memory first and passes the bytes on.
 */
#include "source/CharacterCodeDetector.h"

#include "source/SourceCodeTypes.h"

#include <unicode/locid.h>

#include <array>
#include <cstdio>
#include <memory>
#include <new>

namespace lumo {

namespace {

constexpr uint8_t kEsc = 0x1B;

// One code's verdict: valid stays true only while every byte of 0x80 and above starts a sequence
// that its matcher accepts.
struct Candidate {
    int32_t codeType = 0;
    uint64_t score = 0;  // bytes in valid multi-byte sequences
    bool valid = true;
};

bool InRange(uint8_t b, uint8_t low, uint8_t high) { return b >= low && b <= high; }

// Answers 0 past the end, so look-ahead range tests fail instead of reading beyond the bytes.
uint8_t At(std::string_view bytes, size_t i)
{
    return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0;
}

// Scores bytes of 0x80 and above with a matcher that gives the length of the
// valid sequence starting at i (0 when there is none) and whether that
// sequence counts as multi-byte.
template <typename Match>
Candidate Score(std::string_view bytes, int32_t codeType, Match match)
{
    Candidate candidate{codeType, 0, true};
    for (size_t i = 0; i < bytes.size();) {
        if (At(bytes, i) < 0x80) {
            ++i;
            continue;
        }
        size_t length = match(bytes, i);
        // An unmatched byte spoils the candidate, but scanning goes on one byte later, so the
        // score still grows for the best-guess fallback.
        if (length == 0) {
            candidate.valid = false;
            ++i;
            continue;
        }
        // Single-byte matches, such as Shift-JIS half-width katakana, are accepted without adding
        // to the score.
        if (length > 1)
            candidate.score += length;
        i += length;
    }
    return candidate;
}

// The length of a UTF-8 sequence at i; 0 when its continuation bytes are missing.
size_t Utf8Match(std::string_view bytes, size_t i)
{
    uint8_t b = At(bytes, i);
    size_t length = 0;
    // Leads 0xF8 to 0xFD are taken as 5- and 6-byte forms; 0x80 to 0xBF, 0xFE and 0xFF cannot lead
    // and give 0.
    if (InRange(b, 0xC0, 0xDF)) length = 2;
    else if (InRange(b, 0xE0, 0xEF)) length = 3;
    else if (InRange(b, 0xF0, 0xF7)) length = 4;
    else if (InRange(b, 0xF8, 0xFB)) length = 5;
    else if (InRange(b, 0xFC, 0xFD)) length = 6;
    else return 0;
    if (i + length > bytes.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
        if (!InRange(At(bytes, i + k), 0x80, 0xBF))
            return 0;
    return length;
}

bool HasUtf8ByteOrderMark(std::string_view bytes)
{
    // The mark is looked for anywhere in the bytes, not only at the start.
    for (size_t i = 0; i + 2 < bytes.size(); ++i)
        if (At(bytes, i) == 0xEF && At(bytes, i + 1) == 0xBB && At(bytes, i + 2) == 0xBF)
            return true;
    return false;
}

size_t ShiftJisMatch(std::string_view bytes, size_t i)
{
    uint8_t b = At(bytes, i);
    if (InRange(b, 0xA1, 0xDF))
        return 1;  // half-width katakana
    // A lead as the very last byte gives 0; the trail range leaves out only 0x7F between 0x40 and
    // 0xFC.
    bool lead = InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, 0xEA) || InRange(b, 0xED, 0xEE) || InRange(b, 0xFA, 0xFC);
    if (!lead || i + 1 >= bytes.size())
        return 0;
    uint8_t trail = At(bytes, i + 1);
    return InRange(trail, 0x40, 0x7E) || InRange(trail, 0x80, 0xFC) ? 2 : 0;
}

bool EucPair(std::string_view bytes, size_t i)
{
    return i + 1 < bytes.size() && InRange(At(bytes, i), 0xA1, 0xFE) && InRange(At(bytes, i + 1), 0xA1, 0xFE);
}

size_t EucJpMatch(std::string_view bytes, size_t i)
{
    uint8_t b = At(bytes, i);
    // 0x8E plus one byte from A1 to DF is a 2-byte kana; 0x8F plus an EUC pair is a 3-byte
    // sequence; anything else must be a plain pair.
    if (b == 0x8E)
        return i + 1 < bytes.size() && InRange(At(bytes, i + 1), 0xA1, 0xDF) ? 2 : 0;
    if (b == 0x8F)
        return EucPair(bytes, i + 1) ? 3 : 0;
    return EucPair(bytes, i) ? 2 : 0;
}

size_t EucKrMatch(std::string_view bytes, size_t i)
{
    return EucPair(bytes, i) ? 2 : 0;
}

bool DetectUtf16(std::string_view bytes, CodeDetection& out)
{
    // A byte order mark decides at once, before any zero bytes are counted.
    if (At(bytes, 0) == 0xFF && At(bytes, 1) == 0xFE && bytes.size() >= 2) {
        out.codeType = kCodeUtf16LeBom;
        return true;
    }
    if (At(bytes, 0) == 0xFE && At(bytes, 1) == 0xFF && bytes.size() >= 2) {
        out.codeType = kCodeUtf16BeBom;
        return true;
    }
    uint64_t evenZeros = 0;
    uint64_t oddZeros = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == 0)
            ++(i % 2 == 0 ? evenZeros : oddZeros);
    if (evenZeros + oddZeros == 0)
        return false;
    // ASCII text in UTF-16LE has its zero high bytes at odd indices: "A\0B\0" gives oddZeros 2 and
    // evenZeros 0, so LE. Equal counts give BE, and a single zero byte anywhere is enough to
    // choose UTF-16.
    out.codeType = evenZeros < oddZeros ? kCodeUtf16Le : kCodeUtf16Be;
    return true;
}

// The ISO-2022-KR designator ESC $ ) C before any byte of 0x80 and above.
bool HasIso2022KrDesignator(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t b = At(bytes, i);
        // The designator counts only before the first high byte; one found after it is ignored.
        if (b >= 0x80)
            return false;
        if (b == kEsc && bytes.substr(i + 1, 3) == "$)C")
            return true;
    }
    return false;
}

bool AllBelow0x80(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<uint8_t>(c) >= 0x80)
            return false;
    return true;
}

void ChooseMultiByteCode(std::string_view bytes, const DetectOptions& options, CodeDetection& out)
{
    if (HasUtf8ByteOrderMark(bytes)) {
        out.codeType = kCodeUtf8Bom;
        return;
    }
    Candidate utf8 = Score(bytes, kCodeUtf8, Utf8Match);
    Candidate sjis = Score(bytes, kCodeShiftJis, ShiftJisMatch);
    Candidate eucJp = Score(bytes, kCodeEucJp, EucJpMatch);
    Candidate eucKr = Score(bytes, kCodeEucKr, EucKrMatch);
    std::array<const Candidate*, 4> order = {&utf8, &sjis, &eucJp, &eucKr};
    // Only a strictly higher score replaces best, so a candidate earlier in this order wins ties;
    // the Korean order thus puts EUC-KR ahead of the Japanese codes.
    if (options.koreanLocale)
        order = {&utf8, &eucKr, &sjis, &eucJp};

    const Candidate* best = nullptr;
    for (const Candidate* c : order)
        if (c->valid && c->score > 0 && (!best || c->score > best->score))
            best = c;
    if (best) {
        out.codeType = best->codeType;
        return;
    }
    // No candidate is both valid and scoring, so the highest score is taken regardless of
    // validity, with ties again going to the earlier candidate; with all scores 0 this is the
    // first in order, UTF-8.
    for (const Candidate* c : order)
        if (!best || c->score > best->score)
            best = c;
    out.codeType = best->codeType;
    out.result = DetectResult::BestGuess;
}

}  // namespace

DetectOptions DefaultDetectOptions()
{
    DetectOptions options;
    // Compares the language code of ICU's default locale with "ko".
    options.koreanLocale = std::string_view(icu::Locale::getDefault().getLanguage()) == "ko";
    return options;
}

LineEndCounts CountLineEnds(std::string_view bytes, int32_t codeType)
{
    LineEndCounts counts;
    const bool wide = IsUtf16Code(codeType);
    const bool bigEndian = IsBigEndianUtf16(codeType);
    const size_t unit = wide ? 2 : 1;
    // For UTF-16, an odd trailing byte is left out of the units.
    const size_t units = bytes.size() / unit;
    auto unitAt = [&](size_t k) -> uint32_t {
        if (!wide)
            return At(bytes, k);
        uint32_t first = At(bytes, 2 * k);
        uint32_t second = At(bytes, 2 * k + 1);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    for (size_t k = 0; k < units; ++k) {
        uint32_t c = unitAt(k);
        if (c == '\r') {
            // A CR LF pair counts once and its LF is skipped, so lf holds only lone LFs.
            if (k + 1 < units && unitAt(k + 1) == '\n') {
                ++counts.crLf;
                ++k;
            } else {
                ++counts.cr;
            }
        } else if (c == '\n') {
            ++counts.lf;
        }
    }
    return counts;
}

int32_t LineEndKindOf(const LineEndCounts& counts)
{
    const uint64_t i = counts.crLf, j = counts.lf, k = counts.cr;
    // With no lone CR: no line ends at all gives CR LF, as does CR LF alone; with both LF and CR
    // LF the majority wins, and ties go to LF.
    if (k == 0) {
        if (j == 0)
            return kLineEndCrLf;
        if (i > 0)
            return j < i ? kLineEndCrLf : kLineEndLf;
        return kLineEndLf;
    }
    // With lone CRs, LF wins when it is at least as common as both others; otherwise CR LF wins if
    // it outnumbers CR, else CR. Example: crLf 5, lf 2, cr 3 fails both LF tests and gives CR LF,
    // since 3 < 5.
    if (j >= k && j >= i)
        return kLineEndLf;
    if (j >= k && j < i && k < j)
        return kLineEndCrLf;
    return k < i ? kLineEndCrLf : kLineEndCr;
}

CodeDetection DetectCharacterCode(std::string_view bytes, const DetectOptions& options)
{
    CodeDetection out;
    // Empty input answers NoData, with the code type and line end left at 0.
    if (bytes.empty()) {
        out.result = DetectResult::NoData;
        return out;
    }
    if (!DetectUtf16(bytes, out)) {
        if (HasIso2022KrDesignator(bytes))
            out.codeType = kCodeIso2022Kr;
        else if (AllBelow0x80(bytes))
            out.codeType = kCodeAscii;
        else
            ChooseMultiByteCode(bytes, options, out);
    }
    LineEndCounts counts = CountLineEnds(bytes, out.codeType);
    out.lineEnd = LineEndKindOf(counts);
    // The ends are mixed when more than one of the three kinds occurs at least once.
    out.mixedLineEnds = (counts.crLf > 0) + (counts.lf > 0) + (counts.cr > 0) > 1;
    return out;
}

CodeDetection DetectCharacterCodeOfFile(const std::string& localPath, const DetectOptions& options)
{
    CodeDetection failed;
    failed.result = DetectResult::Unreadable;
    // The unique_ptr closes the stream with fclose on every return path.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(localPath.c_str(), "rb"), &std::fclose);
    if (!file)
        return failed;
    std::string bytes;
    try {
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
            bytes.append(buffer, got);
    } catch (const std::bad_alloc&) {
        failed.result = DetectResult::OutOfMemory;
        return failed;
    }
    // A read error ends the loop just as end of file does; ferror tells the two apart.
    if (std::ferror(file.get()))
        return failed;
    return DetectCharacterCode(bytes, options);
}

}  // namespace lumo
