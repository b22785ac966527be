/*
 * Serializes project steps into archive records whose layout depends on the file version passed
 * in. StepClassOf picks a writer from the step's flag word, and the writers build on one another:
 * Prop, Dump and KernelInfo start with the Simple record, Decision extends Prop, and Var and
 * WriteVar extend Dump. Each writer appends version-guarded fields in a fixed order, so a field's
 * position follows the layout, not the version that added it. The attribute record is written
 * separately and reuses the step-reference and setting writers.
 */
#include "mxgen/StepRecordWriter.h"

#include "platform/ArchiveWriter.h"

namespace mxgen {

using lumo::ArchiveWriter;

// Tests run in order, so a flag word that matches several masks gets the first class. For example,
// 0x0110 has bit 0x0010 set and becomes Prop, not Simple, while 0x0019 has low nibble 9 and
// becomes Decision. Words with no bits inside 0x7FF0, such as 0x8000 or 0x000F, give EndOfList.
GenStepClass StepClassOf(uint16_t flags)
{
    if ((flags & 0x7FF0) == 0)
        return GenStepClass::EndOfList;
    if (flags & 0x0070)
        return (flags & 0x000F) == 9 ? GenStepClass::Decision : GenStepClass::Prop;
    if (flags & 0x0100)
        return GenStepClass::Simple;
    if (flags & 0x0A00)
        return GenStepClass::Var;
    if (flags & 0x2000)
        return GenStepClass::WriteVar;
    if (flags & 0x0080)
        return GenStepClass::KernelInfo;
    return GenStepClass::Dump;
}

namespace {

void WriteSimple(ArchiveWriter& ar, const GenStep& s, int v)
{
    ar.WriteInt32(s.storedValue1);
    ar.WriteUInt16(s.number);
    ar.WriteInt32(s.lineOffset);
    // From 148 all texts are written after a count; older versions hold one string, which is the
    // first text or an empty string when there are none.
    if (v >= 148) {
        ar.WriteInt32(static_cast<int32_t>(s.texts.size()));
        for (const std::string& text : s.texts)
            ar.WriteString(text);
    } else {
        ar.WriteString(s.texts.empty() ? std::string() : s.texts[0]);
    }
    ar.WriteUInt16(s.flagWord);
    // Before 123 the pass kind is stored as two bools: kind 1 writes true,false, kind 2 writes
    // false,true, and any other value writes false,false.
    if (v < 123) {
        ar.WriteBool(s.passKind == 1);
        ar.WriteBool(s.passKind == 2);
    } else {
        ar.WriteInt32(s.passKind);
    }
    ar.WriteBool(s.stateFlag2);
    // The thresholds are not ascending because each field sits where its version's layout puts it.
    // Some tests use > and so start one version later (131, 141, 193), while the others use >=.
    if (v >= 200)
        ar.WriteInt32(s.storedValue8);
    if (v >= 106)
        ar.WriteInt32(s.displayNumber);
    // Versions 109 and 110 keep only whether checkState is nonzero; before 109 nothing is written.
    if (v >= 111)
        ar.WriteInt32(s.checkState);
    else if (v >= 109)
        ar.WriteBool(s.checkState != 0);
    if (v > 130)
        for (int32_t value : s.storedValues3to7)
            ar.WriteInt32(value);
    if (v > 140)
        ar.WriteInt32(s.storedValue9);
    if (v >= 153)
        ar.WriteInt32(s.testPointValue);
    if (v >= 182)
        ar.WriteInt32(s.storedValue11);
    if (v >= 183)
        ar.WriteInt32(s.preExitMark);
    if (v >= 187)
        ar.WriteInt32(s.storedValue12);
    if (v >= 192)
        ar.WriteString(s.label);
    if (v > 192)
        ar.WriteInt32(s.storedValue2);
    if (v >= 196)
        ar.WriteInt32(s.storedValue13);
    if (v >= 206)
        ar.WriteInt32(s.storedValue10);
    if (v >= 207)
        ar.WriteInt32(s.storedValue14);
    if (v >= 218)
        ar.WriteInt32(s.storedValue15);
}

void WriteProp(ArchiveWriter& ar, const GenStep& s, int v)
{
    WriteSimple(ar, s, v);
    // Before 176 the stored flag is the inverse of activeFlag.
    ar.WriteBool(v < 176 ? !s.activeFlag : s.activeFlag);
    WriteStepSetting(ar, s.setting, v);
    if (v >= 133) {
        ar.WriteString(s.extraText1);
        ar.WriteString(s.extraText2);
    }
    if (v >= 205) {
        ar.WriteInt32(100);
        ar.WriteAnsiString(s.calleeName);
        ar.WriteInt32(s.calleeNumber1);
        ar.WriteInt32(s.calleeNumber2);
    }
    if (v >= 210) {
        ar.WriteInt32Array(s.linkedNumbers);
        ar.WriteBool(s.extraFlag);
    }
}

void WriteBranchesAndRoutes(ArchiveWriter& ar, const GenDecision& d)
{
    ar.WriteInt32(static_cast<int32_t>(d.branchValues.size()));
    for (int32_t value : d.branchValues)
        ar.WriteInt32(value);
    ar.WriteInt32(static_cast<int32_t>(d.routes.size()));
    for (const GenDecision::Route& route : d.routes) {
        ar.WriteInt32(route.kind);
        ar.WriteInt32Array(route.indexes);
    }
}

void WriteDecision(ArchiveWriter& ar, const GenStep& s, int v)
{
    WriteProp(ar, s, v);
    const GenDecision& d = s.decision;
    // Before 216 a decision step's record ends with the Prop fields.
    if (v < 216)
        return;
    // Version 225 alone uses this layout. Each vector flag's bool entry is written as true, and
    // several words are constants, whatever the step holds.
    if (v == 225) {
        // The intermediate layout: only the type and the texts are kept by readers.
        ar.WriteInt32(d.type);
        ar.WriteDWordArray(d.masks);
        ar.WriteBoolArray(std::vector<bool>(d.vectorFlags.size(), true));
        ar.WriteInt32(1);
        ar.WriteCount(2);
        ar.WriteUInt16(1);
        ar.WriteUInt16(2);
        ar.WriteCount(0);
        ar.WriteByte(d.reachedWithFlag1);
        ar.WriteByte(d.reachedWithoutFlag1);
        ar.WriteByteArray(d.vectorFlags);
        ar.WriteInt32(1);
        ar.WriteInt32Array({7, 8, 9});
        ar.WriteString(d.text);
        ar.WriteStringArray(d.conditionTexts);
        WriteBranchesAndRoutes(ar, d);
        return;
    }
    ar.WriteInt32(d.type);
    ar.WriteBool(d.reachedWithFlag1);
    ar.WriteBool(d.reachedWithoutFlag1);
    ar.WriteString(d.text);
    ar.WriteDWordArray(d.masks);
    ar.WriteByteArray(d.vectorFlags);
    if (v >= 219) {
        ar.WriteStringArray(d.conditionTexts);
    } else {
        // Before 219 the condition texts are stored as one string with each text followed by CRLF,
        // so {"a","b"} becomes "a\r\nb\r\n" and an empty list becomes an empty string.
        std::string joined;
        for (const std::string& text : d.conditionTexts)
            joined += text + "\r\n";
        ar.WriteString(joined);
    }
    ar.WriteInt32(static_cast<int32_t>(d.pairs.size()));
    for (const GenDecision::Pair& pair : d.pairs) {
        ar.WriteDWordArray(pair.words);
        ar.WriteByteArray(pair.flags);
    }
    // Branches and routes are added from 217 onward.
    if (v >= 217)
        WriteBranchesAndRoutes(ar, d);
}

void WriteDump(ArchiveWriter& ar, const GenStep& s, int v)
{
    WriteSimple(ar, s, v);
    ar.WriteString(s.dumpName);
    ar.WriteInt32(s.dumpSize);
    if (v > 114)
        ar.WriteInt32(s.dumpOption);
    if (v > 128)
        ar.WriteString(s.dumpComment);
}

void WriteVar(ArchiveWriter& ar, const GenStep& s, int v)
{
    WriteDump(ar, s, v);
    ar.WriteString(s.variableName);
    ar.WriteInt32(s.variableFlags);
    // Before 134 the old value count and range stand where the expected-values string stands in
    // later versions.
    if (v < 134) {
        ar.WriteInt32(s.oldValueCount);
        ar.WriteInt64(s.oldLo);
        ar.WriteInt64(s.oldHi);
    } else {
        ar.WriteString(s.expectedValues);
    }
    ar.WriteInt64(s.limit1);
    ar.WriteInt64(s.limit2);
    if (v < 134) {
        // Before 134 only one history entry fits: the first one, or a default entry when the
        // history is empty. From 134 all entries are written as three columns after one count: all
        // flags, then all first values, then all second values.
        GenVarHistory entry = s.history.empty() ? GenVarHistory{} : s.history.front();
        ar.WriteBool(entry.flag);
        ar.WriteInt64(entry.first);
        ar.WriteInt64(entry.second);
    } else {
        ar.WriteInt32(static_cast<int32_t>(s.history.size()));
        for (const GenVarHistory& entry : s.history)
            ar.WriteBool(entry.flag);
        for (const GenVarHistory& entry : s.history)
            ar.WriteInt64(entry.first);
        for (const GenVarHistory& entry : s.history)
            ar.WriteInt64(entry.second);
    }
    if (v >= 173) {
        ar.WriteInt32(s.displayFormat);
        ar.WriteInt32(s.displayOption1);
        ar.WriteInt32(s.displayOption2);
    } else if (v >= 159) {
        ar.WriteBool(s.displayFormat == 4);
    }
    ar.WriteUInt64Array(s.array1);
    ar.WriteUInt64Array(s.array2);
}

void WriteWriteVar(ArchiveWriter& ar, const GenStep& s, int v)
{
    WriteDump(ar, s, v);
    ar.WriteBool(s.linear);
    ar.WriteInt64(s.offset);
    ar.WriteInt64(s.factor);
    ar.WriteBool(s.table);
    ar.WriteByte(s.valueByte);
    ar.WriteBool(s.writeOption);
    ar.WriteUInt64Array(s.values);
    ar.WriteStringArray(s.textTable);
    if (v >= 147)
        ar.WriteInt32(s.writeMode);
}

}  // namespace

void WriteStepSetting(ArchiveWriter& ar, const GenStepSetting& setting, int version)
{
    ar.WriteInt64(setting.lower);
    ar.WriteInt64(setting.upper);
    ar.WriteInt64(setting.stored);
    ar.WriteInt64(setting.excluded);
    ar.WriteInt32(setting.option);
    if (version < 165) {
        ar.WriteInt32(0);  // the padding that ends the 40-byte block
        ar.WriteInt32(0);  // and the 4 bytes after it
    }
}

void WriteStepRecord(ArchiveWriter& ar, const GenStep& step, int version)
{
    // EndOfList writes no bytes, and kernel items are written without a count.
    switch (StepClassOf(step.flagWord)) {
    case GenStepClass::Simple: WriteSimple(ar, step, version); break;
    case GenStepClass::Prop: WriteProp(ar, step, version); break;
    case GenStepClass::Decision: WriteDecision(ar, step, version); break;
    case GenStepClass::Dump: WriteDump(ar, step, version); break;
    case GenStepClass::Var: WriteVar(ar, step, version); break;
    case GenStepClass::WriteVar: WriteWriteVar(ar, step, version); break;
    case GenStepClass::KernelInfo:
        WriteSimple(ar, step, version);
        for (const std::string& item : step.kernelItems)
            ar.WriteString(item);
        break;
    case GenStepClass::EndOfList: break;
    }
}

void WriteStepRef(ArchiveWriter& ar, const GenStepRef& ref)
{
    ar.WriteUInt32(ref.key);
    ar.WriteUInt16(ref.number);
}

void WriteOptionalStepRef(ArchiveWriter& ar, const std::optional<GenStepRef>& ref)
{
    // A presence bool precedes the reference, so an absent reference takes only that bool.
    ar.WriteBool(ref.has_value());
    if (ref)
        WriteStepRef(ar, *ref);
}

void WriteStepAttributeRecord(ArchiveWriter& ar, const GenStep& s, int v)
{
    // The exec-time partners and then the exec-count partners are each written as a count followed
    // by (step reference, setting) pairs, with each setting laid out for version v.
    for (const auto* partners : {&s.execTimePartners, &s.execCountPartners}) {
        ar.WriteInt32(static_cast<int32_t>(partners->size()));
        for (const GenStep::Partner& partner : *partners) {
            WriteStepRef(ar, partner.step);
            WriteStepSetting(ar, partner.setting, v);
        }
    }
    // Only the number of records is written, not each record's length, so all values of all
    // records follow back to back.
    ar.WriteInt32(static_cast<int32_t>(s.execTimeRecords.size()));
    for (const auto& record : s.execTimeRecords)
        for (int64_t value : record)
            ar.WriteInt64(value);
    // Value lists 0 to 3 come before the third-step references (present from 163), and lists 4 and
    // 5 come after them.
    for (int i = 0; i < 4; ++i)
        ar.WriteInt64Array(s.valueLists[i]);
    if (v >= 163) {
        ar.WriteInt32(static_cast<int32_t>(s.thirdSteps.size()));
        for (const GenStepRef& ref : s.thirdSteps)
            WriteStepRef(ar, ref);
    }
    for (int i = 4; i < 6; ++i)
        ar.WriteInt64Array(s.valueLists[i]);
    if (v >= 164) {
        ar.WriteInt32(s.stepWord);
        ar.WriteBool(s.stepOption);
        ar.WriteInt32Array(s.stepWords);
    }
    if (v >= 210) {
        // Unlike WriteOptionalStepRef, which uses a bool, presence is written as a byte here.
        ar.WriteByte(s.linkedStep ? 1 : 0);
        if (s.linkedStep)
            WriteStepRef(ar, *s.linkedStep);
    }
    if (StepClassOf(s.flagWord) == GenStepClass::Decision) {
        // One target per branch the step holds (none before 217).
        size_t branches = v >= 217 ? s.decision.branchValues.size() : 0;
        for (size_t i = 0; i < branches; ++i)
            WriteOptionalStepRef(ar, i < s.branchTargets.size() ? s.branchTargets[i] : std::nullopt);
    }
}

}  // namespace mxgen
