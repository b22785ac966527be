#pragma once
// What a view filter can choose from the project of its report: the sources,
// their functions and steps in file order, the module tree and the test
// environment's module list; each under the name that `mxlumo filter` prints
// and reads back. The filter dialog lists them; the command line resolves
// names through them.

#include <string>
#include <unordered_map>
#include <vector>

namespace lumo {

class CRAFuncProp;
class CRAModuleProp;
class CRAProject;
class CRASourceProp;
class CRAStepSimple;

class FilterChoices {
public:
    // The first test environment and first profile of the project; empty
    // lists without them.
    explicit FilterChoices(const CRAProject& project);

    struct Function {
        CRAFuncProp* function;
        std::vector<CRAStepSimple*> steps;
    };
    struct Source {
        CRASourceProp* source;
        std::vector<Function> functions;
    };
    struct Module {
        CRAModuleProp* module;
        int depth;  // 0 for a child of the root module
    };

    const std::vector<Source>& Sources() const { return m_sources; }
    // The module tree depth first, without the root.
    const std::vector<Module>& ModuleTree() const { return m_moduleTree; }
    // The environment's module list.
    const std::vector<CRAModuleProp*>& ModuleList() const { return m_moduleList; }

    // The names used for printing and reading back.
    static std::string SourceName(const CRASourceProp& source);
    static std::string FunctionName(const CRAFuncProp& function);
    static std::string StepName(const CRAStepSimple& step);
    static std::string ModuleName(const CRAModuleProp& module);

    // Lookups by those names. Null when no object has the name; `ambiguous`
    // is set when more than one has it.
    CRASourceProp* FindSource(const std::string& name, bool& ambiguous) const;
    CRAFuncProp* FindFunction(const std::string& name, bool& ambiguous) const;
    CRAStepSimple* FindStep(const std::string& name, bool& ambiguous) const;
    CRAModuleProp* FindTreeModule(const std::string& name, bool& ambiguous) const;
    CRAModuleProp* FindListModule(const std::string& name, bool& ambiguous) const;

private:
    void AddModules(const CRAModuleProp& parent, int depth);

    std::vector<Source> m_sources;
    std::vector<Module> m_moduleTree;
    std::vector<CRAModuleProp*> m_moduleList;
    std::unordered_multimap<std::string, void*> m_sourceNames, m_functionNames, m_stepNames, m_treeNames, m_listNames;
};

}  // namespace lumo
