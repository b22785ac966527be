/*
 * Holds and reads the analog configuration record; Read starts from the Reset defaults, so fields
 * that older versions lack keep them.
 */
#include "project/records/CAnalogConfigData.h"

#include "platform/ArchiveReader.h"
#include "project/records/RecordReading.h"

namespace lumo {

void CAnalogConfigData::Reset()
{
    version = kNewestVersion;
    valueA = 0;
    words = {1, 0, 0, 0, 0, 0, 0, 128, 0, 128, 0, 128, 0, 128, 128, 128, 128, 128};
    extraWords = {};
    groups = {};
}

void CAnalogConfigData::Read(ArchiveReader& ar, int /*fileVersion*/)
{
    Reset();
    // The record's own version, not fileVersion, picks the layout: below 101 extraWords stay zero,
    // and below 110 both groups keep enabled 0 and values {3, 3, 100, 100}.
    version = ar.ReadInt32();
    records::CheckNotNewer("analog configuration", version, kNewestVersion);
    valueA = ar.ReadUInt16();
    records::ReadInt32s(ar, words);
    if (version >= 101)
        records::ReadInt32s(ar, extraWords);
    if (version >= 110) {
        for (Group& group : groups) {
            group.enabled = ar.ReadInt32();
            records::ReadInt32s(ar, group.values);
        }
    }
}

}  // namespace lumo
