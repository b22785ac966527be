/*
 * Walks the project's first test environment once and keeps flat lists of its sources, functions,
 * steps and modules, plus one name multimap per kind of object. The dialog lists and the name
 * lookups both come from this one snapshot. The stored pointers are the project's own objects, and
 * every lookup goes through Find.
 */
#include "filter/FilterChoices.h"

#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "project/CRATestEnv.h"

namespace lumo {
namespace {

// Equal keys sit together in an unordered multimap, so checking two steps along the range tells
// whether a name occurs more than once; the object returned is the first of the range.
void* Find(const std::unordered_multimap<std::string, void*>& names, const std::string& name, bool& ambiguous)
{
    const auto [first, last] = names.equal_range(name);
    ambiguous = first != last && std::next(first) != last;
    return first == last ? nullptr : first->second;
}

}  // namespace

FilterChoices::FilterChoices(const CRAProject& project)
{
    CRATestEnv* env = project.FirstTestEnv();
    // A profile exists only when the environment does, so env is non-null past the return below.
    CRAProfile* profile = env != nullptr ? env->FirstProfile() : nullptr;
    if (profile == nullptr)
        return;
    for (const auto& source : env->Sources()) {
        Source entry{source.get(), {}};
        m_sourceNames.emplace(SourceName(*source), source.get());
        // A source without functions in the profile still gets an entry, with an empty function
        // list.
        if (const auto* functions = profile->FunctionsOfSource(source->Key()))
            for (const auto& function : *functions) {
                entry.functions.push_back({function.get(), function->Steps()});
                m_functionNames.emplace(FunctionName(*function), function.get());
                for (CRAStepSimple* step : function->Steps())
                    m_stepNames.emplace(StepName(*step), step);
            }
        m_sources.push_back(std::move(entry));
    }
    // The tree starts at the root's children, so the root itself is neither listed nor named.
    AddModules(env->RootModule(), 0);
    for (const auto& module : env->Modules()) {
        m_moduleList.push_back(module.get());
        // Tree names and list names sit in separate maps, so a module can be unique in one and
        // ambiguous in the other.
        m_listNames.emplace(ModuleName(*module), module.get());
    }
}

void FilterChoices::AddModules(const CRAModuleProp& parent, int depth)
{
    for (const auto& module : parent.SubModules()) {
        m_moduleTree.push_back({module.get(), depth});
        m_treeNames.emplace(ModuleName(*module), module.get());
        AddModules(*module, depth + 1);
    }
}

std::string FilterChoices::SourceName(const CRASourceProp& source) { return source.StoredPath(); }

std::string FilterChoices::FunctionName(const CRAFuncProp& function) { return function.ShownName(); }

std::string FilterChoices::StepName(const CRAStepSimple& step)
{
    const CRAFuncProp* function = step.Function();
    const CRASourceProp* source = function != nullptr ? function->Source() : nullptr;
    // For source src/a.c, function main and step text return 0, this gives src/a.c::main::return
    // 0; with no function it becomes ::::return 0.
    return (source ? source->StoredPath() : std::string()) + "::" + (function ? function->Name() : "") +
           "::" + step.DisplayText();
}

std::string FilterChoices::ModuleName(const CRAModuleProp& module) { return module.Name(); }

CRASourceProp* FilterChoices::FindSource(const std::string& name, bool& ambiguous) const
{
    // The cast holds because each map is filled with one type of object only, and each Find* reads
    // its own map.
    return static_cast<CRASourceProp*>(Find(m_sourceNames, name, ambiguous));
}

CRAFuncProp* FilterChoices::FindFunction(const std::string& name, bool& ambiguous) const
{
    return static_cast<CRAFuncProp*>(Find(m_functionNames, name, ambiguous));
}

CRAStepSimple* FilterChoices::FindStep(const std::string& name, bool& ambiguous) const
{
    return static_cast<CRAStepSimple*>(Find(m_stepNames, name, ambiguous));
}

CRAModuleProp* FilterChoices::FindTreeModule(const std::string& name, bool& ambiguous) const
{
    return static_cast<CRAModuleProp*>(Find(m_treeNames, name, ambiguous));
}

CRAModuleProp* FilterChoices::FindListModule(const std::string& name, bool& ambiguous) const
{
    return static_cast<CRAModuleProp*>(Find(m_listNames, name, ambiguous));
}

}  // namespace lumo
