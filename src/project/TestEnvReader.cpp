/*
 * Reads a test environment from the archive in two layouts: the environment record inside the
 * project file (ReadProjectRecord) and a separate environment file (ReadEnvironmentFile). Both use
 * the same private readers for profiles, modules, dynamic modules, the view filter, the analog
 * monitor data and the class table, in a fixed order whose optional parts depend on the context's
 * version. Profiles come before sources, because sources join the first profile. Modules come
 * before module ids are bound. Functions must already be in the profiles when the class table
 * links them to classes. ReadEnvironmentFile reports an incomplete file through its status and
 * reason; other failures leave as exceptions.
 */
#include "project/TestEnvReader.h"

#include "project/CRAFilterMgr.h"
#include "platform/ArchiveReader.h"
#include "platform/Exceptions.h"
#include "project/CRADynamicModule.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ModuleRecordReader.h"
#include "project/ProfileRecordReader.h"
#include "project/SourceRecordReader.h"
#include "project/records/CAnalogMonitorDataSet.h"
#include "project/CRAReportMgr.h"

namespace lumo {

void TestEnvReader::ReadProfiles()
{
    // The profile records follow this count; a count of zero or below reads none.
    int32_t count = m_ctx.ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        CRAProfile* profile = m_env.InsertProfileFront(std::make_unique<CRAProfile>());
        ProfileRecordReader(m_ctx, *profile).ReadRecordAndAttributes();
    }
}

void TestEnvReader::ReadModules()
{
    // One reader serves the root module and every appended module, so any state it keeps carries
    // from record to record; the root is stored without a count.
    ModuleRecordReader moduleReader(m_ctx, m_env);
    moduleReader.Read(m_env.RootModule());
    int32_t count = m_ctx.ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        CRAModuleProp* module = m_env.AppendModule(std::make_unique<CRAModuleProp>());
        moduleReader.Read(*module);
    }
}

void TestEnvReader::BindModuleIds()
{
    // Must run after ReadModules because it walks the root module. From version 181 ids are bound
    // by name; older archives give ids to every module under the root.
    for (const auto& profile : m_env.Profiles()) {
        if (m_ctx.version >= 181)
            profile->ModuleIds().BindNames(m_env.RootModule());
        else
            profile->ModuleIds().GiveIdsToAll(m_env.RootModule());
    }
}

void TestEnvReader::ReadCallChain(CRAFuncChain& chain, CRADynamicModule& module, int depth)
{
    ArchiveReader& ar = m_ctx.ar;
    // The root is read at depth 0, so the root and kMaxRecordNesting nested levels are accepted;
    // one level more throws, which bounds the recursion a bad child count could cause.
    if (depth > kMaxRecordNesting)
        ar.ThrowBadData("call chains nested deeper than " + std::to_string(kMaxRecordNesting) + " levels");
    chain.key = m_ctx.project.ComposeSourceKey(SourceNumber(ar.ReadUInt32()));
    chain.functionIndex = ar.ReadInt32();
    CRASourceProp* source = m_env.SourceByKey(chain.key);
    // The function is looked up only when the source exists and the index is not negative;
    // otherwise the chain keeps a null function but still holds its key and index.
    chain.function = source != nullptr && chain.functionIndex >= 0 ? source->GetFunctionAt(chain.functionIndex) : nullptr;
    chain.module = &module;
    int32_t children = ar.ReadInt32();
    for (int32_t i = 0; i < children; ++i) {
        auto child = std::make_unique<CRAFuncChain>();
        // The parent is set before the child is read, and the child is attached only after its
        // whole subtree is read.
        child->SetParent(&chain);
        ReadCallChain(*child, module, depth + 1);
        chain.children.push_back(std::move(child));
    }
}

void TestEnvReader::ReadDynamicModule(CRADynamicModule& module)
{
    ArchiveReader& ar = m_ctx.ar;
    int32_t version = ar.ReadInt32();
    // Versions up to kRecordVersion share one layout; only newer ones are refused.
    if (version > CRADynamicModule::kRecordVersion)
        RefuseNewerVersion(m_ctx, "dynamic module record", version, CRADynamicModule::kRecordVersion);
    module.name = ar.ReadString();
    module.word = ar.ReadInt32();
    ReadCallChain(module.chain, module, 0);
}

void TestEnvReader::ReadDynamicModules()
{
    ArchiveReader& ar = m_ctx.ar;
    int32_t count = ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        auto module = std::make_unique<CRADynamicModule>();
        // The module is appended only after it is fully read, so a throw while reading leaves it
        // out of the list.
        module->SetParent(&m_env);
        ReadDynamicModule(*module);
        m_env.DynamicModules().push_back(std::move(module));
    }
    // Two flags follow the module list in the archive.
    bool optionA = ar.ReadBool();
    bool optionB = ar.ReadBool();
    m_env.SetOptions(optionA, optionB);
}

void TestEnvReader::ReadFilterManager()
{
    CRAProfile* profile = m_env.FirstProfile();
    // The view filter record belongs to the first profile, so without one there is nowhere to put
    // it.
    if (profile == nullptr)
        throw UserException(m_ctx.ar.FileName() + ": the test environment has a view filter record but no profile");
    profile->FilterMgr().SetProject(&m_ctx.project);
    profile->FilterMgr().Serialize(m_ctx.ar);
}

// The data set names steps of the project; those that do not resolve are dropped.
void TestEnvReader::ReadAnalogMonitorData()
{
    CAnalogMonitorDataSet& data = m_env.AnalogMonitorData();
    // Archives below 120 have no data set; defaults are restored and nothing is consumed.
    if (m_ctx.version < 120) {
        data.Reset();
        return;
    }
    data.Read(m_ctx.ar, m_ctx.version);
    const CRAProject& project = m_ctx.project;
    // A step is kept only if its source key maps to a source number and the project finds that
    // step number in it.
    data.DropUnresolvedSteps([&](const CAnalogMonitorDataSet::StepRef& ref) {
        SourceNumber number = project.SourceNumberOf(SourceKey(ref.sourceKey));
        return project.FindStep(number, StepNumber(ref.stepNumber)) != nullptr;
    });
}

// Functions name their class by index; they become members once the table is read.
void TestEnvReader::ReadClassTable()
{
    m_env.ClassTable().Read(m_ctx.ar);
    // Member lists are filled per profile and, within a profile, by ascending source key; a
    // function whose class index ClassAt does not resolve gets no class.
    for (const auto& profile : m_env.Profiles())
        for (SourceKey key : profile->FunctionKeysAscending())
            for (const auto& function : *profile->FunctionsOfSource(key))
                if (CRAClassProp* cls = m_env.ClassTable().ClassAt(function->ClassIndex())) {
                    cls->memberFunctions.push_back(function.get());
                    function->SetClass(cls);
                }
}

void TestEnvReader::ReadProjectRecord()
{
    ArchiveReader& ar = m_ctx.ar;
    const int v = m_ctx.version;
    // Profiles first, so that each source below can join the first profile.
    ReadProfiles();
    SourceRecordReader sourceReader(m_ctx);
    int32_t sourceCount = ar.ReadInt32();
    for (int32_t i = 0; i < sourceCount; ++i) {
        auto created = std::make_unique<CRASourceProp>();
        created->SetParent(&m_env);
        sourceReader.ReadProjectForm(*created, m_env);
        CRASourceProp* source = m_env.AppendSource(std::move(created));
        // Without a profile, sources are still appended but join no profile and add no key.
        if (CRAProfile* first = m_env.FirstProfile()) {
            if (source->InProfile())
                first->AppendSource(source);
            if (source->InKeySet())
                first->KeySet().insert(source->Key().Value());
        }
        SourceRecordReader::CheckFiles(*source, m_ctx.project);
    }
    ReadModules();
    BindModuleIds();
    // From version 105 the catalogue has its own serialized form; older archives carry the inline
    // one.
    if (v >= 105)
        m_env.Catalogue().Serialize(ar);
    else
        m_env.Catalogue().LoadOldInlineForm(ar);
    // Archives before 109 do not store the switch; it defaults to on.
    m_env.SetEnvironmentSwitch(v >= 109 ? ar.ReadBool() : true);
    if (v >= 127)
        ReadDynamicModules();
    if (v >= 118)
        ReadFilterManager();
    ReadAnalogMonitorData();
    if (v >= 156)
        ReadClassTable();
    auto& dynamic = m_env.DynamicModules();
    // Runs only after everything else is read. For versions 127 to 129 both steps apply: modules
    // with empty chains are removed, then the rest are linked.
    if (v >= 127)
        std::erase_if(dynamic, [](const auto& module) { return module->chain.IsEmpty(); });
    if (v < 130)
        for (auto& module : dynamic)
            module->chain.LinkTo(module.get());
}

EnvFileStatus TestEnvReader::ReadEnvironmentFile(const std::string& envFolder, std::string& whyNot)
{
    ArchiveReader& ar = m_ctx.ar;
    const int v = m_ctx.version;
    // The environment is cleared and marked not loaded; only the end of this method marks it
    // loaded, so every early return leaves it unloaded.
    m_env.Empty();
    m_env.SetLoaded(false);
    SourceRecordReader sourceReader(m_ctx);
    int32_t sourceCount = ar.ReadInt32();
    for (int32_t i = 0; i < sourceCount; ++i) {
        auto created = std::make_unique<CRASourceProp>();
        created->SetParent(&m_env);
        // Only an archive error in a source record becomes kFailed, numbered from 1: a failure in
        // the third record gives "source record 3".
        try {
            sourceReader.ReadEnvironmentForm(*created, envFolder);
        } catch (const ArchiveException& e) {
            whyNot = std::string("source record ") + std::to_string(i + 1) + " cannot be read: " + e.what();
            return EnvFileStatus::kFailed;
        }
        m_env.AppendSource(std::move(created));
    }
    ReadProfiles();
    int32_t secondCount = ar.ReadInt32();
    // The function lists must pair one to one with the sources: 4 sources but 3 lists fails.
    if (secondCount != sourceCount) {
        whyNot = "the file lists " + std::to_string(sourceCount) + " sources but " + std::to_string(secondCount) +
                 " function lists";
        return EnvFileStatus::kFailed;
    }
    CRAProfile* first = m_env.FirstProfile();
    if (first == nullptr) {
        whyNot = "the test environment has no profile";
        return EnvFileStatus::kNoProfile;
    }
    // The key set is rebuilt from scratch from the sources read here.
    first->KeySet().clear();
    for (const auto& source : m_env.Sources()) {
        // Function lists are read in source order; each non-null function then gets its source
        // back.
        ReadFunctionList(m_ctx, *source, m_env);
        for (CRAFuncProp* function : source->Functions())
            if (function != nullptr)
                function->SetSource(source.get());
        if (source->InKeySet())
            first->KeySet().insert(source->Key().Value());
    }
    ReadModules();
    BindModuleIds();
    // Report paths in the catalogue are read relative to the environment folder; a false result
    // fails the whole file.
    if (!m_env.Catalogue().LoadRelativeInlineForm(envFolder, ar)) {
        whyNot = "the report catalogue in it cannot be read";
        return EnvFileStatus::kFailed;
    }
    // In this layout dynamic modules start at version 135, not 127 as in the project record.
    if (v >= 135)
        ReadDynamicModules();
    if (v >= 118)
        ReadFilterManager();
    ReadAnalogMonitorData();
    // From version 131 the file also stores the project's word, which overwrites the project's
    // stored field.
    if (v >= 131)
        m_ctx.project.StoredFields().projectWord = ar.ReadInt32();
    if (v >= 156)
        ReadClassTable();
    m_env.SetLoaded(true);
    return EnvFileStatus::kComplete;
}

}  // namespace lumo
