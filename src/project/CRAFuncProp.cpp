/*
 * Builds a function with its own branch-pair data and decision tree, and keeps its links to steps,
 * modules and its parent function consistent. The check state is taken in common from the
 * function's steps.
 */
#include "project/CRAFuncProp.h"

#include "project/CFuncBranchPairData.h"
#include "project/CRAProfile.h"
#include "project/CRAStepSimple.h"
#include "project/CRATestEnv.h"
#include "project/CheckStateRules.h"

#include <algorithm>

namespace lumo {

CRAFuncProp::CRAFuncProp()
    : m_branchPairs(std::make_unique<CFuncBranchPairData>()), m_decisionTree(std::make_unique<CRADecisionTree>())
{
    m_branchPairs->SetParent(this);
}

CRAFuncProp::~CRAFuncProp() = default;

void CRAFuncProp::SetNames(std::string name, std::string qualifiedName)
{
    m_name = std::move(name);
    m_qualifiedName = std::move(qualifiedName);
}

void CRAFuncProp::AppendStep(CRAStepSimple* step)
{
    step->SetParent(this);
    // The position is the count before the push, so the first step gets 0.
    step->SetPositionInFunction(StepCount());
    m_steps.push_back(step);
}

CRASourceProp* CRAFuncProp::Source() const
{
    if (m_source != nullptr)
        return m_source;
    CRATestEnv* env = const_cast<CRAFuncProp*>(this)->GetTestEnv();
    return env != nullptr ? env->SourceByKey(m_key) : nullptr;
}

CRAProfile* CRAFuncProp::Profile() const
{
    return FindAncestor<CRAProfile>(GetParent());
}

void CRAFuncProp::AddListingModule(CRAModuleProp* module)
{
    if (std::find(m_listingModules.begin(), m_listingModules.end(), module) == m_listingModules.end())
        m_listingModules.push_back(module);
    // A listing module becomes the module only when none is set, while AddEntryModule always takes
    // over, so an entry module wins whatever the order of calls.
    if (m_module == nullptr)
        m_module = module;
}

void CRAFuncProp::AddEntryModule(CRAModuleProp* module)
{
    if (std::find(m_entryModules.begin(), m_entryModules.end(), module) == m_entryModules.end())
        m_entryModules.push_back(module);
    m_module = module;
}

void CRAFuncProp::SetParentFunction(CRAFuncProp* parent)
{
    // Returning early on the same parent keeps the function from being pushed twice onto that
    // parent's child list.
    if (m_parentFunction == parent)
        return;
    if (m_parentFunction != nullptr)
        std::erase(m_parentFunction->m_children, this);
    m_parentFunction = parent;
    if (parent != nullptr)
        parent->m_children.push_back(this);
}

void CRAFuncProp::UpdateCheckState()
{
    CommonCheckState common;
    for (CRAStepSimple* step : m_steps)
        common.Add(step->GetCheckState());
    if (common.HasAny())
        StoreCheckState(common.Result());
}

}  // namespace lumo
