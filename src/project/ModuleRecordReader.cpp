/*
 * Rebuilds a module tree from the archive. Read fills one module's stored fields, with each part
 * gated on the file version, then reads its function list, then each sub-module recursively, and
 * from version 133 the entry and exit lists. Every function or step reference is a (source key,
 * index or step number) pair resolved in the first profile of the test environment passed in, so
 * that profile must already hold its functions and steps. Unresolved references are dropped,
 * except in ReadFunctionList, which appends an empty entry. Each resolved entry function and each
 * entry or exit step gets a link back to the module.
 */
#include "project/ModuleRecordReader.h"

#include "platform/ArchiveReader.h"
#include "platform/Exceptions.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProfile.h"
#include "project/CRAStepProp.h"
#include "project/CRATestEnv.h"

namespace lumo {

namespace {


// Reads an int32 count, then that many (uint32 source key, int32 index) pairs. A zero or negative
// count yields an empty vector, and nothing is resolved here.
std::vector<FunctionRef> ReadFunctionRefs(ArchiveReader& ar)
{
    std::vector<FunctionRef> refs;
    int32_t count = ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        FunctionRef ref;
        ref.key = SourceKey(ar.ReadUInt32());
        ref.index = ar.ReadInt32();
        refs.push_back(ref);
    }
    return refs;
}

// Same layout as the function references, except that a uint16 step number takes the place of the
// int32 index.
std::vector<StepRef> ReadStepRefs(ArchiveReader& ar)
{
    std::vector<StepRef> refs;
    int32_t count = ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        StepRef ref;
        ref.key = SourceKey(ar.ReadUInt32());
        ref.number = StepNumber(ar.ReadUInt16());
        refs.push_back(ref);
    }
    return refs;
}

}  // namespace

void ReadFunctionList(const ReadContext& ctx, CRAFuncList& list, CRATestEnv& env)
{
    // With no profile, every entry is still read but appended as null. This keeps the archive
    // position and the list length matched to the stored count.
    CRAProfile* profile = env.FirstProfile();
    int32_t count = ctx.ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        FunctionRef ref;
        ref.key = SourceKey(ctx.ar.ReadUInt32());
        ref.index = ctx.ar.ReadInt32();
        list.AppendReadEntry(profile != nullptr ? profile->FunctionByRef(ref) : nullptr);
    }
}

void ModuleRecordReader::Read(CRAModuleProp& module, int depth)
{
    ArchiveReader& ar = m_ctx.ar;
    // Each nested module adds one to depth, and the top module is 0. A tree deeper than
    // kMaxRecordNesting fails as bad data instead of recursing without bound.
    if (depth > kMaxRecordNesting)
        ar.ThrowBadData("modules nested deeper than " + std::to_string(kMaxRecordNesting) + " levels");
    // Sub-modules from earlier content are cleared, so the ones read below are not appended after
    // them.
    module.DeleteSubModules();
    module.m_name = ar.ReadString();
    module.m_path = ar.ReadString(2048);
    module.m_stored.word = ar.ReadInt32();
    // Before version 111 the check state is a bool mapped to On or Off. From 111 it is an int32
    // cast straight to CheckState.
    if (m_ctx.version < 111)
        module.StoreCheckState(ar.ReadBool() ? CheckState::On : CheckState::Off);
    else
        module.StoreCheckState(static_cast<CheckState>(ar.ReadInt32()));
    if (m_ctx.version >= 101) {
        module.m_stored.text1 = ar.ReadString(2048);
        module.m_stored.number = ar.ReadInt32();
    }
    // Files before 122 hold no second text, so it is set to empty rather than left as it was.
    module.m_stored.text2 = m_ctx.version >= 122 ? ar.ReadString() : std::string();
    ReadFunctionList(m_ctx, module, m_env);
    int32_t subCount = ar.ReadInt32();
    for (int32_t i = 0; i < subCount; ++i) {
        auto sub = std::make_unique<CRAModuleProp>();
        // The sub-module is attached before it is read, so the recursive Read fills the object the
        // parent already owns.
        CRAModuleProp* added = module.AppendSubModule(std::move(sub));
        Read(*added, depth + 1);
    }
    if (m_ctx.version >= 133)
        ReadEntryAndExitLists(module);
    // Runs after the stored check state, the whole subtree and the lists are in place.
    module.UpdateCheckState();
}

void ModuleRecordReader::ReadEntryAndExitLists(CRAModuleProp& module)
{
    ArchiveReader& ar = m_ctx.ar;
    std::vector<FunctionRef> entryFunctions = ReadFunctionRefs(ar);
    std::vector<FunctionRef> exitFunctions = ReadFunctionRefs(ar);
    std::vector<StepRef> entrySteps = ReadStepRefs(ar);
    std::vector<StepRef> exitSteps = ReadStepRefs(ar);
    // All four lists are read before any check, so the archive is fully consumed even when the
    // lists are then dropped.
    bool anyReference = !entryFunctions.empty() || !exitFunctions.empty() || !entrySteps.empty() || !exitSteps.empty();
    CRAProfile* profile = m_env.FirstProfile();
    // Without a profile, empty lists are accepted silently. Any reference at all becomes a user
    // error that names the file and the module.
    if (profile == nullptr) {
        if (anyReference)
            throw UserException(ar.FileName() + ": module \"" + module.Name() +
                                "\" names entry and exit functions or steps, but its test environment has no profile");
        return;
    }
    // Entry functions also record the module on the function side. Exit functions are kept only in
    // the module's own list.
    for (FunctionRef ref : entryFunctions)
        if (CRAFuncProp* function = profile->FunctionByRef(ref)) {
            module.m_entryFunctions.push_back(function);
            function->AddEntryModule(&module);
        }
    for (FunctionRef ref : exitFunctions)
        if (CRAFuncProp* function = profile->FunctionByRef(ref))
            module.m_exitFunctions.push_back(function);
    // FindStep may return a step that is not a CRAStepProp; such references are skipped like
    // unresolved ones. Each kept step gets the module as its entry role object here, or as its
    // exit role object in the loop below.
    for (StepRef ref : entrySteps)
        if (auto* step = dynamic_cast<CRAStepProp*>(profile->FindStep(ref))) {
            module.m_entrySteps.push_back(step);
            step->SetEntryRoleObject(&module);
        }
    for (StepRef ref : exitSteps)
        if (auto* step = dynamic_cast<CRAStepProp*>(profile->FindStep(ref))) {
            module.m_exitSteps.push_back(step);
            step->SetExitRoleObject(&module);
        }
}

}  // namespace lumo
