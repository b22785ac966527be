#pragma once
// A profile of a test environment: it owns every function and step of the
// environment, grouped per source key, and the tables that map what test
// report records carry (step references, test point numbers) to steps.

#include "project/CEncoding.h"
#include "project/CModuleIDMgr.h"
#include "project/CRAObject.h"
#include "project/CRAStepExecManager.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumo {

class CRAAutoInsertSettings;
class CRAFilterMgr;
class CRAFuncProp;
class CRAProject;
class CRASourceProp;
class CRAStepSimple;

class CRAProfile : public CRAObject {
public:
    using FunctionList = std::vector<std::unique_ptr<CRAFuncProp>>;
    using StepList = std::vector<std::unique_ptr<CRAStepSimple>>;
    // Size of the hash table whose bucket order older files follow.
    static constexpr uint32_t kFunctionTableHashSize = 17;
    static constexpr size_t kMaxValues = 17;

    CRAProfile();
    ~CRAProfile() override;

    // Deletes every function and step and restores the defaults.
    void Reset();

    CRATestEnv* TestEnv() const;
    CRAProject* Project() const;

    // Profile tag: 8 characters ("MX70" at construction).
    std::string Tag() const;
    void SetTag(const std::string& tag);

    // Functions per source key.
    const FunctionList* FunctionsOfSource(SourceKey key) const;
    CRAFuncProp* FunctionByRef(FunctionRef ref) const;
    // Creates the function list of the key together with its empty step lists.
    void EnsureSourceTables(SourceKey key);
    CRAFuncProp* AppendFunction(SourceKey key, std::unique_ptr<CRAFuncProp> function);
    // Source keys of the function table in ascending order, and in the bucket
    // order of the hash table that files before 224 follow.
    std::vector<SourceKey> FunctionKeysAscending() const;
    std::vector<SourceKey> FunctionKeysInBucketOrder() const;
    bool HasFunctions() const;

    // Steps per source key, with their positions by step number.
    const StepList* StepsOfSource(SourceKey key) const;
    // Registers the step under the key (the step's number must be set),
    // creating the key's step tables when missing. Returns the registered step.
    CRAStepSimple* RegisterStep(SourceKey key, std::unique_ptr<CRAStepSimple> step);
    // Null when the key or number is unknown; a stale position is an
    // invalid-argument error.
    CRAStepSimple* FindStep(SourceKey key, StepNumber number) const;
    CRAStepSimple* FindStep(StepRef ref) const { return FindStep(ref.key, ref.number); }

    // The test point table: numbers 0, 1, ... in source-list and step order.
    void BuildTestPointTable();
    size_t TestPointCount() const { return m_testPoints.size(); }
    CRAStepSimple* FindStepByTestPoint(TestPointNumber number) const;
    CRASourceProp* SourceOfTestPoint(TestPointNumber number) const;
    // False when the number has no step or the step no function.
    bool SourceKeyOfTestPoint(TestPointNumber number, SourceKey& key) const;
    bool StepNumberOfTestPoint(TestPointNumber number, StepNumber& stepNumber) const;

    // The sources this profile covers, in order; the key set.
    std::vector<CRASourceProp*>& SourceList() { return m_sourceList; }
    const std::vector<CRASourceProp*>& SourceList() const { return m_sourceList; }
    void AppendSource(CRASourceProp* source);
    std::set<uint32_t>& KeySet() { return m_keySet; }
    const std::set<uint32_t>& KeySet() const { return m_keySet; }

    // Sets the project's source-number mask from the code.
    void SetLayoutCode(int32_t code);
    int32_t LayoutCode() const { return m_layoutCode; }

    CRAFilterMgr& FilterMgr() { return *m_filterMgr; }
    const CRAFilterMgr& FilterMgr() const { return *m_filterMgr; }
    CRAStepExecManager& ExecManager() { return m_execManager; }
    const CRAStepExecManager& ExecManager() const { return m_execManager; }
    CModuleIDMgr& ModuleIds() { return m_moduleIds; }
    CRAAutoInsertSettings& AutoInsertSettings() { return *m_autoInsert; }
    const CEncoding& Encoding() const { return m_encoding; }
    CEncoding& Encoding() { return m_encoding; }
    std::vector<CRAStepSimple*>& SelectedSteps() { return m_selectedSteps; }
    const std::vector<CRAStepSimple*>& SelectedSteps() const { return m_selectedSteps; }

    int32_t ProfileKind() const { return m_stored.kind; }
    int32_t ProfileMode() const { return m_stored.mode; }

    struct Stored {
        int32_t profileWord = 0;
        std::vector<std::string> textList;
        std::string text;
        bool switch1 = false;
        bool switch2 = false;
        bool switch3 = false;
        int32_t processWord = 0;
        std::array<int32_t, 2> encodingWords{};
        std::vector<uint32_t> values;  // at most 17
        int32_t mode = 1;
        int32_t number1 = 0;
        int32_t number2 = 0;
        int32_t kind = 3;
        int32_t number3 = 0;
        bool option = false;
        bool option2 = false;
        int32_t setting = 2;
        int32_t legacyCount = 0;
        std::array<bool, 3> legacyFlags{};
    };
    Stored& StoredFields() { return m_stored; }
    const Stored& StoredFields() const { return m_stored; }

private:
    struct SourceSteps {
        StepList steps;
        std::unordered_map<uint16_t, int32_t> positions;
    };

    std::array<char, 9> m_tag{};
    std::unordered_map<SourceKey, FunctionList> m_functions;
    std::vector<SourceKey> m_functionKeyOrder;  // insertion order, for bucket order
    std::unordered_map<SourceKey, SourceSteps> m_steps;
    std::vector<CRAStepSimple*> m_testPoints;
    std::vector<CRASourceProp*> m_sourceList;
    std::set<uint32_t> m_keySet;
    int32_t m_layoutCode = 1;
    std::unique_ptr<CRAFilterMgr> m_filterMgr;
    CRAStepExecManager m_execManager;
    CModuleIDMgr m_moduleIds;
    std::unique_ptr<CRAAutoInsertSettings> m_autoInsert;
    CEncoding m_encoding;
    std::vector<CRAStepSimple*> m_selectedSteps;
    Stored m_stored;
};

}  // namespace lumo
