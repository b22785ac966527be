#pragma once
// Writes the files the explorer keeps beside a report's data files: the
// saved step states "<name>.tps" and the marks "<name>.mk2" / "<name>.mrk".
//
//   .tps: int32 version (100), int32 source count, then per source its key
//         (int32), its step count (int32) and per step the step number
//         (uint16) and the check state (int32).
//   .mrk: mark texts (compact count + strings), mark times (count + int64),
//         text indexes (count + int32), mark records (count + int64).
//   .mk2: int32 version (100), the four arrays of .mrk, then the type word
//         of each mark (count + int32).

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
class ArchiveWriter;
}

namespace mxgen {

struct GenStepState {
    uint16_t number = 0;
    int32_t state = 1;  // 0 off, 1 on, 2 mixed
};

struct GenSourceStates {
    uint32_t key = 0;
    std::vector<GenStepState> steps;
};

struct GenMarks {
    std::vector<std::string> texts;
    std::vector<int64_t> times;  // ms from the first record, or time stamps once placed
    std::vector<int32_t> textIndexes;
    std::vector<int64_t> records;  // empty until placed
    std::vector<int32_t> options;  // .mk2 only: the type word per mark
};

inline constexpr int32_t kSideFileVersion = 100;

void WriteStepStates(lumo::ArchiveWriter& ar, const std::vector<GenSourceStates>& sources,
                     int32_t version = kSideFileVersion);
void WriteStepStateFile(const std::string& path, const std::vector<GenSourceStates>& sources,
                        int32_t version = kSideFileVersion);

void WriteMarksMrk(lumo::ArchiveWriter& ar, const GenMarks& marks);
void WriteMarksMk2(lumo::ArchiveWriter& ar, const GenMarks& marks, int32_t version = kSideFileVersion);
void WriteMarksFile(const std::string& path, const GenMarks& marks, bool mk2);

}  // namespace mxgen
