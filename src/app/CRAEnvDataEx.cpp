#include "app/CRAEnvDataEx.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"

namespace lumo {

void CRAEnvDataEx::ResetExtendedDefaults()
{
    m_extensionValue = kDefaultExtensionValue;
    // The program shows none of the extension's column lists: its four own
    // sets start empty at their version, the other three are unused.
    for (size_t i = 0; i < m_extensionColumnSets.size(); ++i) {
        const bool own = static_cast<int>(i) < kDefaultColumnSetsWithVersion;
        m_extensionColumnSets[i] = RepoColumnSet{own ? kDefaultColumnSetVersion : 0, {}};
    }
}

void CRAEnvDataEx::ReadExtension(ArchiveReader& ar)
{
    const int32_t version = ar.ReadInt32();
    if (version >= kFirstUnknownExtensionVersion) {
        ResetExtendedDefaults();
        return;
    }
    m_extensionValue = ar.ReadInt64();
    const int32_t count = ar.ReadInt32();
    if (count != kExtensionColumnSetCount)
        ar.ThrowBadData("the extension's column-set count is not 7");
    for (RepoColumnSet& set : m_extensionColumnSets)
        set = ReadColumnSet(ar);
}

void CRAEnvDataEx::WriteExtension(ArchiveWriter& ar) const
{
    ar.WriteInt32(kExtensionVersion);
    ar.WriteInt64(m_extensionValue);
    ar.WriteInt32(kExtensionColumnSetCount);
    for (const RepoColumnSet& set : m_extensionColumnSets)
        WriteColumnSet(ar, set);
}

}  // namespace lumo
