/*
 * Binds the manager's filters to a project, clears them, and reads or writes its record: a version
 * word, the current index, then the stored filters in order. The version is checked first, so a
 * newer record sets the newer-file flag and throws before the index or any filter changes.
 */
#include "project/CRAFilterMgr.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "project/NewerFileFlag.h"

namespace lumo {

CRAFilterMgr::CRAFilterMgr(CRAProject* project)
{
    SetProject(project);
    ClearAll();
}

void CRAFilterMgr::SetProject(CRAProject* project)
{
    m_project = project;
    for (CRARepViewFilter& filter : m_filters)
        filter.SetProject(project);
}

void CRAFilterMgr::ClearAll()
{
    for (CRARepViewFilter& filter : m_filters)
        filter.Clear(kFilterAll);
}

void CRAFilterMgr::Serialize(ArchiveReader& ar)
{
    int32_t version = ar.ReadInt32();
    if (version > kVersion) {
        SetNewerFileFlag();
        throw UserException(ar.FileName() + ": the filter manager record has version " + std::to_string(version) +
                            ", newer than this program reads (" + std::to_string(kVersion) + ")");
    }
    m_current = ar.ReadInt32();
    // Only the first five of the six filters are read, and the sixth keeps what it held. The index
    // is taken unchecked; CurrentFilter falls back to the first filter when it is out of range.
    for (size_t i = 0; i < kStoredFilters; ++i)
        m_filters[i].Serialize(ar);
}

void CRAFilterMgr::Serialize(ArchiveWriter& ar) const
{
    ar.WriteInt32(kVersion);
    ar.WriteInt32(m_current);
    for (size_t i = 0; i < kStoredFilters; ++i)
        m_filters[i].Serialize(ar);
}

}  // namespace lumo
