/*
 * Reads the coverage settings. Each version from 101 to 106 adds fields at fixed places; fields a
 * record lacks stay zero, and the text list stays empty, from Reset.
 */
#include "project/records/CRAAutoInsertCoverageSettings.h"

#include "platform/ArchiveReader.h"
#include "project/records/RecordReading.h"

namespace lumo {

void CRAAutoInsertCoverageSettings::Reset()
{
    version = kNewestVersion;
    words = {};
    texts.clear();
}

void CRAAutoInsertCoverageSettings::Read(ArchiveReader& ar)
{
    Reset();
    version = ar.ReadInt32();
    records::CheckNotNewer("coverage settings", version, kNewestVersion);
    words[0] = ar.ReadInt32();
    if (version >= 101)
        records::ReadInt32s(ar, words, 1, 2);
    if (version >= 102)
        words[3] = ar.ReadInt32();
    if (version >= 103) {
        // Version 103 adds word 5 and the text list together; both come before word 6, which every
        // version stores.
        words[4] = ar.ReadInt32();
        texts = ar.ReadStringArray();
    }
    words[5] = ar.ReadInt32();
    if (version >= 104)
        words[6] = ar.ReadInt32();
    if (version >= 105)
        words[7] = ar.ReadInt32();
    if (version >= 106)
        words[8] = ar.ReadInt32();
}

}  // namespace lumo
