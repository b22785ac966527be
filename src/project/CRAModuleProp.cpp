/*
 * Manages a tree of modules that owns its sub-modules and lists functions through the inherited
 * list. Searches, step detection and the modified flag walk the tree depth first. A check-state
 * change is pushed down to the functions with steps, their sources and every sub-module, and the
 * direct parent module then recomputes its state.
 */
#include "project/CRAModuleProp.h"

#include "project/CRAFuncProp.h"
#include "project/CRASourceProp.h"
#include "project/CheckStateRules.h"

namespace lumo {

CRAModuleProp* CRAModuleProp::SubModuleAt(size_t index) const
{
    return index < m_subModules.size() ? m_subModules[index].get() : nullptr;
}

CRAModuleProp* CRAModuleProp::AppendSubModule(std::unique_ptr<CRAModuleProp> module)
{
    // The sub-module gets both links: the module link used by TopModule and the check-state
    // updates, and the object link used for ancestor lookups.
    module->m_parentModule = this;
    module->SetParent(this);
    m_subModules.push_back(std::move(module));
    return m_subModules.back().get();
}

CRAModuleProp* CRAModuleProp::FindByName(const std::string& name)
{
    if (m_name == name)
        return this;
    for (const auto& sub : m_subModules)
        if (CRAModuleProp* found = sub->FindByName(name))
            return found;
    return nullptr;
}

CRAModuleProp* CRAModuleProp::TopModule()
{
    CRAModuleProp* module = this;
    while (module->m_parentModule != nullptr)
        module = module->m_parentModule;
    return module;
}

bool CRAModuleProp::ContainsSteps() const
{
    for (CRAFuncProp* function : Functions())
        if (function != nullptr && function->StepCount() > 0)
            return true;
    for (const auto& sub : m_subModules)
        if (sub->ContainsSteps())
            return true;
    return false;
}

bool CRAModuleProp::IsModified() const
{
    if (CRAFuncList::IsModified())
        return true;
    for (const auto& sub : m_subModules)
        if (sub->IsModified())
            return true;
    return false;
}

void CRAModuleProp::SetCheckState(CheckState state, bool propagate)
{
    // An unchanged state returns before propagating, so children that differ from a module already
    // in that state are left as they are.
    if (state == GetCheckState())
        return;
    StoreCheckState(state);
    // Mixed is never pushed down. Each sub-module that changes also makes this module recompute.
    // Only one level of parent is updated, since UpdateCheckState does not climb further.
    if (propagate && state != CheckState::Mixed) {
        for (CRAFuncProp* function : Functions()) {
            if (function == nullptr || function->StepCount() == 0)
                continue;
            function->SetCheckState(state, false);
            if (CRASourceProp* source = function->Source())
                source->UpdateCheckState();
        }
        for (const auto& sub : m_subModules)
            sub->SetCheckState(state, true);
    }
    if (m_parentModule != nullptr)
        m_parentModule->UpdateCheckState();
}

void CRAModuleProp::UpdateCheckState()
{
    CommonCheckState common;
    for (CRAFuncProp* function : Functions())
        if (function != nullptr && function->StepCount() > 0)
            common.Add(function->GetCheckState());
    for (const auto& sub : m_subModules)
        if (sub->ContainsSteps())
            common.Add(sub->GetCheckState());
    if (common.HasAny())
        StoreCheckState(common.Result());
}

void CRAModuleProp::OnFunctionAddedWhileReading(CRAFuncProp* function)
{
    function->AddListingModule(this);
}

}  // namespace lumo
