/*
 * Reads a function record in order: its fixed header, version-dependent legacy data, the step
 * records, then a tail of newer fields and branch pairs. The call order in Read is the record's
 * layout; fields absent at the file's version get defaults. Each step is registered in the profile
 * before it is appended to the function, and write steps are also listed on the environment.
 */
#include "project/FunctionRecordReader.h"

#include "platform/ArchiveReader.h"
#include "project/CFuncBranchPairData.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAStepDecision.h"
#include "project/CRAStepDumpProp.h"
#include "project/CRATestEnv.h"
#include "project/StepFlags.h"

namespace lumo {

std::unique_ptr<CRAStepSimple> FunctionRecordReader::CreateStep(uint16_t flags)
{
    using namespace StepFlags;
    // No kind bit means no step, and ReadSteps stops at such a flag word.
    if ((flags & kAnyKindBits) == 0)
        return nullptr;
    // Checked first, so a full-step bit wins over the idle, variable, write and kernel-info bits.
    if (flags & kFullStepBits) {
        if (StatementKindOf(flags) == kDecisionKind)
            return std::make_unique<CRAStepDecision>();
        return std::make_unique<CRAStepProp>();
    }
    if (flags & kIdle)
        return std::make_unique<CRAStepSimple>();
    if (flags & 0x0A00) {  // variable bit 9 or argument
        auto step = std::make_unique<CRAStepVarProp>();
        step->SetFlagWord(flags);
        return step;
    }
    if (flags & kWrite) {
        auto step = std::make_unique<CRAStepWriteVarProp>();
        step->SetFlagWord(flags);
        return step;
    }
    if (flags & kKernelInfo)
        return std::make_unique<CRAStepKernelInfo>();
    // Any remaining kind bit gives a dump step.
    return std::make_unique<CRAStepDumpProp>();
}

void FunctionRecordReader::Read(CRAFuncProp& f)
{
    ArchiveReader& ar = m_ctx.ar;
    const int v = m_ctx.version;
    f.m_name = ar.ReadString();
    f.m_qualifiedName = ar.ReadString(2048);
    bool periodSwitch = ar.ReadBool();
    // Before version 176 the stored bool has the opposite meaning, so it is negated.
    f.m_periodOn = v < 176 ? !periodSwitch : periodSwitch;
    f.m_firstLine = ar.ReadInt32();
    if (v < 111)
        f.StoreCheckState(ar.ReadBool() ? CheckState::On : CheckState::Off);
    else
        f.StoreCheckState(static_cast<CheckState>(ar.ReadInt32()));
    f.m_option = ar.ReadBool();
    f.m_key = SourceKey(ar.ReadUInt32());
    f.m_stored.wordA = ar.ReadInt32();
    ar.ReadInt32();  // the stored step count; counted again as the steps are added
    // From version 123 the kind is one int32; from 105 to 122 it is two bools (first gives 1,
    // second gives 2, neither gives 0); earlier records leave the kind unchanged.
    if (v >= 123) {
        f.m_kind = ar.ReadInt32();
    } else if (v >= 105) {
        bool first = ar.ReadBool();
        bool second = ar.ReadBool();
        f.m_kind = first ? 1 : (second ? 2 : 0);
    }
    f.m_stepSetting.Read(ar, v);
    if (v >= 200)
        f.m_stored.wordB = ar.ReadInt32();
    ReadLegacyData(f);
    ReadSteps(f);
    ReadTail(f);
    f.SetModified(false);
}

void FunctionRecordReader::ReadLegacyData(CRAFuncProp& f)
{
    ArchiveReader& ar = m_ctx.ar;
    // Before 104 there is one word; from 104 to 114 a counted list of 144-byte records and a
    // string array; later versions store nothing here.
    if (m_ctx.version < 104) {
        f.m_stored.legacyWord = ar.ReadInt32();
    } else if (m_ctx.version <= 114) {
        int32_t count = ar.ReadInt32();
        for (int32_t i = 0; i < count; ++i) {
            std::array<uint8_t, 144> record;
            ar.ReadBytes(record.data(), record.size());
            f.m_stored.legacyRecords.push_back(record);
        }
        f.m_stored.legacyTexts = ar.ReadStringArray();
    }
}

void FunctionRecordReader::ReadSteps(CRAFuncProp& f)
{
    ArchiveReader& ar = m_ctx.ar;
    int32_t count = ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        uint16_t flags = ar.ReadUInt16();
        std::unique_ptr<CRAStepSimple> created = CreateStep(flags);
        if (!created)
            break;
        created->SetNumber(StepNumber(ar.ReadUInt16()));
        // A rejected registration marks the function with error 4 and ends the step list.
        CRAStepSimple* step = m_profile.RegisterStep(f.Key(), std::move(created));
        if (step == nullptr) {
            f.SetError(4);
            break;
        }
        f.AppendStep(step);
        if (auto* write = dynamic_cast<CRAStepWriteVarProp*>(step))
            if (CRATestEnv* env = m_profile.TestEnv())
                env->WriteSteps().push_back(write);
        // ReadRecord runs after the step is appended; before version 109 it takes its check state
        // from the step's parent.
        step->ReadRecord(ar, m_ctx.version);
    }
    // A function without steps is stored as unchecked.
    if (f.StepCount() == 0)
        f.StoreCheckState(CheckState::Off);
}

void FunctionRecordReader::ReadTail(CRAFuncProp& f)
{
    ArchiveReader& ar = m_ctx.ar;
    const int v = m_ctx.version;
    // Fields missing at older versions get the -1 or 0 defaults below, and option2 defaults to
    // true.
    f.m_stored.wordC = v >= 155 ? ar.ReadInt32() : -1;
    if (v >= 156)
        f.m_classIndex = ar.ReadInt32();
    f.m_signature = v >= 202 ? ar.ReadString() : std::string();
    f.m_stored.wordD = v >= 208 ? ar.ReadInt32() : -1;
    if (v >= 210) {
        f.m_stored.calleeKeys = ar.ReadInt32Array();
        f.m_stored.statementKinds = ar.ReadInt32Array();
        f.m_option2 = ar.ReadBool();
    } else {
        f.m_option2 = true;
    }
    f.m_stored.wordE = v >= 218 ? ar.ReadInt32() : -1;
    if (v >= 220)
        for (int32_t& figure : f.m_stored.figures)
            figure = ar.ReadInt32();
    f.m_stored.wordF = v >= 222 ? ar.ReadInt32() : 0;
    // Before 223 no pairs are stored, so any pairs already held are dropped.
    if (v >= 223)
        ReadBranchPairs(f);
    else
        f.BranchPairs().Clear();
}

// Two lists of optional step references that pair up by position; an absent
// or unresolved step keeps its slot.
void FunctionRecordReader::ReadBranchPairs(CRAFuncProp& f)
{
    ArchiveReader& ar = m_ctx.ar;
    f.BranchPairs().Clear();
    for (std::vector<CRAStepSimple*>* list : {&f.BranchPairs().First(), &f.BranchPairs().Second()}) {
        int32_t count = ar.ReadInt32();
        for (int32_t i = 0; i < count; ++i) {
            CRAStepSimple* step = nullptr;
            // A false presence flag leaves a null slot, as does a step that FindStep cannot
            // resolve, so positions in the two lists stay paired. For example, first [A, absent]
            // and second [B, C] pair A with B and nothing with C.
            if (ar.ReadBool()) {
                SourceKey key(ar.ReadUInt32());
                StepNumber number(ar.ReadUInt16());
                step = m_profile.FindStep(key, number);
            }
            list->push_back(step);
        }
    }
}

}  // namespace lumo
