#pragma once
// The auto-insert settings of a source and of a profile: how the host inserts
// test points. This program reads it whole and uses only the inactive-code
// switch of its pre-process settings and that switch's override bit.

#include <array>
#include <cstdint>
#include <vector>

#include "project/records/CMXInsertMarker.h"
#include "project/records/CRAAnalyzePreProcess.h"
#include "project/records/CRAAutoInsertCoverageSettings.h"
#include "project/records/CStepAttrMarkerSettings.h"

namespace lumo {
class ArchiveReader;

class CRAAutoInsertSettings {
public:
    static constexpr int32_t kNewestVersion = 105;
    static constexpr int kWordCount = 15;

    CRAAutoInsertSettings() { Reset(); }

    void Read(ArchiveReader& ar, int fileVersion);
    void Reset();

    // Word 1 of the pre-process settings: colour inactive code.
    bool InactiveCodeSwitch() const { return preProcess.InactiveCodeSwitch(); }
    // Bit 0 of pre-process word 13: a source's own switch wins over its
    // test environment's first profile's.
    bool UsesOwnInactiveCodeSwitch() const { return preProcess.UsesOwnInactiveCodeSwitch(); }
    const CRAAnalyzePreProcess& PreProcess() const { return preProcess; }

    int32_t Word(int n) const { return words.at(static_cast<size_t>(n - 1)); }

    int32_t version = kNewestVersion;
    std::array<int32_t, kWordCount> words{};  // words[n - 1] is word n
    std::vector<int32_t> wordList;
    CMXInsertMarker insertMarker;
    CRAAnalyzePreProcess preProcess;              // from version 101
    CRAAutoInsertCoverageSettings coverage;       // from version 103
    CStepAttrMarkerSettings stepAttrMarkers;      // from version 105
};

}  // namespace lumo
