/*
 * Keeps a 256-bit used-id set (8 words of 32 bits) and a map from module pointers to ids. Read
 * stores ids by module name, and BindNames then moves them onto the matching modules in the tree.
 * IdOf hands out the lowest free id to any module that still has none.
 */
#include "project/CModuleIDMgr.h"

#include "platform/ArchiveReader.h"
#include "platform/Exceptions.h"
#include "project/CRAModuleProp.h"

namespace lumo {

void CModuleIDMgr::Reset()
{
    m_used.fill(0);
    m_used[0] = 1;  // id 0 means "no id"
    m_names.clear();
    m_ids.clear();
    m_readOrder.clear();
    m_newIds.clear();
}

bool CModuleIDMgr::IsIdInUse(int id) const
{
    // The id selects word id/32 and bit id%32; for example, id 37 is bit 5 of word 1.
    return id >= 0 && id < 256 && (m_used[id / 32] & (1u << (id % 32))) != 0;
}

void CModuleIDMgr::MarkUsed(int id)
{
    if (id >= 0 && id < 256)
        m_used[id / 32] |= 1u << (id % 32);
}

void CModuleIDMgr::ReleaseId(int id)
{
    // Id 0 is never freed, so it stays reserved. Every module bound to the released id loses it.
    if (id > 0 && id < 256)
        m_used[id / 32] &= ~(1u << (id % 32));
    for (auto it = m_ids.begin(); it != m_ids.end();)
        it = it->second == id ? m_ids.erase(it) : std::next(it);
}

int CModuleIDMgr::FindId(const CRAModuleProp* module) const
{
    auto it = m_ids.find(module);
    return it == m_ids.end() ? 0 : it->second;
}

int CModuleIDMgr::IdOf(const CRAModuleProp* module)
{
    if (int id = FindId(module))
        return id;
    for (int id = 1; id < 256; ++id) {
        if (IsIdInUse(id))
            continue;
        MarkUsed(id);
        m_ids[module] = id;
        // Only ids handed out here are recorded as new; ids bound from a file are not.
        if (m_rememberNew)
            m_newIds.insert(id);
        return id;
    }
    return 0;
}

void CModuleIDMgr::Read(ArchiveReader& ar)
{
    int32_t version = ar.ReadInt32();
    if (version > kTableVersion)
        throw UserException(ar.FileName() + ": module-id table version " + std::to_string(version) +
                            " is newer than this program reads (" + std::to_string(kTableVersion) + ")");
    int32_t count = ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = ar.ReadInt32();
        m_names[ar.ReadString()] = id;
    }
    if (version >= 101) {
        int32_t orderCount = ar.ReadInt32();
        for (int32_t i = 0; i < orderCount; ++i)
            m_readOrder.push_back(ar.ReadInt32());
    } else {
        // Tables older than version 101 carry 32 bytes in place of the order list, and those bytes
        // are skipped.
        ar.Skip(8 * 4);
    }
}

void CModuleIDMgr::BindNames(CRAModuleProp& root)
{
    for (const auto& [name, id] : m_names) {
        // Ids outside 1..255, and names not found in the tree, are dropped.
        if (id <= 0 || id >= 256)
            continue;
        if (CRAModuleProp* module = root.FindByName(name)) {
            m_ids[module] = id;
            MarkUsed(id);
        }
    }
    m_names.clear();
}

void CModuleIDMgr::GiveIdsToAll(CRAModuleProp& root)
{
    for (const auto& sub : root.SubModules()) {
        IdOf(sub.get());
        GiveIdsToAll(*sub);
    }
}

}  // namespace lumo
