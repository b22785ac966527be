#pragma once
// A function of a profile: its names, its source key and first line, its
// steps in order and by role, its relations to other functions and modules,
// and the settings stored with it.

#include "project/CRAObject.h"
#include "project/CRAStepSetting.h"
#include "project/StepAnalysisResults.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class CFuncBranchPairData;
class CRADecisionTree;
class CRAClassProp;
class CRAModuleProp;
class CRAProfile;
class CRASourceProp;
class CRAStepProp;
class CRAStepSimple;

class CRAFuncProp : public CRAObject {
public:
    CRAFuncProp();
    ~CRAFuncProp() override;

    // Function text A (the name) and text B (the qualified name).
    const std::string& Name() const { return m_name; }
    const std::string& QualifiedName() const { return m_qualifiedName; }
    // The qualified name, or the name when it is empty.
    const std::string& ShownName() const { return m_qualifiedName.empty() ? m_name : m_qualifiedName; }
    void SetNames(std::string name, std::string qualifiedName);

    // The function's first line ("function number"); step lines are relative to it.
    int32_t FirstLine() const { return m_firstLine; }
    void SetFirstLine(int32_t line) { m_firstLine = line; }
    // The function's period-measurement flag ("function switch").
    bool PeriodOn() const { return m_periodOn; }
    void SetPeriodOn(bool on) { m_periodOn = on; }
    bool Option() const { return m_option; }
    bool Option2() const { return m_option2; }
    SourceKey Key() const { return m_key; }
    void SetKey(SourceKey key) { m_key = key; }
    int32_t FunctionKind() const { return m_kind; }
    void SetFunctionKind(int32_t kind) { m_kind = kind; }
    const CRAStepSetting& StepSetting() const { return m_stepSetting; }
    int32_t ClassIndex() const { return m_classIndex; }
    const std::string& Signature() const { return m_signature; }

    // Steps in their order in the function (owned by the profile).
    int32_t StepCount() const { return static_cast<int32_t>(m_steps.size()); }
    CRAStepSimple* StepAt(size_t index) const { return index < m_steps.size() ? m_steps[index] : nullptr; }
    const std::vector<CRAStepSimple*>& Steps() const { return m_steps; }
    // Registers the step as the function's next step (parent, position).
    void AppendStep(CRAStepSimple* step);

    CRAProfile* Profile() const;
    // The source the function is defined in (found by its key when no
    // source list named it).
    CRASourceProp* Source() const;
    void SetSource(CRASourceProp* source) { m_source = source; }

    // The module that lists the function (or names it as its entry function).
    CRAModuleProp* Module() const { return m_module; }
    void SetModule(CRAModuleProp* module) { m_module = module; }
    // Modules that list the function, and modules that name it an entry function.
    const std::vector<CRAModuleProp*>& ListingModules() const { return m_listingModules; }
    const std::vector<CRAModuleProp*>& EntryModules() const { return m_entryModules; }
    void AddListingModule(CRAModuleProp* module);
    void AddEntryModule(CRAModuleProp* module);

    // Relations (function relation record).
    CRAFuncProp* ParentFunction() const { return m_parentFunction; }
    // Moves the function from its old parent's child list to the new one's.
    void SetParentFunction(CRAFuncProp* parent);
    const std::vector<CRAFuncProp*>& ChildFunctions() const { return m_children; }
    std::vector<CRAFuncProp*>& Callees() { return m_callees; }
    const std::vector<CRAFuncProp*>& Callees() const { return m_callees; }
    std::vector<std::string>& TextList() { return m_textList; }
    const std::vector<std::string>& TextList() const { return m_textList; }
    std::vector<CRAFuncProp*>& CallList() { return m_callList; }
    const std::vector<CRAFuncProp*>& CallList() const { return m_callList; }
    // Steps by role: entry, exit, third and fourth role.
    std::vector<CRAStepProp*>& RoleSteps(int role) { return m_roleSteps[role]; }
    const std::vector<CRAStepProp*>& RoleSteps(int role) const { return m_roleSteps[role]; }

    CRAClassProp* Class() const { return m_class; }
    void SetClass(CRAClassProp* cls) { m_class = cls; }
    CFuncBranchPairData& BranchPairs() { return *m_branchPairs; }
    const CFuncBranchPairData& BranchPairs() const { return *m_branchPairs; }
    CRADecisionTree& DecisionTree() { return *m_decisionTree; }
    // Flags per statement of the function's statement table (bit 31: reached).
    std::vector<uint32_t>& StatementFlags() { return m_statementFlags; }

    // Stored words the explorer keeps but does not interpret.
    struct Stored {
        int32_t wordA = 0;
        int32_t wordB = 0;
        int32_t wordC = -1;
        int32_t wordD = -1;
        int32_t wordE = -1;
        int32_t wordF = 0;
        std::vector<int32_t> calleeKeys;
        std::vector<int32_t> statementKinds;
        std::array<int32_t, 39> figures{};
        // Settings of files before 115: one word, or 144-byte records and texts.
        int32_t legacyWord = 0;
        std::vector<std::array<uint8_t, 144>> legacyRecords;
        std::vector<std::string> legacyTexts;
    };
    Stored& StoredFields() { return m_stored; }
    const Stored& StoredFields() const { return m_stored; }

    void UpdateCheckState() override;

    // Results of the last function analysis.
    FuncAnalysisResults& Analysis() { return m_analysis; }
    const FuncAnalysisResults& Analysis() const { return m_analysis; }

private:
    friend class FunctionRecordReader;

    std::string m_name;
    std::string m_qualifiedName;
    bool m_periodOn = false;
    int32_t m_firstLine = 0;
    bool m_option = false;
    bool m_option2 = true;
    SourceKey m_key;
    int32_t m_kind = 0;
    CRAStepSetting m_stepSetting;
    int32_t m_classIndex = -1;
    std::string m_signature;
    Stored m_stored;
    std::vector<CRAStepSimple*> m_steps;
    CRASourceProp* m_source = nullptr;
    CRAModuleProp* m_module = nullptr;
    std::vector<CRAModuleProp*> m_listingModules;
    std::vector<CRAModuleProp*> m_entryModules;
    CRAFuncProp* m_parentFunction = nullptr;
    std::vector<CRAFuncProp*> m_children;
    std::vector<CRAFuncProp*> m_callees;
    std::vector<std::string> m_textList;
    std::vector<CRAFuncProp*> m_callList;
    std::array<std::vector<CRAStepProp*>, 4> m_roleSteps;
    CRAClassProp* m_class = nullptr;
    std::unique_ptr<CFuncBranchPairData> m_branchPairs;
    std::unique_ptr<CRADecisionTree> m_decisionTree;
    std::vector<uint32_t> m_statementFlags;
    FuncAnalysisResults m_analysis;
};

}  // namespace lumo
