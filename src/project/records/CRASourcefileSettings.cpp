/*
 * Reads the source file settings record. The fixed fields come first in stored order, then words 9
 * to 12 and the version 105 fields, each only when the record's version holds it; every other
 * field keeps Reset's defaults.
 */
#include "project/records/CRASourcefileSettings.h"

#include "platform/ArchiveReader.h"
#include "project/records/RecordReading.h"

namespace lumo {

void CRASourcefileSettings::Reset()
{
    version = kNewestVersion;
    switchA = true;
    switchB = false;
    textA = textB = textC = textD = textE = textF = textG = {};
    textH = "int";
    textI = "1";
    textJ = "0";
    words = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 32};
}

void CRASourcefileSettings::Read(ArchiveReader& ar, int /*fileVersion*/)
{
    // Reset supplies the defaults that older records rely on, such as word 13 at 32 and textH
    // "int".
    Reset();
    version = ar.ReadInt32();
    records::CheckNotNewer("source file settings", version, kNewestVersion);
    switchA = ar.ReadBool();
    textA = ar.ReadString();
    switchB = ar.ReadBool();
    textB = ar.ReadString();
    textC = ar.ReadString();
    words[0] = ar.ReadInt32();
    textD = ar.ReadString();
    records::ReadInt32s(ar, words, 1, 3);
    textE = ar.ReadString();
    words[4] = ar.ReadInt32();
    textF = ar.ReadString();
    words[5] = ar.ReadInt32();
    textG = ar.ReadString();
    records::ReadInt32s(ar, words, 6, 2);
    // Words 9 to 12 stand in this order; each came with its own version.
    if (version >= 102)
        words[8] = ar.ReadInt32();
    else
        words[8] = 0;  // older records meant 0 here, a new one starts at 1
    if (version >= 103)
        words[9] = ar.ReadInt32();
    if (version >= 104)
        words[10] = ar.ReadInt32();
    // A version 101 record stores word 12 directly after word 8, with no words 9 to 11 between
    // them.
    if (version >= 101)
        words[11] = ar.ReadInt32();
    if (version >= 105) {
        textH = ar.ReadString();
        textI = ar.ReadString();
        textJ = ar.ReadString();
        words[12] = ar.ReadInt32();
    }
}

}  // namespace lumo
