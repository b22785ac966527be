/*
 * Holds one test environment's model and keeps its raw-pointer indexes (the source map and the
 * write-step list) in line with the owning lists of sources, modules and profiles; HasChanges
 * polls the environment, its root module and every entry of the owning lists.
 */
#include "project/CRATestEnv.h"

#include "project/CRAFilterMgr.h"
#include "project/CRADynamicModule.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/records/CAnalogMonitorDataSet.h"
#include "project/CRAReportMgr.h"

namespace lumo {

CRATestEnv::CRATestEnv()
    : m_catalogue(std::make_unique<CRAReportMgr>()), m_analogMonitor(std::make_unique<CAnalogMonitorDataSet>())
{
    // The root module is a member and not in any list, so its parent is set here to make it report
    // the environment as its parent.
    m_root.SetParent(this);
}

CRATestEnv::~CRATestEnv()
{
    // Profiles own the functions and steps the other members point to.
    Empty();
}

CRAProject* CRATestEnv::Project() const
{
    return dynamic_cast<CRAProject*>(GetParent());
}

void CRATestEnv::Empty()
{
    // Non-owning pointer lists are cleared first, the source map is cleared before the sources it
    // points into, and profiles are cleared last.
    m_writeSteps.clear();
    m_dynamicModules.clear();
    m_modules.clear();
    m_root.DeleteSubModules();
    m_root.RemoveAll();
    m_sourceMap.clear();
    m_sources.clear();
    m_profiles.clear();
}

CRASourceProp* CRATestEnv::AppendSource(std::unique_ptr<CRASourceProp> source)
{
    source->SetParent(this);
    // A second source with the same key replaces the map entry, while both sources stay in the
    // list.
    m_sourceMap[source->Key()] = source.get();
    m_sources.push_back(std::move(source));
    return m_sources.back().get();
}

CRASourceProp* CRATestEnv::SourceByKey(SourceKey key) const
{
    auto it = m_sourceMap.find(key);
    return it == m_sourceMap.end() ? nullptr : it->second;
}

CRAModuleProp* CRATestEnv::AppendModule(std::unique_ptr<CRAModuleProp> module)
{
    module->SetParent(this);
    m_modules.push_back(std::move(module));
    return m_modules.back().get();
}

CRAProfile* CRATestEnv::InsertProfileFront(std::unique_ptr<CRAProfile> profile)
{
    profile->SetParent(this);
    // Project is null when the environment's parent is not a project.
    profile->FilterMgr().SetProject(Project());
    m_profiles.insert(m_profiles.begin(), std::move(profile));
    return m_profiles.front().get();
}

bool CRATestEnv::HasChanges() const
{
    // Returns at the first modified object.
    if (IsModified() || m_root.IsModified())
        return true;
    for (const auto& profile : m_profiles)
        if (profile->IsModified())
            return true;
    for (const auto& source : m_sources)
        if (source->IsModified())
            return true;
    for (const auto& module : m_modules)
        if (module->IsModified())
            return true;
    return false;
}

}  // namespace lumo
