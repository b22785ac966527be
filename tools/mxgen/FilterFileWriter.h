#pragma once
// Writes the view filter's file form (current version 115, and the older
// versions whose rows readers must skip) and the filter manager record.
// References are given in stored terms: source keys, function and step
// references, module tree paths and module list indexes.

#include "mxgen/ProjectModel.h"

#include <array>
#include <string>
#include <vector>

namespace lumo {
class ArchiveWriter;
}

namespace mxgen {

struct GenFilterObject {
    int32_t tag = 0;  // 0 function, 1 module
    GenFunctionRef function;
    std::vector<int32_t> modulePath;
};

// A filter as stored; index the switch and mode arrays by condition kind (1..24).
struct GenFilter {
    GenFilter() { mode.fill(true); }

    std::array<bool, 25> on{};
    std::array<bool, 25> mode;
    std::vector<uint32_t> sources;  // source keys
    std::vector<GenFunctionRef> functions;
    std::vector<std::vector<int32_t>> modulePaths;
    std::vector<uint32_t> stepKinds;
    bool startOpen = true;
    uint64_t start = 0;
    bool endOpen = true;
    uint64_t end = 0;
    std::vector<std::string> moduleNames;
    std::vector<std::string> markTexts;
    std::array<int32_t, 3> markTypes{1, 1, 1};
    std::vector<GenStepRef> steps;
    uint8_t digitalMask = 0;
    uint8_t digitalLevels = 0;
    bool analog1On = false;
    uint8_t analog1Low = 0;
    uint8_t analog1High = 255;
    bool analog2On = false;
    uint8_t analog2Low = 0;
    uint8_t analog2High = 255;
    int32_t performanceLow = 0;
    int32_t performanceHigh = 100;
    std::vector<int32_t> membershipIndexes;
    std::array<std::vector<GenFilterObject>, 6> objects;  // kinds 14..19
    std::array<std::vector<std::string>, 6> objectNames;  // kinds 15, 18, 19
    std::vector<uint32_t> objectKinds;
    std::vector<uint32_t> coreMask{0, 0};
    std::vector<uint32_t> contextNumbers;
    int32_t timeKind = 0;
    bool calendarStartOpen = true;
    int64_t calendarStart = 0;
    bool calendarEndOpen = true;
    int64_t calendarEnd = 0;
    std::vector<std::string> contextNames;
};

void WriteFilterRecord(lumo::ArchiveWriter& ar, const GenFilter& filter, int32_t version = 115);
// Version, current index and the first five filters (missing ones cleared).
void WriteFilterManager(lumo::ArchiveWriter& ar, const std::vector<GenFilter>& filters, int32_t current = 0,
                        int32_t version = 115);
void WriteClearedFilterManager(lumo::ArchiveWriter& ar);
// A ".lumo.settings" file: the filter's own serialization alone.
void WriteFilterSettingsFile(const std::string& path, const GenFilter& filter, int32_t version = 115);

}  // namespace mxgen
