#pragma once
// Version gates of the host's environment settings file. The file has no
// tags or lengths: every field is read in order, these versions decide which
// fields a file carries.

#include <cstdint>

namespace lumo::host_settings {

// Only these versions are read; any other leaves every setting at its default.
inline constexpr int32_t kReadableVersions[] = {158, 159, 160, 162};
inline constexpr int32_t kCurrentVersion = 162;

inline constexpr int32_t kHostWord12Version = 161;     // row between host switch 1 and words 13, 14
inline constexpr int32_t kExport14And15Version = 159;  // export settings 14 and 15 at the end
inline constexpr int32_t kAnalyzerVersion = 160;       // the analyzer setting
inline constexpr int32_t kHostSwitch3Version = 162;    // the last field
// The stored record list columns are taken only from files of this version.
inline constexpr int32_t kOwnColumnsVersion = 162;

// A third column-width table of exactly this many entries marks a file the
// program refuses to read on.
inline constexpr size_t kRefusedWidthTableSize = 9;

inline constexpr int kColumnWidthTables = 6;
inline constexpr int kHostWords = 33;
inline constexpr int kHostSwitches = 3;
inline constexpr int kHostTriples = 4;
inline constexpr int kStoredExportSettings = 13;

// Host word 24 outside this range becomes the upper bound.
inline constexpr int32_t kWord24Min = 100000;
inline constexpr int32_t kWord24Max = 10000000;

constexpr bool IsReadableVersion(int32_t version)
{
    for (int32_t readable : kReadableVersions)
        if (version == readable)
            return true;
    return false;
}

}  // namespace lumo::host_settings
