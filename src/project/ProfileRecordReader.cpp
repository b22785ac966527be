/*
 * Rebuilds a profile from the archive in two passes. ReadRecord reads the functions of each source
 * key, then their relations, settings, module ids, encoding and call lists, with each part gated
 * on the file version. ReadStepAttributes then reads the per-step records of full steps, the
 * selected steps and the named sections. References are (source key, number) pairs resolved
 * through the profile, so functions and steps must exist before later parts refer to them. Most
 * unresolved references are dropped, but those that must name a full step raise a user exception
 * that carries the file name.
 */
#include "project/ProfileRecordReader.h"

#include "project/CRAFilterMgr.h"
#include "platform/ArchiveReader.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRAStepDecision.h"
#include "project/CRAStepDumpProp.h"
#include "project/CRATestEnv.h"
#include "project/FunctionRecordReader.h"
#include "project/StepFlags.h"
#include "project/records/CRAAutoInsertSettings.h"

namespace lumo {

void ProfileRecordReader::ReadRecordAndAttributes()
{
    // The order matters: the step attributes look up steps and functions that were created while
    // the record was read.
    ReadRecord();
    ReadStepAttributes();
}

void ProfileRecordReader::ReadRecord()
{
    ArchiveReader& ar = m_ctx.ar;
    const int v = m_ctx.version;
    CRAProfile::Stored& stored = m_profile.StoredFields();
    // Reset comes first so nothing from earlier content survives into the new record.
    m_profile.Reset();
    if (v >= 194) {
        // The tag is a fixed 8-byte field, kept as an 8-character string that includes any zero
        // bytes.
        char tag[8];
        ar.ReadBytes(tag, sizeof tag);
        m_profile.SetTag(std::string(tag, sizeof tag));
    }
    // Keys are collected in file order because the relations block below reads one entry per key.
    std::vector<SourceKey> keys;
    ReadFunctions(keys);
    if (v >= 133)
        ReadFunctionRelations(keys);
    if (v >= 116)
        stored.profileWord = ar.ReadInt32();
    // Only version 117 stores filter data inside the profile record. For every version, whatever
    // is in the filter manager is then cleared by ClearAll.
    if (v == 117) {
        m_profile.FilterMgr().SetProject(&m_ctx.project);
        m_profile.FilterMgr().Serialize(ar);
    }
    m_profile.FilterMgr().ClearAll();
    ReadSettingsRow();
    if (v >= 179) {
        // Values beyond kMaxValues are read but then truncated away.
        stored.values = ar.ReadDWordArray();
        if (stored.values.size() > CRAProfile::kMaxValues)
            stored.values.resize(CRAProfile::kMaxValues);
    }
    ReadModuleIds();
    if (v >= 186) {
        stored.legacyCount = ar.ReadInt32();
        // For versions 186 and 187 a non-negative count is raised by one, so a stored 2 becomes 3.
        // A negative count, and the counts of later versions, keep the stored value.
        if ((v == 186 || v == 187) && stored.legacyCount >= 0)
            ++stored.legacyCount;
    }
    if (v >= 188)
        m_profile.SetLayoutCode(ar.ReadInt32());
    if (v >= 190)
        ReadEncoding();
    if (v >= 205)
        ReadCallLists();
    if (v >= 214)
        stored.number1 = ar.ReadInt32();
    if (v >= 228)
        stored.number2 = ar.ReadInt32();
    // Files before 216 get kind 3 and files before 221 get number3 set to 0, instead of keeping
    // earlier values.
    stored.kind = v >= 216 ? ar.ReadInt32() : 3;
    stored.number3 = v >= 221 ? ar.ReadInt32() : 0;
    if (v >= 227) {
        stored.option2 = ar.ReadBool();
        stored.setting = ar.ReadInt32();
    }
    // A freshly read profile counts as unmodified.
    m_profile.SetModified(false);
}

// For each source key, its tables are set up first. Each function is then appended to the profile
// before FunctionRecordReader reads it, which that reader requires.
void ProfileRecordReader::ReadFunctions(std::vector<SourceKey>& keys)
{
    ArchiveReader& ar = m_ctx.ar;
    FunctionRecordReader functionReader(m_ctx, m_profile);
    int32_t keyCount = ar.ReadInt32();
    for (int32_t k = 0; k < keyCount; ++k) {
        SourceKey key(ar.ReadUInt32());
        keys.push_back(key);
        m_profile.EnsureSourceTables(key);
        int32_t functionCount = ar.ReadInt32();
        for (int32_t i = 0; i < functionCount; ++i) {
            CRAFuncProp* function = m_profile.AppendFunction(key, std::make_unique<CRAFuncProp>());
            functionReader.Read(*function);
        }
    }
}

// The relations block holds as many keys as were read above, but each key is read again from the
// archive and looked up on its own. A key with no function list is a user error.
void ProfileRecordReader::ReadFunctionRelations(const std::vector<SourceKey>& keys)
{
    ArchiveReader& ar = m_ctx.ar;
    for (size_t k = 0; k < keys.size(); ++k) {
        SourceKey key(ar.ReadUInt32());
        const CRAProfile::FunctionList* list = m_profile.FunctionsOfSource(key);
        if (list == nullptr)
            throw UserException(ar.FileName() + ": function relations name the source key " + std::to_string(key.Value()) +
                                ", which has no functions in the profile");
        // One relation record follows for each function of that key, in the profile's list order.
        for (const auto& function : *list)
            ReadFunctionRelation(*function);
    }
}

// Reads, for one function, its parent, callees, texts and four step-role lists. An unresolved
// parent is stored as null. Unresolved callees, and steps that are missing or are not CRAStepProp,
// are skipped. Roles 0 and 1 make the function the step's entry or exit role object, and roles 2
// and 3 make it the third or fourth role function.
void ProfileRecordReader::ReadFunctionRelation(CRAFuncProp& function)
{
    ArchiveReader& ar = m_ctx.ar;
    FunctionRef parent;
    parent.key = SourceKey(ar.ReadUInt32());
    parent.index = ar.ReadInt32();
    function.SetParentFunction(m_profile.FunctionByRef(parent));
    int32_t calleeCount = ar.ReadInt32();
    for (int32_t i = 0; i < calleeCount; ++i) {
        FunctionRef ref;
        ref.key = SourceKey(ar.ReadUInt32());
        ref.index = ar.ReadInt32();
        if (CRAFuncProp* callee = m_profile.FunctionByRef(ref))
            function.Callees().push_back(callee);
    }
    int32_t textCount = ar.ReadInt32();
    for (int32_t i = 0; i < textCount; ++i)
        function.TextList().push_back(ar.ReadString());
    for (int role = 0; role < 4; ++role) {
        int32_t count = ar.ReadInt32();
        for (int32_t i = 0; i < count; ++i) {
            auto* step = dynamic_cast<CRAStepProp*>(m_profile.FindStep(ReadStepRef()));
            if (step == nullptr)
                continue;
            function.RoleSteps(role).push_back(step);
            switch (role) {
            case 0: step->SetEntryRoleObject(&function); break;
            case 1: step->SetExitRoleObject(&function); break;
            case 2: step->SetThirdRoleFunction(&function); break;
            default: step->SetFourthRoleFunction(&function); break;
            }
        }
    }
}

// RefuseOlderLayout is called for files before 171, and the reads below follow the layout of 171
// and later.
void ProfileRecordReader::ReadSettingsRow()
{
    ArchiveReader& ar = m_ctx.ar;
    const int v = m_ctx.version;
    if (v < 171)
        RefuseOlderLayout(m_ctx, "profile record (settings row)");
    CRAProfile::Stored& stored = m_profile.StoredFields();
    stored.textList = ar.ReadStringArray();
    stored.text = ar.ReadString();
    stored.switch1 = ar.ReadBool();
    stored.switch2 = ar.ReadBool();
    stored.processWord = ar.ReadInt32();
    stored.switch3 = ar.ReadBool();
    // Before 190 two encoding words sit here. From 190 the encoding is read later, by
    // ReadEncoding.
    if (v < 190) {
        stored.encodingWords[0] = ar.ReadInt32();
        stored.encodingWords[1] = ar.ReadInt32();
    }
    CRATestEnv* env = m_profile.TestEnv();
    // Each source number is turned into a key through the project. A number with no matching
    // source in the environment, or with no environment at all, is dropped.
    auto appendSource = [&](int32_t number) {
        SourceKey key = m_ctx.project.ComposeSourceKey(SourceNumber(static_cast<uint32_t>(number)));
        if (CRASourceProp* source = env != nullptr ? env->SourceByKey(key) : nullptr)
            m_profile.AppendSource(source);
    };
    // From 204 there is a counted list of source numbers. Before that there is one flag and number
    // pair; both words are always read, and flag 0 means no source.
    if (v >= 204) {
        int32_t count = ar.ReadInt32();
        for (int32_t i = 0; i < count; ++i)
            appendSource(ar.ReadInt32());
    } else {
        int32_t flag = ar.ReadInt32();
        int32_t number = ar.ReadInt32();
        if (flag != 0)
            appendSource(number);
    }
    m_profile.AutoInsertSettings().Read(ar, v);
}

void ProfileRecordReader::ReadModuleIds()
{
    // From 181 the module ids and an int32 mode are read, and a mode outside 0 to 2 leaves the
    // stored mode unchanged. Older files get reset ids and mode 1.
    if (m_ctx.version >= 181) {
        m_profile.ModuleIds().Read(m_ctx.ar);
        int32_t mode = m_ctx.ar.ReadInt32();
        if (mode >= 0 && mode <= 2)
            m_profile.StoredFields().mode = mode;
    } else {
        m_profile.ModuleIds().Reset();
        m_profile.StoredFields().mode = 1;
    }
}

void ProfileRecordReader::ReadEncoding()
{
    CEncoding& encoding = m_profile.Encoding();
    encoding.Read(m_ctx.ar);
    // A nonzero code page that the platform can't provide is reset to 0. The profile is then
    // listed among the project's unsupported-encoding profiles, and loading goes on.
    if (encoding.fourth != 0 && !IsCodePageAvailable(encoding.fourth)) {
        encoding.fourth = 0;
        m_ctx.project.UnsupportedEncodingProfiles().push_back(&m_profile);
    }
}

// One call list per function, in the order of the function table: ascending
// keys from 224, the table's bucket order before.
void ProfileRecordReader::ReadCallLists()
{
    ArchiveReader& ar = m_ctx.ar;
    CRAProfile::Stored& stored = m_profile.StoredFields();
    // The option is always read, but files before 224 override it to true.
    stored.option = ar.ReadBool();
    if (m_ctx.version < 224)
        stored.option = true;
    // With no functions, nothing after the option is read.
    if (!m_profile.HasFunctions())
        return;
    std::vector<SourceKey> keys =
        m_ctx.version >= 224 ? m_profile.FunctionKeysAscending() : m_profile.FunctionKeysInBucketOrder();
    // Each function reads an int32 count and that many function references, and unresolved callees
    // are skipped.
    for (SourceKey key : keys) {
        for (const auto& function : *m_profile.FunctionsOfSource(key)) {
            int32_t count = ar.ReadInt32();
            for (int32_t i = 0; i < count; ++i) {
                FunctionRef ref;
                ref.key = SourceKey(ar.ReadUInt32());
                ref.index = ar.ReadInt32();
                if (CRAFuncProp* callee = m_profile.FunctionByRef(ref))
                    function->CallList().push_back(callee);
            }
        }
    }
}

// A step reference is a uint32 source key followed by a uint16 step number.
StepRef ProfileRecordReader::ReadStepRef()
{
    StepRef ref;
    ref.key = SourceKey(m_ctx.ar.ReadUInt32());
    ref.number = StepNumber(m_ctx.ar.ReadUInt16());
    return ref;
}

// Unlike a plain FindStep, the result must be a CRAStepProp. The what text names the role in the
// error message, for example "linked step".
CRAStepProp* ProfileRecordReader::ReadRequiredFullStep(const char* what)
{
    StepRef ref = ReadStepRef();
    auto* step = dynamic_cast<CRAStepProp*>(m_profile.FindStep(ref));
    if (step == nullptr)
        throw UserException(m_ctx.ar.FileName() + ": the " + what + " (source key " + std::to_string(ref.key.Value()) +
                            ", step " + std::to_string(ref.number.Value()) + ") is not a step of the profile");
    return step;
}

// For each source key, the stored count is clamped to the number of steps that key has, and a
// missing key or a negative count visits none. Within that range, only steps that are CRAStepProp
// with a full-step bit in their flag word read a record.
void ProfileRecordReader::ReadStepAttributes()
{
    ArchiveReader& ar = m_ctx.ar;
    int32_t keyCount = ar.ReadInt32();
    for (int32_t k = 0; k < keyCount; ++k) {
        SourceKey key(ar.ReadUInt32());
        int32_t count = ar.ReadInt32();
        const CRAProfile::StepList* steps = m_profile.StepsOfSource(key);
        size_t limit = steps == nullptr || count < 0 ? 0 : std::min(steps->size(), size_t(count));
        for (size_t i = 0; i < limit; ++i)
            if (auto* step = dynamic_cast<CRAStepProp*>((*steps)[i].get());
                step != nullptr && (step->FlagWord() & StepFlags::kFullStepBits) != 0)
                ReadStepRecord(*step);
    }
    // The selection is cleared first, so files before 144 end up with no selected steps.
    // Unresolved references are dropped.
    m_profile.SelectedSteps().clear();
    if (m_ctx.version >= 144) {
        int32_t count = ar.ReadInt32();
        for (int32_t i = 0; i < count; ++i)
            if (CRAStepSimple* step = m_profile.FindStep(ReadStepRef()))
                m_profile.SelectedSteps().push_back(step);
    }
    if (m_ctx.version >= 160)
        ReadSections();
}

// Each section reads a name, a start reference, an end reference and a value. It is added only
// when both ends resolve to full steps, and the reason for a rejected Add is ignored.
void ProfileRecordReader::ReadSections()
{
    ArchiveReader& ar = m_ctx.ar;
    int32_t count = ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        CRAStepExecData section;
        section.name = ar.ReadString();
        section.startStep = dynamic_cast<CRAStepProp*>(m_profile.FindStep(ReadStepRef()));
        section.endStep = dynamic_cast<CRAStepProp*>(m_profile.FindStep(ReadStepRef()));
        section.value = ar.ReadInt32();
        CRAStepExecManager::Reason reason;
        if (section.startStep != nullptr && section.endStep != nullptr)
            m_profile.ExecManager().Add(section, reason);
    }
}

void ProfileRecordReader::ReadStepRecord(CRAStepProp& step)
{
    ArchiveReader& ar = m_ctx.ar;
    const int v = m_ctx.version;
    // Time partners come first, and each must resolve to a full step or a user exception is
    // raised.
    int32_t timePartners = ar.ReadInt32();
    for (int32_t i = 0; i < timePartners; ++i) {
        CRAStepProp* partner = ReadRequiredFullStep("execution-time partner");
        CRAStepSetting setting;
        setting.Read(ar, v);
        // Files before 160 kept sections only as pairings: each becomes an
        // unnamed section, except an entry started at an exit.
        bool entryToExit = (partner->FlagWord() & StepFlags::kFuncEntry) && (step.FlagWord() & StepFlags::kFuncExit);
        if (v < 160 && !entryToExit) {
            CRAStepExecManager::Reason reason;
            // The fields are {name, start, end, value}: an unnamed section that the partner starts
            // and this step ends, with value 0.
            if (m_profile.ExecManager().Add({std::string(), partner, &step, 0}, reason))
                setting.limitOption |= CRAStepSetting::kSectionRegistered;
        }
        step.AddExecTimePartner(partner, setting);
    }
    int32_t countPartners = ar.ReadInt32();
    for (int32_t i = 0; i < countPartners; ++i) {
        CRAStepProp* partner = ReadRequiredFullStep("execution-count partner");
        CRAStepSetting setting;
        setting.Read(ar, v);
        step.AddExecCountPartner(partner, setting);
    }
    // Every stored record is read to keep the archive position right. Only indices within the
    // step's existing ExecTimeRecords are kept, and extra records are discarded.
    int32_t execRecords = ar.ReadInt32();
    for (int32_t i = 0; i < execRecords; ++i) {
        CRAStepExecTime record;
        record.Read(ar);
        if (size_t(i) < step.ExecTimeRecords().size())
            step.ExecTimeRecords()[i] = record;
    }
    // Four value lists come first, then the third step list (from 163), then two more lists. The
    // reads must follow this order.
    auto& lists = step.ValueLists();
    for (int i = 0; i < 4; ++i)
        lists[i] = ar.ReadInt64Array();
    if (v >= 163) {
        int32_t count = ar.ReadInt32();
        for (int32_t i = 0; i < count; ++i)
            step.ThirdStepList().push_back(ReadRequiredFullStep("step of the third step list"));
    }
    for (int i = 4; i < 6; ++i)
        lists[i] = ar.ReadInt64Array();
    if (v >= 164) {
        // Locals fix the read order as word, bool, then array. The order in which function
        // arguments are evaluated is unspecified.
        int32_t word = ar.ReadInt32();
        bool option = ar.ReadBool();
        step.SetStepWords(word, option, ar.ReadInt32Array());
    }
    // The && skips the byte entirely before 210. From 210, only a byte of 1 means a linked step
    // reference follows.
    if (v >= 210 && ar.ReadByte() == 1)
        step.SetLinkedStep(ReadRequiredFullStep("linked step"));
    step.SetModified(false);
    if (auto* decision = dynamic_cast<CRAStepDecision*>(&step))
        ReadBranchTargets(*decision);
}

void ProfileRecordReader::ReadBranchTargets(CRAStepDecision& step)
{
    // Each branch reads a bool, and true means a step reference follows. The target may be any
    // step kind, and it stays null when unresolved.
    for (CRASDBranchInfo& branch : step.Branches()) {
        branch.step = nullptr;
        if (m_ctx.ar.ReadBool())
            branch.step = m_profile.FindStep(ReadStepRef());
    }
}

}  // namespace lumo
