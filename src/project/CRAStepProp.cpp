/*
 * Reads a full step's record on top of the plain step's, saves and loads its execution-time
 * figures, and manages partner pairings. Each execution-time or execution-count partner is kept in
 * three parallel lists (partner, setting, figures), which the add methods and Reset keep the same
 * length. The partner gets a back link in its end-step list, which ClearProfileData removes before
 * the lists are emptied.
 */
#include "project/CRAStepProp.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "project/StepFlags.h"

#include <algorithm>

namespace lumo {

void CRAStepProp::ReadRecord(ArchiveReader& ar, int version)
{
    CRAStepSimple::ReadRecord(ar, version);
    bool stored = ar.ReadBool();
    // Records before 176 store this flag inverted.
    m_activeFlag = version < 176 ? !stored : stored;
    m_setting.Read(ar, version);
    if (version >= 133) {
        m_extraText1 = ar.ReadString(kMaxTextUnits);
        m_extraText2 = ar.ReadString(kMaxTextUnits);
    }
    if (version >= 205)
        m_calleeLink.Read(ar);
    // Without these fields the old values are cleared, so reading a record again leaves nothing
    // behind.
    if (version >= 210) {
        m_linkedNumbers = ar.ReadInt32Array();
        m_extraFlag = ar.ReadBool();
    } else {
        m_linkedNumbers.clear();
        m_extraFlag = false;
    }
    if (version < 161 && (m_flagWord & StepFlags::kFuncEntry))
        m_storedValue2 = 0;
    SetModified(false);
}

void CRAStepProp::SaveState(ArchiveWriter& ar) const
{
    CRAStepSimple::SaveState(ar);
    // LoadState reads these four figures back through CRAStepExecTime::Read, so the order here
    // must match it.
    ar.WriteInt64(m_execTime.value1);
    ar.WriteInt64(m_execTime.value2);
    ar.WriteInt64(m_execTime.value3);
    ar.WriteInt64(m_execTime.value4);
}

void CRAStepProp::LoadState(ArchiveReader& ar)
{
    CRAStepSimple::LoadState(ar);
    m_execTime.Read(ar);
}

void CRAStepProp::Reset()
{
    CRAStepSimple::Reset();
    m_execTime = CRAStepExecTime{};
    // Per-partner figures are rebuilt at the partner counts, so they stay parallel to the partner
    // lists.
    m_execTimeRecords.assign(m_execTimePartners.size(), CRAStepExecTime{});
    m_execCounts.assign(m_execCountPartners.size(), CRAStepExecCount{});
    m_analysis.Reset(m_execTimePartners.size(), m_execCountPartners.size());
}

void CRAStepProp::SetStoredValue10(int32_t value)
{
    m_storedValue10 = value;
    // Example: 0 or 1 becomes 1, and 2 or 3 becomes 3.
    m_storedValue14 = (m_storedValue14 == 2 || m_storedValue14 == 3) ? 3 : 1;
}

void CRAStepProp::SetThirdRoleFunction(CRAFuncProp* function)
{
    m_thirdRole = function;
    if (function != nullptr)
        m_extraText1.clear();
}

void CRAStepProp::SetFourthRoleFunction(CRAFuncProp* function)
{
    m_fourthRole = function;
    if (function != nullptr)
        m_extraText2.clear();
}

bool CRAStepProp::AddExecTimePartner(CRAStepProp* partner, const CRAStepSetting& setting)
{
    // A partner already listed is refused, so the parallel lists never hold it twice.
    if (std::find(m_execTimePartners.begin(), m_execTimePartners.end(), partner) != m_execTimePartners.end())
        return false;
    m_execTimePartners.push_back(partner);
    m_execTimeSettings.push_back(setting);
    m_execTimeRecords.push_back(CRAStepExecTime{});
    partner->m_execTimeEndSteps.push_back(this);
    return true;
}

bool CRAStepProp::AddExecCountPartner(CRAStepProp* partner, const CRAStepSetting& setting)
{
    if (std::find(m_execCountPartners.begin(), m_execCountPartners.end(), partner) != m_execCountPartners.end())
        return false;
    m_execCountPartners.push_back(partner);
    m_execCountSettings.push_back(setting);
    m_execCounts.push_back(CRAStepExecCount{});
    partner->m_execCountEndSteps.push_back(this);
    return true;
}

void CRAStepProp::SetStepWords(int32_t word, bool option, std::vector<int32_t> list)
{
    m_stepWord = word;
    m_stepOption = option;
    m_stepWordList = std::move(list);
}

void CRAStepProp::ClearProfileData()
{
    // Back links go first; these loops need the partner lists that are cleared below.
    for (CRAStepProp* partner : m_execTimePartners)
        std::erase(partner->m_execTimeEndSteps, this);
    for (CRAStepProp* partner : m_execCountPartners)
        std::erase(partner->m_execCountEndSteps, this);
    m_execTimePartners.clear();
    m_execTimeSettings.clear();
    m_execTimeRecords.clear();
    m_execCountPartners.clear();
    m_execCountSettings.clear();
    m_execCounts.clear();
    // Six empty lists, as the member starts with.
    m_valueLists.assign(6, {});
    m_thirdStepList.clear();
    m_stepWord = 0;
    m_stepOption = false;
    m_stepWordList.clear();
    m_linkedStep = nullptr;
}

}  // namespace lumo
