#pragma once
// Finds the character code and the line-end convention of a source file from
// its bytes: byte order marks and zero bytes for UTF-16, the ISO-2022-KR
// designator, plain ASCII, then a score of UTF-8, Shift-JIS, EUC-JP and EUC-KR
// over the whole file.

#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

enum class DetectResult : int {
    Decided = 0,
    NoData = 1,       // the file is empty: nothing to decide from
    OutOfMemory = 2,  // the file does not fit in memory
    BestGuess = 3,    // no candidate was free of invalid bytes
    Unreadable = 4,
};

struct CodeDetection {
    DetectResult result = DetectResult::Decided;
    int32_t codeType = 0;
    int32_t lineEnd = 0;
    bool mixedLineEnds = false;
};

struct DetectOptions {
    // Korean users prefer EUC-KR over the Japanese codes on equal terms.
    bool koreanLocale = false;
};

// The user's locale, as the detector's default preference takes it.
DetectOptions DefaultDetectOptions();

CodeDetection DetectCharacterCode(std::string_view bytes, const DetectOptions& options);
// Reads the whole local file. An empty file gives NoData, a missing or
// unreadable one Unreadable.
CodeDetection DetectCharacterCodeOfFile(const std::string& localPath, const DetectOptions& options);

struct LineEndCounts {
    uint64_t crLf = 0;
    uint64_t lf = 0;  // LF without CR before it
    uint64_t cr = 0;  // CR without LF after it
};

// Counts line ends in bytes, or in 16-bit units for the UTF-16 types.
LineEndCounts CountLineEnds(std::string_view bytes, int32_t codeType);
// The line-end kind the counts stand for.
int32_t LineEndKindOf(const LineEndCounts& counts);

}  // namespace lumo
