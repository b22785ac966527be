/*
 * Owns the project's settings objects, the environment list and the loaded test environments, and
 * answers lookups through the first environment. Source numbers and source keys convert through a
 * base and a mask. Reset returns every member to its default, and PrepareCopyFrom runs Reset
 * before copying the start-up project's paths, keys, stored fields and environment list.
 */
#include "project/CRAProject.h"

#include "project/CRAFilterMgr.h"
#include "project/CRAProfile.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectPaths.h"
#include "project/records/CAnalogConfigData.h"
#include "project/records/CRANetSettings.h"
#include "project/records/CRASourcefileSettings.h"
#include "project/records/CUndManager.h"
#include "project/records/CVarInputHistory.h"
#include "project/records/CWriteVarHistory.h"

#include <cstring>

namespace lumo {

CRAProject::CRAProject()
    : m_netSettings(std::make_unique<CRANetSettings>()),
      m_varInputHistory(std::make_unique<CVarInputHistory>()),
      m_analogConfig(std::make_unique<CAnalogConfigData>()),
      m_sourcefileSettings(std::make_unique<CRASourcefileSettings>()),
      m_writeVarHistory(std::make_unique<CWriteVarHistory>()),
      m_undManager(std::make_unique<CUndManager>())
{
    m_profileMgr.SetParent(this);
    SetKindTag("MX70");
}

CRAProject::~CRAProject()
{
    // Clearing here destroys the environments before the settings objects, event control and
    // environment list, which are declared after m_envs and would otherwise be destroyed first.
    m_envs.clear();
}

void CRAProject::Reset()
{
    // The source-check and encoding lists hold raw pointers into the environments, so they are
    // emptied before the environments are deleted.
    ClearSourceChecks();
    m_unsupportedEncodings.clear();
    m_envs.clear();
    SetKindTag("MX70");
    m_kindTagWord = 0;
    m_fileVersion = kNewestVersion;
    m_filePath.clear();
    m_folder.clear();
    m_sourceKeyBase = kDefaultSourceKeyBase;
    SetSourceMask(kDefaultSourceMask);
    m_stored = Stored{};
    m_profileMgr.Clear();
    m_events.Reset();
    m_netSettings->Reset();
    m_varInputHistory->Reset();
    m_analogConfig->Reset();
    m_sourcefileSettings->Reset();
    m_writeVarHistory->Reset();
    m_undManager->Reset();
    m_settingsModified.fill(false);
    m_analysed = false;
    m_eventHue = 0;
    SetModified(false);
}

CRATestEnv* CRAProject::InsertTestEnvFront(std::unique_ptr<CRATestEnv> env)
{
    // The environment must be non-null; its profiles' filter managers are pointed at this project
    // before ownership moves into the list.
    env->SetParent(this);
    for (const auto& profile : env->Profiles())
        profile->FilterMgr().SetProject(this);
    m_envs.insert(m_envs.begin(), std::move(env));
    return m_envs.front().get();
}

CRAProfile* CRAProject::FirstProfile() const
{
    CRATestEnv* env = FirstTestEnv();
    return env != nullptr ? env->FirstProfile() : nullptr;
}

SourceKey CRAProject::ComposeSourceKey(SourceNumber number) const
{
    // Base bits outside the mask are kept and the number fills the masked bits: with the defaults,
    // number 5 gives 0x80000005, and SourceNumberOf returns 5 from it. Bits of the number outside
    // the mask are lost.
    return SourceKey((m_sourceKeyBase & ~m_sourceMask) | (number.Value() & m_sourceMask));
}

SourceNumber CRAProject::SourceNumberOf(SourceKey key) const
{
    return SourceNumber(key.Value() & m_sourceMask);
}

CRASourceProp* CRAProject::FindSource(SourceNumber number) const
{
    CRATestEnv* env = FirstTestEnv();
    return env != nullptr ? env->SourceByKey(ComposeSourceKey(number)) : nullptr;
}

CRAStepSimple* CRAProject::FindStep(SourceNumber number, StepNumber step) const
{
    CRAProfile* profile = FirstProfile();
    return profile != nullptr ? profile->FindStep(ComposeSourceKey(number), step) : nullptr;
}

void CRAProject::SetSourceMask(uint32_t mask)
{
    m_sourceMask = mask;
    m_sourceMaskComplement = ~mask;
}

void CRAProject::SetSourceMaskFromLayoutCode(int32_t code)
{
    switch (code) {
    // With 0x3FFF0 the low four bits of a number are dropped: number 0x25 with the default base
    // composes to 0x80000020. A mask of 0 makes every key equal the base and every number 0.
    case 0: case 1: case 2: case 4: SetSourceMask(0x3FFF0); break;
    case 3: SetSourceMask(0x1FFF0); break;
    default: SetSourceMask(0); break;
    }
}

std::string CRAProject::KindTag() const
{
    return std::string(m_kindTag.data(), strnlen(m_kindTag.data(), 8));
}

void CRAProject::SetKindTag(const std::string& tag)
{
    // All 9 bytes are zeroed and at most 8 are copied, so a longer tag is cut to 8 characters and
    // the last byte stays zero.
    m_kindTag.fill(0);
    std::memcpy(m_kindTag.data(), tag.data(), std::min<size_t>(tag.size(), 8));
}

void CRAProject::SetFilePath(const std::string& path)
{
    m_filePath = path;
    m_folder = FolderOfPath(path);
}

std::string CRAProject::SourceRoot() const
{
    const std::string& relative = m_stored.fourTexts[0];
    // An empty relative root falls back to textB, and "." means the project folder itself.
    if (relative.empty())
        return m_stored.textB;
    if (relative == ".")
        return m_folder;
    if (relative.find(':') != std::string::npos)
        return relative;  // already absolute
    return JoinCollapsingParents(m_folder, relative);
}

void CRAProject::ClearSourceChecks()
{
    m_missingSources.clear();
    m_changedSources.clear();
    m_changedSecondFiles.clear();
}

bool CRAProject::IsAnythingModified() const
{
    if (IsModified() || m_profileMgr.IsModified())
        return true;
    // Only the first test environment is consulted.
    if (CRATestEnv* env = FirstTestEnv(); env != nullptr && env->HasChanges())
        return true;
    for (bool flag : m_settingsModified)
        if (flag)
            return true;
    return false;
}

void CRAProject::PrepareCopyFrom(const CRAProject& startup)
{
    Reset();
    m_kindTag = startup.m_kindTag;
    m_kindTagWord = startup.m_kindTagWord;
    m_fileVersion = startup.m_fileVersion;
    m_filePath = startup.m_filePath;
    m_folder = startup.m_folder;
    m_sourceKeyBase = startup.m_sourceKeyBase;
    // SetSourceMask keeps the stored complement in step with the copied mask.
    SetSourceMask(startup.m_sourceMask);
    m_stored = startup.m_stored;
    m_profileMgr.CopyFrom(startup.m_profileMgr);
    SetModified(false);
}

}  // namespace lumo
