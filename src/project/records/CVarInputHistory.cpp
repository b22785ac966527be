/*
 * Reads the variable input history as three runs of the same count: all names, then all second
 * texts, then all entries. Element i of each list belongs together.
 */
#include "project/records/CVarInputHistory.h"

#include "platform/ArchiveReader.h"
#include "project/records/RecordReading.h"

namespace lumo {

void CVarInputHistory::Reset()
{
    version = kWrittenVersion;
    names.clear();
    secondTexts.clear();
    entries.clear();
}

void CVarInputHistory::Read(ArchiveReader& ar, int /*fileVersion*/)
{
    Reset();
    version = ar.ReadInt32();
    if (version < 101)
        records::RefuseVersion("variable input history", version);
    uint32_t count = records::ReadInt32Count(ar, "variable input history");
    for (uint32_t i = 0; i < count; ++i)
        names.push_back(ar.ReadString());
    for (uint32_t i = 0; i < count; ++i)
        secondTexts.push_back(ar.ReadString());
    for (uint32_t i = 0; i < count; ++i)
        entries.push_back(ReadEntry(ar, version));
}

CVarInputHistory::Entry CVarInputHistory::ReadEntry(ArchiveReader& ar, int32_t v)
{
    Entry entry;
    records::ReadInt32s(ar, entry.head);
    records::ReadRaw(ar, entry.block128);
    records::ReadInt32s(ar, entry.middle);
    // Records before 102 leave block256 zeroed, and records before 103 keep entry words 0, 0 and
    // 3.
    if (v >= 102)
        records::ReadRaw(ar, entry.block256);
    // In a version 103 record, a set byte gives entry words 5, 0 and 3.
    if (v >= 104) {
        records::ReadInt32s(ar, entry.entryWords);
    } else if (v == 103) {
        // One byte stood for the three words; set, it meant the fifth mode.
        if (ar.ReadByte() != 0)
            entry.entryWords[0] = 5;
    }
    return entry;
}

}  // namespace lumo
