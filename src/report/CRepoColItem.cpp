/*
 * Serializes column items field by field into archives: each derived Read and Write handles its
 * base class first and then its own fields. A colour column is therefore stored as the item
 * record, then the four layout words, then four more words and the match text. Read and Write must
 * list fields in the same order, or stored columns come back shifted.
 */
#include "report/CRepoColItem.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"

namespace lumo {

void CRepoColItem::Read(ArchiveReader& ar)
{
    kind = ar.ReadInt32();
    title = ar.ReadString();
    visible = ar.ReadBool();
}

void CRepoColItem::Write(ArchiveWriter& ar) const
{
    ar.WriteInt32(kind);
    ar.WriteString(title);
    ar.WriteBool(visible);
}

void CRepoWndCol::Read(ArchiveReader& ar)
{
    CRepoColItem::Read(ar);
    width = ar.ReadInt32();
    valueFormat = ar.ReadInt32();
    valueSubFormat = ar.ReadInt32();
    layoutWord4 = ar.ReadInt32();
}

void CRepoWndCol::Write(ArchiveWriter& ar) const
{
    CRepoColItem::Write(ar);
    ar.WriteInt32(width);
    ar.WriteInt32(valueFormat);
    ar.WriteInt32(valueSubFormat);
    ar.WriteInt32(layoutWord4);
}

void CRepoWndColorCol::Read(ArchiveReader& ar)
{
    CRepoWndCol::Read(ar);
    colorWord1 = ar.ReadInt32();
    titleId = ar.ReadInt32();
    textColor = ar.ReadInt32();
    backColor = ar.ReadInt32();
    matchText = ar.ReadString();
}

void CRepoWndColorCol::Write(ArchiveWriter& ar) const
{
    CRepoWndCol::Write(ar);
    ar.WriteInt32(colorWord1);
    ar.WriteInt32(titleId);
    ar.WriteInt32(textColor);
    ar.WriteInt32(backColor);
    ar.WriteString(matchText);
}

}  // namespace lumo
