/*
 * Write always stores kRecordVersion and Read drops whatever version it finds, so the two must
 * keep the same field order.
 */
#include "app/CImpRepoSetting.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"

namespace lumo {

void CImpRepoSetting::Read(ArchiveReader& ar)
{
    ar.ReadInt32();  // version: not checked
    for (int32_t& word : words)
        word = ar.ReadInt32();
    texts = ar.ReadStringArray();
    format.Read(ar);
}

void CImpRepoSetting::Write(ArchiveWriter& ar) const
{
    ar.WriteInt32(kRecordVersion);
    for (int32_t word : words)
        ar.WriteInt32(word);
    ar.WriteStringArray(texts);
    format.Write(ar);
}

}  // namespace lumo
