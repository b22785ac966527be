/*
 * Reads the step attribute marker settings in stored order: a version no newer than 100, a word, a
 * counted list of four-field markers, and then two more words.
 */
#include "project/records/CStepAttrMarkerSettings.h"

#include "platform/ArchiveReader.h"
#include "project/records/RecordReading.h"

namespace lumo {

void CStepAttrMarkerSettings::Reset()
{
    *this = CStepAttrMarkerSettings();
}

void CStepAttrMarkerSettings::Read(ArchiveReader& ar)
{
    Reset();
    version = ar.ReadInt32();
    records::CheckNotNewer("step attribute marker settings", version, kNewestVersion);
    word1 = ar.ReadInt32();
    uint32_t count = records::ReadInt32Count(ar, "step attribute marker");
    for (uint32_t i = 0; i < count; ++i) {
        Marker& marker = markers.emplace_back();
        marker.word1 = ar.ReadInt32();
        marker.text = ar.ReadString();
        marker.word2 = ar.ReadInt32();
        marker.word3 = ar.ReadInt32();
    }
    word2 = ar.ReadInt32();
    word3 = ar.ReadInt32();
}

}  // namespace lumo
