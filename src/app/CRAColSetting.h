#pragma once
// The host's column lists of its own windows: fourteen column sets, each with
// its own version. The program reads them to keep the settings file's order
// and uses none of them.

#include "report/CRepoColItem.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lumo {
class ArchiveReader;
class ArchiveWriter;

struct RepoColumnSet {
    int32_t version = 0;
    std::vector<CRepoWndCol> columns;
    bool operator==(const RepoColumnSet&) const = default;
};

// Set version, count (int32), then that many window columns. A negative count
// reads no column.
RepoColumnSet ReadColumnSet(ArchiveReader& ar);
void WriteColumnSet(ArchiveWriter& ar, const RepoColumnSet& set);

class CRAColSetting {
public:
    static constexpr int kSetCount = 14;
    static constexpr int32_t kRecordVersion = 103;

    CRAColSetting() { ResetToDefaults(); }

    // The current version of each set; a stored set of another version is
    // replaced by its default.
    static int32_t CurrentSetVersion(int setIndex);
    // The record version from which the set is stored.
    static int32_t FirstRecordVersionOfSet(int setIndex);
    // The host's default list of a set. The program shows none of these
    // lists, so a default set is its version with no columns.
    static RepoColumnSet DefaultSet(int setIndex);

    void ResetToDefaults();
    // Record version, then the sets the version carries; the others take
    // their defaults.
    void Read(ArchiveReader& ar);
    void Write(ArchiveWriter& ar) const;

    int32_t RecordVersion() const { return m_recordVersion; }
    const RepoColumnSet& Set(int setIndex) const { return m_sets[static_cast<size_t>(setIndex)]; }

private:
    int32_t m_recordVersion = kRecordVersion;
    std::array<RepoColumnSet, kSetCount> m_sets;
};

}  // namespace lumo
