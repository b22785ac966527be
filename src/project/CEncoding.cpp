/*
 * Reads and writes the encoding record as five 32-bit words in a fixed order. Reading drops the
 * version word, and writing always emits kRecordVersion.
 */
#include "project/CEncoding.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"

namespace lumo {

void CEncoding::Read(ArchiveReader& ar)
{
    ar.ReadInt32();  // record version: not checked
    first = ar.ReadInt32();
    second = ar.ReadInt32();
    third = ar.ReadInt32();
    fourth = ar.ReadInt32();
}

void CEncoding::Write(ArchiveWriter& ar) const
{
    ar.WriteInt32(kRecordVersion);
    ar.WriteInt32(first);
    ar.WriteInt32(second);
    ar.WriteInt32(third);
    ar.WriteInt32(fourth);
}

}  // namespace lumo
