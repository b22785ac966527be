#pragma once
// A test environment: the model of one build of the target (sources,
// modules, profiles with their functions and steps), its report catalogue
// and its class table.

#include "project/CRAClassMgr.h"
#include "project/CRAModuleProp.h"
#include "project/CRAObject.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace lumo {

class CAnalogMonitorDataSet;
class CRADynamicModule;
class CRAProfile;
class CRAProject;
class CRAReportMgr;
class CRASourceProp;
class CRAStepWriteVarProp;

class CRATestEnv : public CRAObject {
public:
    CRATestEnv();
    ~CRATestEnv() override;

    CRATestEnv* GetTestEnv() override { return this; }
    CRAProject* Project() const;

    // Deletes profiles, sources, modules and dynamic modules.
    void Empty();

    CRAModuleProp& RootModule() { return m_root; }
    const CRAModuleProp& RootModule() const { return m_root; }

    const std::vector<std::unique_ptr<CRASourceProp>>& Sources() const { return m_sources; }
    // Appends the source and enters it in the source map.
    CRASourceProp* AppendSource(std::unique_ptr<CRASourceProp> source);
    CRASourceProp* SourceByKey(SourceKey key) const;

    const std::vector<std::unique_ptr<CRAModuleProp>>& Modules() const { return m_modules; }
    CRAModuleProp* AppendModule(std::unique_ptr<CRAModuleProp> module);

    const std::vector<std::unique_ptr<CRAProfile>>& Profiles() const { return m_profiles; }
    CRAProfile* FirstProfile() const { return m_profiles.empty() ? nullptr : m_profiles.front().get(); }
    // Profiles are inserted at the front: the last one read becomes the first.
    CRAProfile* InsertProfileFront(std::unique_ptr<CRAProfile> profile);

    std::vector<std::unique_ptr<CRADynamicModule>>& DynamicModules() { return m_dynamicModules; }
    const std::vector<std::unique_ptr<CRADynamicModule>>& DynamicModules() const { return m_dynamicModules; }

    CRAReportMgr& Catalogue() { return *m_catalogue; }
    const CRAReportMgr& Catalogue() const { return *m_catalogue; }
    CRAClassMgr& ClassTable() { return m_classes; }
    const CRAClassMgr& ClassTable() const { return m_classes; }
    CAnalogMonitorDataSet& AnalogMonitorData() { return *m_analogMonitor; }
    std::vector<CRAStepWriteVarProp*>& WriteSteps() { return m_writeSteps; }

    bool EnvironmentSwitch() const { return m_switch; }
    void SetEnvironmentSwitch(bool on) { m_switch = on; }
    bool OptionA() const { return m_optionA; }
    bool OptionB() const { return m_optionB; }
    void SetOptions(bool a, bool b)
    {
        m_optionA = a;
        m_optionB = b;
    }
    // Set when the environment file was read to its end.
    bool IsLoaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }

    // True when a profile, source or module changed since reading.
    bool HasChanges() const;

private:
    CRAModuleProp m_root;
    std::vector<std::unique_ptr<CRADynamicModule>> m_dynamicModules;
    bool m_optionA = false;
    bool m_optionB = false;
    std::vector<std::unique_ptr<CRASourceProp>> m_sources;
    std::vector<std::unique_ptr<CRAModuleProp>> m_modules;
    std::vector<std::unique_ptr<CRAProfile>> m_profiles;
    std::unordered_map<SourceKey, CRASourceProp*> m_sourceMap;
    std::unique_ptr<CRAReportMgr> m_catalogue;
    bool m_switch = true;
    bool m_loaded = false;
    std::unique_ptr<CAnalogMonitorDataSet> m_analogMonitor;
    CRAClassMgr m_classes;
    std::vector<CRAStepWriteVarProp*> m_writeSteps;
};

}  // namespace lumo
