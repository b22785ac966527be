/*
 * Reads the write-variable history: two string arrays, then a count and that many parameter
 * records. Each parameter carries its own version, no newer than 100, along with its words,
 * switches, uint64 values and texts.
 */
#include "project/records/CWriteVarHistory.h"

#include "platform/ArchiveReader.h"
#include "project/records/RecordReading.h"

namespace lumo {

void CWriteVarParam::Read(ArchiveReader& ar)
{
    version = ar.ReadInt32();
    records::CheckNotNewer("write-variable parameter", version, kNewestVersion);
    records::ReadInt32s(ar, headWords);
    switch1 = ar.ReadBool();
    records::ReadInt32s(ar, middleWords);
    switch2 = ar.ReadBool();
    uint32_t count = records::ReadInt32Count(ar, "write-variable value");
    // There is no Reset here: every field is overwritten and values is cleared first, so a reused
    // parameter carries nothing over.
    values.clear();
    for (uint32_t i = 0; i < count; ++i)
        values.push_back(ar.ReadUInt64());
    texts = ar.ReadStringArray();
}

void CWriteVarHistory::Reset()
{
    version = kNewestVersion;
    names.clear();
    secondTexts.clear();
    params.clear();
}

void CWriteVarHistory::Read(ArchiveReader& ar, int /*fileVersion*/)
{
    Reset();
    version = ar.ReadInt32();
    records::CheckNotNewer("write-variable history", version, kNewestVersion);
    names = ar.ReadStringArray();
    secondTexts = ar.ReadStringArray();
    uint32_t count = records::ReadInt32Count(ar, "write-variable parameter");
    for (uint32_t i = 0; i < count; ++i)
        params.emplace_back().Read(ar);
}

}  // namespace lumo
