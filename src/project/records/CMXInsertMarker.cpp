/*
 * Reads the insert marker and the test point info it carries. Entries are stored in a map by name
 * with insert_or_assign, so when a name repeats, the entry read last wins. An old marker without
 * an info record becomes at most one plain entry.
 */
#include "project/records/CMXInsertMarker.h"

#include "platform/ArchiveReader.h"
#include "project/records/RecordReading.h"

namespace lumo {

void CIMTPParam::Read(ArchiveReader& ar, int32_t infoVersion)
{
    kind = ar.ReadUInt16();
    value1 = ar.ReadInt32();
    // Info records of version 100 or lower lack the second value; it is then 1.
    value2 = infoVersion > 100 ? ar.ReadInt32() : 1;
}

void CIMVarTPParam::Read(ArchiveReader& ar, int32_t infoVersion)
{
    param.Read(ar, infoVersion);
    text = ar.ReadString();
    records::ReadInt32s(ar, words1);
    records::ReadRaw(ar, block128);
    records::ReadInt32s(ar, words2);
    records::ReadRaw(ar, block256);
}

void CIMTPInfo::Read(ArchiveReader& ar)
{
    entries.clear();
    version = ar.ReadInt32();
    records::CheckNotNewer("test point info", version, kNewestVersion);
    uint32_t count = records::ReadInt32Count(ar, "test point info entry");
    for (uint32_t i = 0; i < count; ++i) {
        std::string name = ar.ReadString();
        uint16_t kind = ar.ReadUInt16();
        // Kinds are tested as bits, plain first: a kind with both bits, such as 0x210, is read as
        // a plain parameter.
        if (kind & kParamKind) {
            CIMTPParam param;
            param.Read(ar, version);
            entries.insert_or_assign(std::move(name), param);
        } else if (kind & kVarParamKind) {
            CIMVarTPParam param;
            param.Read(ar, version);
            entries.insert_or_assign(std::move(name), std::move(param));
        }
        // Entries of any other kind carry nothing and are dropped.
    }
}

void CMXInsertMarker::Reset()
{
    version = kNewestVersion;
    info = CIMTPInfo();
    words = {};
}

void CMXInsertMarker::Read(ArchiveReader& ar)
{
    Reset();
    version = ar.ReadInt32();
    records::CheckNotNewer("insert marker", version, kNewestVersion);
    if (version >= 102) {
        info.Read(ar);
    } else {
        // Older markers named a single test point function.
        std::string name = ar.ReadString();
        // An empty name adds no entry, leaving the info empty.
        if (!name.empty())
            info.entries.insert_or_assign(std::move(name), CIMTPParam{CIMTPInfo::kParamKind, 1, 1});
    }
    // The first three words are always present; the fourth stays zero from Reset before version
    // 101.
    records::ReadInt32s(ar, words, 0, 3);
    if (version >= 101)
        words[3] = ar.ReadInt32();
}

}  // namespace lumo
