#pragma once
// The playback stop condition at the end of the analog monitor data set. A
// record this program cannot read (too new, damaged or cut short) is not an
// error: its list is emptied and reading goes on after what was consumed.

#include <cstdint>
#include <vector>

namespace lumo {
class ArchiveReader;

class CPlaybackStopCondition {
public:
    static constexpr int32_t kNewestVersion = 104;

    void Read(ArchiveReader& ar, int fileVersion);
    void Reset();

    // True when the last Read gave up on the record (its list is then empty).
    bool Skipped() const { return skipped; }

    int32_t version = kNewestVersion;
    std::vector<uint32_t> conditions;
    int32_t word1 = 0;  // from version 101
    bool skipped = false;

private:
    void ReadFields(ArchiveReader& ar);
};

}  // namespace lumo
