/*
 * Reads the auto-insert settings, which contain the insert marker, pre-process, coverage and step
 * attribute marker records in a fixed order between their own words. Each nested record is read by
 * its own Read after Reset, and the outer version decides which of them are present.
 */
#include "project/records/CRAAutoInsertSettings.h"

#include "platform/ArchiveReader.h"
#include "project/records/RecordReading.h"

namespace lumo {

void CRAAutoInsertSettings::Reset()
{
    version = kNewestVersion;
    words = {};
    wordList.clear();
    insertMarker.Reset();
    preProcess.Reset();
    coverage.Reset();
    stepAttrMarkers.Reset();
}

void CRAAutoInsertSettings::Read(ArchiveReader& ar, int /*fileVersion*/)
{
    Reset();
    version = ar.ReadInt32();
    records::CheckNotNewer("auto-insert settings", version, kNewestVersion);
    words[0] = ar.ReadInt32();
    wordList = ar.ReadInt32Array();
    words[1] = ar.ReadInt32();
    if (version >= 104)
        words[2] = ar.ReadInt32();
    records::ReadInt32s(ar, words, 3, 10);
    insertMarker.Read(ar);
    words[13] = ar.ReadInt32();
    // From 102 the versioned pre-process form follows, at 101 the unversioned older form, and
    // below 101 none, leaving the defaults.
    if (version >= 102)
        preProcess.Read(ar);
    else if (version == 101)
        preProcess.ReadOlderForm(ar);
    if (version >= 103)
        coverage.Read(ar);
    if (version >= 105)
        stepAttrMarkers.Read(ar);
    // Word 15 follows the nested records only from version 102.
    if (version >= 102)
        words[14] = ar.ReadInt32();
}

}  // namespace lumo
