/*
 * Reads and writes the source data format record: a version word, then the words in the order they
 * were added. Fields that an older version lacks get their defaults instead of being read, and
 * writing always puts out the full layout of the current version.
 */
#include "app/CSrcDataFormat.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"

namespace lumo {

void CSrcDataFormat::Read(ArchiveReader& ar)
{
    const int32_t version = ar.ReadInt32();
    if (version >= kFirstUnknownVersion) {
        ResetToDefaults();
        return;
    }
    word1 = ar.ReadInt32();
    word2 = ar.ReadInt32();
    word3 = ar.ReadInt32();
    if (version < kWords4And5Version) {
        ar.ReadInt32();  // an older word, dropped
        word4 = 0;
        word5 = 0;
        flag = false;
    } else {
        word4 = ar.ReadInt32();
        word5 = ar.ReadInt32();
        flag = ar.ReadBool();
    }
    // A version-200 record carries words 4 and 5 and the switch but not word 7, so word 7 becomes
    // 1 and the text is left empty.
    if (version <= kLastWithoutWord7Version) {
        word7 = 1;
        text.clear();
    } else {
        word7 = ar.ReadInt32();
        text = ar.ReadString();
    }
}

void CSrcDataFormat::Write(ArchiveWriter& ar) const
{
    ar.WriteInt32(kRecordVersion);
    ar.WriteInt32(word1);
    ar.WriteInt32(word2);
    ar.WriteInt32(word3);
    ar.WriteInt32(word4);
    ar.WriteInt32(word5);
    ar.WriteBool(flag);
    ar.WriteInt32(word7);
    ar.WriteString(text);
}

}  // namespace lumo
