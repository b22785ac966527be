#pragma once
// The module ids of a profile: 8-bit numbers 1..255 given to modules by name
// (0: no id). Ids are read by module name and bound to the module objects
// once the environment's module tree exists.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumo {

class ArchiveReader;
class CRAModuleProp;

class CModuleIDMgr {
public:
    static constexpr int32_t kTableVersion = 101;

    CModuleIDMgr() { Reset(); }
    void Reset();

    // The module's id; a module without one gets the lowest free id (0 when
    // all 255 are in use).
    int IdOf(const CRAModuleProp* module);
    // The module's id without giving one; 0 when it has none.
    int FindId(const CRAModuleProp* module) const;
    void ReleaseId(int id);
    bool IsIdInUse(int id) const;

    // The module-id table record; a table version above 101 is a user exception.
    void Read(ArchiveReader& ar);
    // Binds the ids read by name to the modules of the tree under root, then
    // forgets the names.
    void BindNames(CRAModuleProp& root);
    // Older files: every module of the tree under root (root excluded) gets an id.
    void GiveIdsToAll(CRAModuleProp& root);

    void SetRememberNewIds(bool remember) { m_rememberNew = remember; }
    const std::set<int>& NewIds() const { return m_newIds; }
    const std::vector<int32_t>& IdsInReadOrder() const { return m_readOrder; }
    const std::map<std::string, int32_t>& NamesRead() const { return m_names; }

private:
    void MarkUsed(int id);

    std::array<uint32_t, 8> m_used{};
    std::map<std::string, int32_t> m_names;
    std::unordered_map<const CRAModuleProp*, int> m_ids;
    std::vector<int32_t> m_readOrder;
    bool m_rememberNew = false;
    std::set<int> m_newIds;
};

}  // namespace lumo
