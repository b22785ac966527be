#pragma once
// A full step: a plain step with analysis settings, partner pairings for
// execution times and counts, role links to modules and functions, a callee
// link and extra texts. Decision, function entry and exit steps are full steps.

#include "project/CRAStepSetting.h"
#include "project/CRAStepSimple.h"
#include "project/StepAnalysisResults.h"

#include <vector>

namespace lumo {

class CRAFuncProp;

class CRAStepProp : public CRAStepSimple {
public:
    StepClass Class() const override { return StepClass::Prop; }
    void ReadRecord(ArchiveReader& ar, int version) override;
    void SaveState(ArchiveWriter& ar) const override;
    void LoadState(ArchiveReader& ar) override;
    void Reset() override;
    // Also sets stored value 14 (3 when it was 2 or 3, else 1).
    void SetStoredValue10(int32_t value) override;

    // The step's own period-measurement flag.
    bool ActiveFlag() const { return m_activeFlag; }
    void SetActiveFlag(bool flag) { m_activeFlag = flag; }
    const CRAStepSetting& Setting() const { return m_setting; }
    CRAStepSetting& Setting() { return m_setting; }
    const CRAStepExecTime& ExecTime() const { return m_execTime; }
    CRAStepExecTime& ExecTime() { return m_execTime; }
    const std::string& ExtraText1() const { return m_extraText1; }
    const std::string& ExtraText2() const { return m_extraText2; }
    const CCalleeFuncLinkKey& CalleeLink() const { return m_calleeLink; }
    const std::vector<int32_t>& LinkedNumbers() const { return m_linkedNumbers; }
    bool ExtraFlag() const { return m_extraFlag; }

    // Role links: the module or function listing this step as entry or exit
    // step, and the functions listing it in the third and fourth roles.
    CRAObject* EntryRoleObject() const { return m_entryRole; }
    CRAObject* ExitRoleObject() const { return m_exitRole; }
    void SetEntryRoleObject(CRAObject* object) { m_entryRole = object; }
    void SetExitRoleObject(CRAObject* object) { m_exitRole = object; }
    CRAFuncProp* ThirdRoleFunction() const { return m_thirdRole; }
    CRAFuncProp* FourthRoleFunction() const { return m_fourthRole; }
    // Setting a role function empties the text that stands for it.
    void SetThirdRoleFunction(CRAFuncProp* function);
    void SetFourthRoleFunction(CRAFuncProp* function);

    // Execution-time partners (start steps of pairings that end here), each
    // with its setting and execution-time figures, in parallel lists.
    const std::vector<CRAStepProp*>& ExecTimePartners() const { return m_execTimePartners; }
    const std::vector<CRAStepSetting>& ExecTimeSettings() const { return m_execTimeSettings; }
    std::vector<CRAStepExecTime>& ExecTimeRecords() { return m_execTimeRecords; }
    const std::vector<CRAStepExecTime>& ExecTimeRecords() const { return m_execTimeRecords; }
    // False when the partner is already listed.
    bool AddExecTimePartner(CRAStepProp* partner, const CRAStepSetting& setting);
    const std::vector<CRAStepProp*>& ExecCountPartners() const { return m_execCountPartners; }
    const std::vector<CRAStepSetting>& ExecCountSettings() const { return m_execCountSettings; }
    std::vector<CRAStepExecCount>& ExecCounts() { return m_execCounts; }
    bool AddExecCountPartner(CRAStepProp* partner, const CRAStepSetting& setting);
    // The steps whose pairings this step starts.
    const std::vector<CRAStepProp*>& ExecTimeEndSteps() const { return m_execTimeEndSteps; }
    const std::vector<CRAStepProp*>& ExecCountEndSteps() const { return m_execCountEndSteps; }

    // The rest of the per-profile step record.
    std::vector<std::vector<int64_t>>& ValueLists() { return m_valueLists; }  // six lists
    const std::vector<std::vector<int64_t>>& ValueLists() const { return m_valueLists; }
    std::vector<CRAStepProp*>& ThirdStepList() { return m_thirdStepList; }
    const std::vector<CRAStepProp*>& ThirdStepList() const { return m_thirdStepList; }
    int32_t StepWord() const { return m_stepWord; }
    bool StepOption() const { return m_stepOption; }
    const std::vector<int32_t>& StepWordList() const { return m_stepWordList; }
    void SetStepWords(int32_t word, bool option, std::vector<int32_t> list);
    CRAStepProp* LinkedStep() const { return m_linkedStep; }
    void SetLinkedStep(CRAStepProp* step) { m_linkedStep = step; }

    // Read the per-profile part of the record again: forget what it held.
    void ClearProfileData();

    // Results of the last function analysis (the execution-time figures per
    // partner are in ExecTimeRecords: sum, count, maximum, minimum).
    StepAnalysisResults& Analysis() { return m_analysis; }
    const StepAnalysisResults& Analysis() const { return m_analysis; }

private:
    bool m_activeFlag = false;
    CRAStepSetting m_setting;
    CRAStepExecTime m_execTime;
    CRAObject* m_entryRole = nullptr;
    CRAObject* m_exitRole = nullptr;
    std::string m_extraText1;
    CRAFuncProp* m_thirdRole = nullptr;
    std::string m_extraText2;
    CRAFuncProp* m_fourthRole = nullptr;
    CCalleeFuncLinkKey m_calleeLink;
    std::vector<int32_t> m_linkedNumbers;
    bool m_extraFlag = false;

    std::vector<CRAStepProp*> m_execTimePartners;
    std::vector<CRAStepSetting> m_execTimeSettings;
    std::vector<CRAStepExecTime> m_execTimeRecords;
    std::vector<CRAStepProp*> m_execCountPartners;
    std::vector<CRAStepSetting> m_execCountSettings;
    std::vector<CRAStepExecCount> m_execCounts;
    std::vector<CRAStepProp*> m_execTimeEndSteps;
    std::vector<CRAStepProp*> m_execCountEndSteps;
    std::vector<std::vector<int64_t>> m_valueLists = std::vector<std::vector<int64_t>>(6);
    std::vector<CRAStepProp*> m_thirdStepList;
    int32_t m_stepWord = 0;
    bool m_stepOption = false;
    std::vector<int32_t> m_stepWordList;
    CRAStepProp* m_linkedStep = nullptr;
    StepAnalysisResults m_analysis;
};

}  // namespace lumo
