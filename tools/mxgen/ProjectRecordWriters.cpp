/*
 * Writes the records shared by the project file and the environment file: functions, profiles with
 * their step attributes, sources in two layouts, modules, dynamic modules, class tables, filters
 * and the project body's environment. Each writer takes the format version and emits fields in a
 * fixed order, adding or reshaping fields at version thresholds. A profile record nests function
 * records, which write their steps through WriteStepRecord. WriteStepAttributes then walks the
 * same steps again, in the same order, for their per-profile data. The project form of a source is
 * used in the project body and the environment form in the environment file, and the two differ in
 * fields and thresholds.
 */
#include "mxgen/ProjectRecordWriters.h"

#include "mxgen/CatalogueWriter.h"
#include "mxgen/FilterFileWriter.h"
#include "mxgen/SettingsRecordWriters.h"
#include "mxgen/StepRecordWriter.h"
#include "platform/ArchiveWriter.h"

#include <algorithm>

namespace mxgen {

using lumo::ArchiveWriter;

namespace {

// Before the boolBefore version a check state shrinks to one bool, so states 1 and 2 both become
// true; from that version the int is written as it is.
void WriteCheckState(ArchiveWriter& ar, int32_t state, int version, int boolBefore)
{
    if (version < boolBefore)
        ar.WriteBool(state != 0);
    else
        ar.WriteInt32(state);
}

void WriteStepRefs(ArchiveWriter& ar, const std::vector<GenStepRef>& refs)
{
    ar.WriteInt32(static_cast<int32_t>(refs.size()));
    for (const GenStepRef& ref : refs)
        WriteStepRef(ar, ref);
}

void WriteOptionalStepRefs(ArchiveWriter& ar, const std::vector<std::optional<GenStepRef>>& refs)
{
    ar.WriteInt32(static_cast<int32_t>(refs.size()));
    for (const auto& ref : refs)
        WriteOptionalStepRef(ar, ref);
}

void WriteTexts(ArchiveWriter& ar, const std::vector<std::string>& texts)
{
    ar.WriteInt32(static_cast<int32_t>(texts.size()));
    for (const std::string& text : texts)
        ar.WriteString(text);
}

void WriteFileSize(ArchiveWriter& ar, int64_t size)
{
    // The 64-bit size is written as its low and then its high 32-bit half: 0x100000005 becomes 5,
    // then 1.
    ar.WriteUInt32(static_cast<uint32_t>(size));
    ar.WriteUInt32(static_cast<uint32_t>(static_cast<uint64_t>(size) >> 32));
}

}  // namespace

void WriteFunctionRefs(ArchiveWriter& ar, const std::vector<GenFunctionRef>& refs)
{
    ar.WriteInt32(static_cast<int32_t>(refs.size()));
    for (const GenFunctionRef& ref : refs) {
        ar.WriteUInt32(ref.key);
        ar.WriteInt32(ref.index);
    }
}

void WriteEncodingRecord(ArchiveWriter& ar, const GenEncoding& encoding)
{
    ar.WriteInt32(100);
    for (int32_t code : encoding.codes)
        ar.WriteInt32(code);
}

void WriteFunctionRecord(ArchiveWriter& ar, const GenFunction& f, int v)
{
    ar.WriteString(f.name);
    ar.WriteString(f.qualifiedName);
    ar.WriteBool(f.storedSwitch);
    ar.WriteInt32(f.firstLine);
    WriteCheckState(ar, f.checkState, v, 111);
    ar.WriteBool(f.option);
    ar.WriteUInt32(f.key);
    ar.WriteInt32(f.wordA);
    // The step count appears here and again before the steps, in both places as the full vector
    // size, even when an end-of-list step cuts the written steps short.
    ar.WriteInt32(static_cast<int32_t>(f.steps.size()));
    // From 123 the kind is an int; from 105 to 122 it is two bools, where kind 1 gives true,
    // false, kind 2 gives false, true and any other kind gives false, false; before 105 it is
    // absent.
    if (v >= 123) {
        ar.WriteInt32(f.kind);
    } else if (v >= 105) {
        ar.WriteBool(f.kind == 1);
        ar.WriteBool(f.kind == 2);
    }
    WriteStepSetting(ar, f.setting, v);
    if (v >= 200)
        ar.WriteInt32(f.wordB);
    // Below 104 a single zero is written, from 104 to 114 a zero count and an empty text array,
    // and from 115 nothing.
    if (v < 104) {
        ar.WriteInt32(0);
    } else if (v <= 114) {
        ar.WriteInt32(0);           // no 144-byte records
        ar.WriteStringArray({});    // and no texts
    }
    ar.WriteInt32(static_cast<int32_t>(f.steps.size()));
    for (const GenStep& step : f.steps) {
        ar.WriteUInt16(step.flagWord);
        // An end-of-list step contributes only its flag word, and any steps after it in the vector
        // are not written.
        if (StepClassOf(step.flagWord) == GenStepClass::EndOfList)
            break;
        ar.WriteUInt16(step.number);
        WriteStepRecord(ar, step, v);
    }
    if (v >= 155)
        ar.WriteInt32(f.wordC);
    if (v >= 156)
        ar.WriteInt32(f.classIndex);
    if (v >= 202)
        ar.WriteString(f.signature);
    if (v >= 208)
        ar.WriteInt32(f.wordD);
    if (v >= 210) {
        ar.WriteInt32Array(f.calleeKeys);
        ar.WriteInt32Array(f.statementKinds);
        ar.WriteBool(f.option2);
    }
    if (v >= 218)
        ar.WriteInt32(f.wordE);
    if (v >= 220)
        for (int32_t figure : f.figures)
            ar.WriteInt32(figure);
    if (v >= 222)
        ar.WriteInt32(f.wordF);
    if (v >= 223) {
        WriteOptionalStepRefs(ar, f.branchPairs1);
        WriteOptionalStepRefs(ar, f.branchPairs2);
    }
}

// Orders source keys into 17 buckets by (key >> 4) % 17, with keys in reverse profile order within
// a bucket. Key 0x80000010 gives 0x08000001 % 17 = 9 and 0x80000020 gives 10, so 0x80000010 comes
// first.
std::vector<uint32_t> FunctionKeysInBucketOrder(const GenProfile& profile)
{
    constexpr uint32_t kBuckets = 17;
    std::vector<uint32_t> keys;
    for (uint32_t bucket = 0; bucket < kBuckets; ++bucket)
        for (auto it = profile.functions.rbegin(); it != profile.functions.rend(); ++it)
            if ((it->first >> 4) % kBuckets == bucket)
                keys.push_back(it->first);
    return keys;
}

namespace {

void WriteFunctionRelations(ArchiveWriter& ar, const GenProfile& p)
{
    // No source or function counts are written here; a reader takes them from the function records
    // written before, so the order must match theirs.
    for (const auto& [key, functions] : p.functions) {
        ar.WriteUInt32(key);
        for (const GenFunction& f : functions) {
            ar.WriteUInt32(f.parent.key);
            ar.WriteInt32(f.parent.index);
            WriteFunctionRefs(ar, f.callees);
            WriteTexts(ar, f.textList);
            for (const auto& role : f.roleSteps)
                WriteStepRefs(ar, role);
        }
    }
}

void WriteCallLists(ArchiveWriter& ar, const GenProfile& p, int v)
{
    // When no source has any function, nothing at all is written, not even empty lists.
    bool anyFunction = std::any_of(p.functions.begin(), p.functions.end(),
                                   [](const auto& entry) { return !entry.second.empty(); });
    if (!anyFunction)
        return;
    std::vector<uint32_t> keys;
    // From 224 the sources are visited in ascending key order, and earlier in bucket order; within
    // a source, functions keep their list order.
    if (v >= 224) {
        for (const auto& entry : p.functions)
            keys.push_back(entry.first);
        std::sort(keys.begin(), keys.end());
    } else {
        keys = FunctionKeysInBucketOrder(p);
    }
    for (uint32_t key : keys)
        for (const auto& entry : p.functions)
            if (entry.first == key)
                for (const GenFunction& f : entry.second)
                    WriteFunctionRefs(ar, f.callList);
}

}  // namespace

void WriteProfileRecord(ArchiveWriter& ar, const GenProfile& p, int v)
{
    // From 194 the profile starts with its tag, padded with zeros or cut to 8 bytes.
    if (v >= 194) {
        char tag[8] = {};
        std::copy_n(p.tag.data(), std::min<size_t>(p.tag.size(), 8), tag);
        ar.WriteBytes(tag, sizeof tag);
    }
    ar.WriteInt32(static_cast<int32_t>(p.functions.size()));
    for (const auto& [key, functions] : p.functions) {
        ar.WriteUInt32(key);
        ar.WriteInt32(static_cast<int32_t>(functions.size()));
        for (const GenFunction& f : functions)
            WriteFunctionRecord(ar, f, v);
    }
    if (v >= 133)
        WriteFunctionRelations(ar, p);
    if (v >= 116)
        ar.WriteInt32(p.profileWord);
    // Only version 117 embeds a cleared filter manager in the profile.
    if (v == 117)
        WriteClearedFilterManager(ar);
    if (v >= 171) {
        ar.WriteStringArray(p.textList);
        ar.WriteString(p.text);
        ar.WriteBool(p.switch1);
        ar.WriteBool(p.switch2);
        ar.WriteInt32(p.processWord);
        ar.WriteBool(p.switch3);
        if (v < 190) {
            ar.WriteInt32(p.encodingWords[0]);
            ar.WriteInt32(p.encodingWords[1]);
        }
        // From 204 the whole list is written; earlier only a count of 0 or 1 and the first number,
        // so {16, 32} is written as 1, 16.
        if (v >= 204) {
            ar.WriteInt32(static_cast<int32_t>(p.sourceNumbers.size()));
            for (int32_t number : p.sourceNumbers)
                ar.WriteInt32(number);
        } else {
            ar.WriteInt32(p.sourceNumbers.empty() ? 0 : 1);
            ar.WriteInt32(p.sourceNumbers.empty() ? 0 : p.sourceNumbers.front());
        }
        WriteAutoInsertSettings(ar, v);
    }
    if (v >= 179)
        ar.WriteDWordArray(p.values);
    if (v >= 181) {
        // Sub-record version of the module id table.
        ar.WriteInt32(101);
        ar.WriteInt32(static_cast<int32_t>(p.moduleIds.size()));
        for (const auto& [id, name] : p.moduleIds) {
            ar.WriteInt32(id);
            ar.WriteString(name);
        }
        ar.WriteInt32(static_cast<int32_t>(p.moduleIdOrder.size()));
        for (int32_t id : p.moduleIdOrder)
            ar.WriteInt32(id);
        ar.WriteInt32(p.mode);
    }
    if (v >= 186)
        ar.WriteInt32(p.legacyCount);
    if (v >= 188)
        ar.WriteInt32(p.layoutCode);
    if (v >= 190)
        WriteEncodingRecord(ar, GenEncoding{p.encoding});
    if (v >= 205) {
        ar.WriteBool(p.option);
        WriteCallLists(ar, p, v);
    }
    // number2 (from 228) comes before kind (from 216): the file order is fixed here, not sorted by
    // version.
    if (v >= 214)
        ar.WriteInt32(p.number1);
    if (v >= 228)
        ar.WriteInt32(p.number2);
    if (v >= 216)
        ar.WriteInt32(p.kind);
    if (v >= 221)
        ar.WriteInt32(p.number3);
    if (v >= 227) {
        ar.WriteBool(p.option2);
        ar.WriteInt32(p.setting);
    }
    // The step attributes always close the profile record, whatever the version.
    WriteStepAttributes(ar, p, v);
}

void WriteStepAttributes(ArchiveWriter& ar, const GenProfile& p, int v)
{
    ar.WriteInt32(static_cast<int32_t>(p.functions.size()));
    for (const auto& [key, functions] : p.functions) {
        // Steps are collected in the same function and step order as the function records, so a
        // reader can match them by position.
        std::vector<const GenStep*> steps;
        for (const GenFunction& f : functions)
            for (const GenStep& step : f.steps) {
                // The break leaves only the inner loop, so the source's next function is still
                // collected.
                if (StepClassOf(step.flagWord) == GenStepClass::EndOfList)
                    break;  // the function's list ends there
                steps.push_back(&step);
            }
        ar.WriteUInt32(key);
        // The count includes every collected step, but records follow only for steps with a bit of
        // 0x0070 set: flag words 0x0020 and 0x0019 get one, while 0x0008 gets none.
        ar.WriteInt32(static_cast<int32_t>(steps.size()));
        for (const GenStep* step : steps)
            if (step->flagWord & 0x0070)
                WriteStepAttributeRecord(ar, *step, v);
    }
    if (v >= 144)
        WriteStepRefs(ar, p.selectedSteps);
    if (v >= 160) {
        ar.WriteInt32(static_cast<int32_t>(p.sections.size()));
        for (const GenSection& section : p.sections) {
            ar.WriteString(section.name);
            WriteStepRef(ar, section.start);
            WriteStepRef(ar, section.end);
            ar.WriteInt32(section.value);
        }
    }
}

namespace {

void WriteEncodingWords(ArchiveWriter& ar, const GenSource& s, int v)
{
    // From 149 to 189 four words (first code, 0, second code, 0) come before the first fixed word;
    // from 190 only the fixed word is written here, and from 150 the second fixed word follows.
    if (v >= 149) {
        if (v < 190) {
            ar.WriteInt32(s.firstCode);
            ar.WriteInt32(0);
            ar.WriteInt32(s.secondCode);
            ar.WriteInt32(0);
        }
        ar.WriteInt32(s.firstFixedWord);
    }
    if (v >= 150)
        ar.WriteInt32(s.secondFixedWord);
}

void WriteSourceSettings(ArchiveWriter& ar, const GenSource& s, int v)
{
    WriteAutoInsertSettings(ar, v);
    WriteSourcefileSettings(ar, v);
    for (int32_t word : s.sourceWords)
        ar.WriteInt32(word);
}

}  // namespace

// The project form is used inside the project body through WriteTestEnvRecord; texts, size and
// time are added only at their versions, and the function refs are written inline.
void WriteSourceProjectForm(ArchiveWriter& ar, const GenSource& s, int v)
{
    ar.WriteString(s.path);
    ar.WriteString(s.displayPath);
    ar.WriteString(s.secondPath);
    ar.WriteUInt32(s.key);
    WriteCheckState(ar, s.checkState, v, 111);
    if (v >= 101) {
        ar.WriteString(s.texts[0]);
        ar.WriteString(s.texts[1]);
    }
    if (v >= 124) {
        ar.WriteString(s.texts[2]);
        ar.WriteString(s.texts[3]);
    }
    if (v >= 107) {
        WriteFileSize(ar, s.fileSize);
        ar.WriteTime(s.fileTime);
    }
    if (v >= 109) {
        ar.WriteInt32(s.secondFilePresent);
        // The second file's time follows only when the presence word is nonzero.
        if (s.secondFilePresent != 0)
            ar.WriteTime(s.secondFileTime);
    }
    WriteFunctionRefs(ar, s.functions);
    WriteEncodingWords(ar, s, v);
    if (v >= 153)
        ar.WriteInt32(s.inProfileWord);
    if (v >= 157)
        ar.WriteInt32(s.keySetWord);
    if (v >= 169)
        ar.WriteTime(s.sourceTime);
    if (v >= 174)
        WriteSourceSettings(ar, s, v);
    if (v >= 175)
        ar.WriteBoolArray(s.inactiveDirectives);
    if (v >= 177)
        ar.WriteInt32(s.sourceWord);
    if (v >= 190)
        WriteEncodingRecord(ar, s.detected);
    if (v >= 191)
        WriteEncodingRecord(ar, s.fixed);
}

// The environment form always writes the first two texts, the size and the time, and leaves out
// function refs, which WriteEnvironment writes as a separate list. The source time moves to the
// end from 199.
void WriteSourceEnvironmentForm(ArchiveWriter& ar, const GenSource& s, int v)
{
    ar.WriteString(s.path);
    ar.WriteString(s.displayPath);
    ar.WriteString(s.secondPath);
    ar.WriteUInt32(s.key);
    WriteCheckState(ar, s.checkState, v, 111);
    ar.WriteString(s.texts[0]);
    ar.WriteString(s.texts[1]);
    WriteFileSize(ar, s.fileSize);
    ar.WriteTime(s.fileTime);
    WriteEncodingWords(ar, s, v);
    if (v >= 153)
        ar.WriteInt32(s.inProfileWord);
    if (v >= 157)
        ar.WriteInt32(s.keySetWord);
    if (v >= 174)
        WriteSourceSettings(ar, s, v);
    if (v >= 178) {
        ar.WriteBoolArray(s.inactiveDirectives);
        ar.WriteInt32(s.sourceWord);
    }
    if (v >= 190)
        WriteEncodingRecord(ar, s.detected);
    if (v >= 191)
        WriteEncodingRecord(ar, s.fixed);
    if (v >= 199)
        ar.WriteTime(s.sourceTime);
}

void WriteModuleRecord(ArchiveWriter& ar, const GenModule& m, int v)
{
    ar.WriteString(m.name);
    ar.WriteString(m.path);
    ar.WriteInt32(m.word);
    WriteCheckState(ar, m.checkState, v, 111);
    if (v >= 101) {
        ar.WriteString(m.text1);
        ar.WriteInt32(m.number);
    }
    if (v >= 122)
        ar.WriteString(m.text2);
    WriteFunctionRefs(ar, m.functions);
    // Sub-modules are written depth first, each with a count and the same version, so the nesting
    // can go to any depth.
    ar.WriteInt32(static_cast<int32_t>(m.subModules.size()));
    for (const GenModule& sub : m.subModules)
        WriteModuleRecord(ar, sub, v);
    if (v >= 133) {
        WriteFunctionRefs(ar, m.entryFunctions);
        WriteFunctionRefs(ar, m.exitFunctions);
        WriteStepRefs(ar, m.entrySteps);
        WriteStepRefs(ar, m.exitSteps);
    }
}

namespace {
// Writes the chain depth first: each node's numbers, then its child count, then each child's whole
// subtree.
void WriteCallChain(ArchiveWriter& ar, const GenCallChain& chain)
{
    ar.WriteInt32(chain.sourceNumber);
    ar.WriteInt32(chain.functionIndex);
    ar.WriteInt32(static_cast<int32_t>(chain.children.size()));
    for (const GenCallChain& child : chain.children)
        WriteCallChain(ar, child);
}
}  // namespace

void WriteDynamicModules(ArchiveWriter& ar, const GenEnvironment& env)
{
    ar.WriteInt32(static_cast<int32_t>(env.dynamicModules.size()));
    for (const GenDynamicModule& module : env.dynamicModules) {
        ar.WriteInt32(module.version);
        ar.WriteString(module.name);
        ar.WriteInt32(module.word);
        WriteCallChain(ar, module.chain);
    }
    ar.WriteBool(env.optionA);
    ar.WriteBool(env.optionB);
}

void WriteClassTable(ArchiveWriter& ar, const std::vector<GenClass>& classes)
{
    ar.WriteInt32(static_cast<int32_t>(classes.size()));
    for (const GenClass& cls : classes) {
        ar.WriteString(cls.name);
        ar.WriteInt32(cls.id);
        ar.WriteInt32(static_cast<int32_t>(cls.bases.size()));
        for (int32_t index : cls.bases)
            ar.WriteInt32(index);
        ar.WriteInt32(static_cast<int32_t>(cls.derived.size()));
        for (int32_t index : cls.derived)
            ar.WriteInt32(index);
    }
}

void WriteEnvironmentFilterRecord(ArchiveWriter& ar, const GenEnvironment& env)
{
    // A stored manager record is copied byte for byte, and an empty one is written as a cleared
    // manager.
    if (env.filterManagerRecord.empty())
        WriteClearedFilterManager(ar);
    else
        ar.WriteBytes(env.filterManagerRecord.data(), env.filterManagerRecord.size());
}

// The project body's environment record puts profiles before sources, writes sources in the
// project form and uses the full catalogue from 105 and the older inline form before that.
void WriteTestEnvRecord(ArchiveWriter& ar, const GenEnvironment& env, int v)
{
    ar.WriteInt32(static_cast<int32_t>(env.profiles.size()));
    for (const GenProfile& profile : env.profiles)
        WriteProfileRecord(ar, profile, v);
    ar.WriteInt32(static_cast<int32_t>(env.sources.size()));
    for (const GenSource& source : env.sources)
        WriteSourceProjectForm(ar, source, v);
    WriteModuleRecord(ar, env.root, v);
    ar.WriteInt32(static_cast<int32_t>(env.modules.size()));
    for (const GenModule& module : env.modules)
        WriteModuleRecord(ar, module, v);
    std::vector<CatalogueEntry> entries;
    for (const GenReport& report : env.reports)
        entries.push_back({report.path, report.firstTime, report.secondTime, report.comment});
    if (v >= 105)
        WriteCatalogue(ar, entries);
    else
        WriteCatalogueInlineOld(ar, entries);
    if (v >= 109)
        ar.WriteBool(env.environmentSwitch);
    if (v >= 127)
        WriteDynamicModules(ar, env);
    if (v >= 118)
        WriteEnvironmentFilterRecord(ar, env);
    if (v >= 120)
        WriteAnalogMonitorDataSet(ar, v);
    if (v >= 156)
        WriteClassTable(ar, env.classes);
}

}  // namespace mxgen
