/*
 * Reads and writes the on/off export setting as a versioned archive record. Write always emits the
 * current layout, while Read also accepts the older layout that stored two code words.
 */
#include "app/CMXTPOnOffExportSetting.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"

namespace lumo {

void CMXTPOnOffExportSetting::Read(ArchiveReader& ar)
{
    const int32_t version = ar.ReadInt32();
    for (int32_t& word : words)
        word = ar.ReadInt32();
    // For example, a version 100 record holds the words, two codes and then the separator. A
    // version 101 record holds the words, the separator and then an encoding record.
    if (version <= kLastCodeWordsVersion) {
        encoding.first = ar.ReadInt32();
        encoding.second = ar.ReadInt32();
    }
    separator = ar.ReadString();
    if (version > kLastCodeWordsVersion)
        encoding.Read(ar);
}

void CMXTPOnOffExportSetting::Write(ArchiveWriter& ar) const
{
    ar.WriteInt32(kRecordVersion);
    for (int32_t word : words)
        ar.WriteInt32(word);
    ar.WriteString(separator);
    encoding.Write(ar);
}

}  // namespace lumo
