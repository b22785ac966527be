/*
 * Reads and writes fourteen versioned column sets behind one record version. A set is present in
 * the archive only from its first record version on. A set that is absent, or stored with a
 * version other than its current one, is replaced by an empty default that carries the current
 * version. Write always stores all fourteen at record version 103.
 */
#include "app/CRAColSetting.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"

namespace lumo {

namespace {

constexpr std::array<int32_t, CRAColSetting::kSetCount> kCurrentSetVersions = {
    103, 101, 101, 100, 102, 101, 100, 100, 101, 101, 101, 101, 100, 100};
// Sets 1 to 4 are always stored; the later ones from these record versions on.
constexpr std::array<int32_t, CRAColSetting::kSetCount> kFirstRecordVersions = {
    0, 0, 0, 0, 91, 100, 101, 101, 102, 102, 102, 102, 103, 103};

}  // namespace

RepoColumnSet ReadColumnSet(ArchiveReader& ar)
{
    RepoColumnSet set;
    set.version = ar.ReadInt32();
    const int32_t count = ar.ReadInt32();
    // A zero or negative count leaves the set with no columns.
    for (int32_t i = 0; i < count; ++i) {
        CRepoWndCol column;
        column.Read(ar);
        set.columns.push_back(std::move(column));
    }
    return set;
}

void WriteColumnSet(ArchiveWriter& ar, const RepoColumnSet& set)
{
    ar.WriteInt32(set.version);
    ar.WriteInt32(static_cast<int32_t>(set.columns.size()));
    for (const CRepoWndCol& column : set.columns)
        column.Write(ar);
}

int32_t CRAColSetting::CurrentSetVersion(int setIndex)
{
    // `at()` throws std::out_of_range for an index outside 0 to 13.
    return kCurrentSetVersions.at(static_cast<size_t>(setIndex));
}

int32_t CRAColSetting::FirstRecordVersionOfSet(int setIndex)
{
    return kFirstRecordVersions.at(static_cast<size_t>(setIndex));
}

RepoColumnSet CRAColSetting::DefaultSet(int setIndex)
{
    return RepoColumnSet{CurrentSetVersion(setIndex), {}};
}

void CRAColSetting::ResetToDefaults()
{
    m_recordVersion = kRecordVersion;
    for (int i = 0; i < kSetCount; ++i)
        m_sets[static_cast<size_t>(i)] = DefaultSet(i);
}

void CRAColSetting::Read(ArchiveReader& ar)
{
    m_recordVersion = ar.ReadInt32();
    for (int i = 0; i < kSetCount; ++i) {
        RepoColumnSet& set = m_sets[static_cast<size_t>(i)];
        // For example, at record version 101, sets 0 to 7 are read from the archive. Sets 8 to 13
        // take their defaults without consuming any bytes.
        if (m_recordVersion < FirstRecordVersionOfSet(i)) {
            set = DefaultSet(i);
            continue;
        }
        set = ReadColumnSet(ar);
        // The set has already been read here, so the stream position stays right even when the
        // stored list is discarded. For example, set 0 stored at version 102 becomes an empty set
        // at version 103.
        if (set.version != CurrentSetVersion(i))
            set = DefaultSet(i);
    }
}

void CRAColSetting::Write(ArchiveWriter& ar) const
{
    ar.WriteInt32(kRecordVersion);
    for (const RepoColumnSet& set : m_sets)
        WriteColumnSet(ar, set);
}

}  // namespace lumo
