#pragma once
// A module of the target program: a named group of functions with its
// sub-modules, its entry and exit functions and its entry and exit steps.

#include "project/CRAFuncList.h"

#include <memory>
#include <string>
#include <vector>

namespace lumo {

class CRAStepProp;

class CRAModuleProp : public CRAFuncList {
public:
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Path() const { return m_path; }

    CRAModuleProp* ParentModule() const { return m_parentModule; }
    const std::vector<std::unique_ptr<CRAModuleProp>>& SubModules() const { return m_subModules; }
    size_t SubModuleCount() const { return m_subModules.size(); }
    CRAModuleProp* SubModuleAt(size_t index) const;
    // Detaches the module from any previous parent module and appends it.
    CRAModuleProp* AppendSubModule(std::unique_ptr<CRAModuleProp> module);
    void DeleteSubModules() { m_subModules.clear(); }

    // This module if its name equals (with case), else the first match among
    // the sub-modules, depth first.
    CRAModuleProp* FindByName(const std::string& name);
    // Follows the parent-module links to the top.
    CRAModuleProp* TopModule();
    // True when any function of the module tree has steps.
    bool ContainsSteps() const;

    std::vector<CRAFuncProp*>& EntryFunctions() { return m_entryFunctions; }
    std::vector<CRAFuncProp*>& ExitFunctions() { return m_exitFunctions; }
    std::vector<CRAStepProp*>& EntrySteps() { return m_entrySteps; }
    std::vector<CRAStepProp*>& ExitSteps() { return m_exitSteps; }
    const std::vector<CRAFuncProp*>& EntryFunctions() const { return m_entryFunctions; }
    const std::vector<CRAFuncProp*>& ExitFunctions() const { return m_exitFunctions; }
    const std::vector<CRAStepProp*>& EntrySteps() const { return m_entrySteps; }
    const std::vector<CRAStepProp*>& ExitSteps() const { return m_exitSteps; }

    bool IsModified() const override;
    void SetCheckState(CheckState state, bool propagate) override;
    void UpdateCheckState() override;

    struct Stored {
        int32_t word = 0;
        std::string text1;
        int32_t number = 0;
        std::string text2;
    };
    Stored& StoredFields() { return m_stored; }
    const Stored& StoredFields() const { return m_stored; }

protected:
    void OnFunctionAddedWhileReading(CRAFuncProp* function) override;

private:
    friend class ModuleRecordReader;

    std::string m_name;
    std::string m_path;
    Stored m_stored;
    CRAModuleProp* m_parentModule = nullptr;
    std::vector<std::unique_ptr<CRAModuleProp>> m_subModules;
    std::vector<CRAFuncProp*> m_entryFunctions;
    std::vector<CRAFuncProp*> m_exitFunctions;
    std::vector<CRAStepProp*> m_entrySteps;
    std::vector<CRAStepProp*> m_exitSteps;
};

}  // namespace lumo
