#include "project/records/CPlaybackStopCondition.h"

#include "platform/ArchiveReader.h"
#include "platform/Exceptions.h"
#include "project/records/RecordReading.h"

namespace lumo {

void CPlaybackStopCondition::Reset()
{
    version = kNewestVersion;
    conditions.clear();
    word1 = 0;
    skipped = false;
}

void CPlaybackStopCondition::Read(ArchiveReader& ar, int /*fileVersion*/)
{
    Reset();
    try {
        ReadFields(ar);
    } catch (const ArchiveException&) {
        // The host treats this record as optional: a damaged one is dropped.
        Reset();
        skipped = true;
    }
}

void CPlaybackStopCondition::ReadFields(ArchiveReader& ar)
{
    version = ar.ReadInt32();
    if (version > kNewestVersion) {
        // Nothing of a newer record is known: only its version is consumed.
        conditions.clear();
        skipped = true;
        return;
    }
    uint32_t count = records::ReadInt32Count(ar, "playback stop condition");
    for (uint32_t i = 0; i < count; ++i)
        conditions.push_back(ar.ReadUInt32());
    if (version >= 101)
        word1 = ar.ReadInt32();
}

}  // namespace lumo
