/*
 * Reads a plain step's versioned record, saves and restores its per-report state, and builds its
 * kind and display texts from the flag word. ReadRecord fills the fields in file order. Each field
 * that an older version lacks gets a default or a value derived from fields read before it. Line
 * and SetCheckState work through the owning function found up the parent chain.
 */
#include "project/CRAStepSimple.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/TextFormat.h"
#include "project/CRAFuncProp.h"
#include "project/StepFlags.h"

namespace lumo {

using namespace StepFlags;

std::string StepKindText(uint16_t flags)
{
    static const char* const kStatementNames[] = {"free", "if", "for", "while", "do",
                                                  "switch", "try", "throw", "FuncCall", "Decision"};
    // The tests run in a fixed order, so a flag word with several kind bits gets the first match;
    // for example, kKernelInfo wins over kWrite.
    if (flags & kKernelInfo)
        return "KernelInfo";
    if (flags & kArgument)
        return "Arg";
    if (flags & (kVariable | kArgument))
        return StatementKindOf(flags) == 1 ? "Condition" : "Var";
    if (flags & kIdle)
        return "Idle";
    if (flags & kEventTrigger)
        return "EventTrigger";
    if (flags & kWrite)
        return "Write";
    // Appended to decision and function-entry texts when the same step also leaves the function,
    // as in "if & FuncOut".
    const char* exitSuffix = (flags & kFuncExit) ? " & FuncOut" : "";
    if (flags & kDecision) {
        int kind = StatementKindOf(flags);
        // A statement kind above kDecisionKind falls back to the first name.
        return std::string(kStatementNames[kind <= kDecisionKind ? kind : 0]) + exitSuffix;
    }
    if (flags & kFuncEntry)
        return std::string("FuncIn") + exitSuffix;
    if (flags & kFuncExit)
        return "FuncOut";
    // No known kind bit gives an empty text, which DisplayText passes on as an empty display.
    return {};
}

void CRAStepSimple::ReadRecord(ArchiveReader& ar, int version)
{
    m_storedValue1 = ar.ReadInt32();
    m_stepNumber = StepNumber(ar.ReadUInt16());
    m_lineOffset = ar.ReadInt32();
    // Records before version 148 hold exactly one text and no count.
    int32_t textCount = version < 148 ? 1 : ar.ReadInt32();
    // There are always at least three slots and extra texts are appended, so a count of 5 gives
    // five texts and a count of 1 leaves slots 1 and 2 empty.
    m_texts.assign(3, std::string());
    for (int32_t i = 0; i < textCount; ++i) {
        std::string text = ar.ReadString(kMaxTextUnits);
        if (size_t(i) < m_texts.size())
            m_texts[i] = std::move(text);
        else
            m_texts.push_back(std::move(text));
    }
    m_flagWord = ar.ReadUInt16();
    if (version < 123) {
        bool a = ar.ReadBool();
        bool b = ar.ReadBool();
        // The two older bools become one kind: 1 if the first is set, else 2 if the second is set,
        // else 0.
        m_passKind = a ? 1 : (b ? 2 : 0);
    } else {
        m_passKind = ar.ReadInt32();
    }
    m_stateFlag2 = ar.ReadBool();
    // Before version 200 this value is derived: 2 for any nonzero pass kind, otherwise 0.
    m_storedValue8 = version < 200 ? (m_passKind != 0 ? 2 : 0) : ar.ReadInt32();
    m_displayNumber = version < 106 ? m_storedValue1 : ar.ReadInt32();
    // Before 109 the step takes its parent's check state, or On when it has no parent; 109 and 110
    // store a bool, and later records store the full state.
    if (version < 109) {
        CRAObject* parent = GetParent();
        StoreCheckState(parent != nullptr ? parent->GetCheckState() : CheckState::On);
    } else if (version < 111) {
        StoreCheckState(ar.ReadBool() ? CheckState::On : CheckState::Off);
    } else {
        StoreCheckState(static_cast<CheckState>(ar.ReadInt32()));
    }
    if (version > 130)
        for (int32_t& value : m_storedValues3to7)
            value = ar.ReadInt32();
    m_storedValue9 = version > 140 ? ar.ReadInt32() : 0;
    m_testPointValue = version >= 153 ? ar.ReadInt32() : -1;
    m_storedValue11 = version >= 182 ? ar.ReadInt32() : 0;
    m_preExitMark = version >= 183 ? ar.ReadInt32() : 0;
    m_storedValue12 = version >= 187 ? ar.ReadInt32() : 0;
    m_label = version >= 192 ? ar.ReadString(kMaxTextUnits) : std::string();
    // Read from version 193 on, one version after the label.
    m_storedValue2 = version > 192 ? ar.ReadInt32() : -1;
    m_storedValue13 = version >= 196 ? ar.ReadInt32() : 0;
    m_storedValue10 = version >= 206 ? ar.ReadInt32() : 0;
    m_storedValue14 = version >= 207 ? ar.ReadInt32() : 0;
    m_storedValue15 = version >= 218 ? ar.ReadInt32() : -1;
    // Reading leaves the step unmodified, so a freshly read step does not count as a change.
    SetModified(false);
}

void CRAStepSimple::SaveState(ArchiveWriter& ar) const
{
    ar.WriteBool(m_stateFlag1);
    ar.WriteBool(m_stateFlag2);
    // The 64-bit counter is written as two 32-bit halves, low first, so 0x100000002 writes 2 and
    // then 1; LoadState joins them in the same order.
    ar.WriteUInt32(static_cast<uint32_t>(m_passCounter));
    ar.WriteUInt32(static_cast<uint32_t>(m_passCounter >> 32));
}

void CRAStepSimple::LoadState(ArchiveReader& ar)
{
    m_stateFlag1 = ar.ReadBool();
    m_stateFlag2 = ar.ReadBool();
    uint64_t low = ar.ReadUInt32();
    uint64_t high = ar.ReadUInt32();
    m_passCounter = low | (high << 32);
}

void CRAStepSimple::Reset()
{
    m_stateFlag1 = false;
    m_stateFlag2 = false;
    m_passCounter = 0;
}

std::string CRAStepSimple::KindText() const
{
    return StepKindText(m_flagWord);
}

std::string CRAStepSimple::DisplayText() const
{
    std::string kind = KindText();
    if (kind.empty())
        return {};
    if (m_preExitMark == 1) {
        // A free-statement decision shows only "PreFuncOut"; any other kind gets it appended, as
        // in "FuncIn & PreFuncOut".
        if ((m_flagWord & kDecision) == 0 || StatementKindOf(m_flagWord) != kFree)
            kind += " & PreFuncOut";
        else
            kind = "PreFuncOut";
    }
    if (IsNumbered())
        kind += "[Fast]";
    // Example: display number 7, kind "FuncIn", a numbered step and label "x" give "07
    // FuncIn[Fast] [x]".
    std::string text = FormatText("%02d %s", {m_displayNumber, kind});
    if (!m_label.empty())
        text += FormatText(" [%s]", {m_label});
    return text;
}

void CRAStepSimple::SetCheckState(CheckState state, bool propagate)
{
    CRAObject::SetCheckState(state, propagate);
    // Changing a step's check state also marks its function modified.
    if (CRAFuncProp* function = Function())
        function->SetModified(true);
}

CRAFuncProp* CRAStepSimple::Function() const
{
    return FindAncestor<CRAFuncProp>(GetParent());
}

int32_t CRAStepSimple::Line() const
{
    const CRAFuncProp* function = Function();
    // Without a function, the line offset alone is returned.
    return (function != nullptr ? function->FirstLine() : 0) + m_lineOffset;
}

int32_t CRAStepSimple::StoredValue(int n) const
{
    // Numbers 3 to 7 map to array slots 0 to 4; any number outside 1..15 gives 0.
    switch (n) {
    case 1: return m_storedValue1;
    case 2: return m_storedValue2;
    case 3: case 4: case 5: case 6: case 7: return m_storedValues3to7[n - 3];
    case 8: return m_storedValue8;
    case 9: return m_storedValue9;
    case 10: return m_storedValue10;
    case 11: return m_storedValue11;
    case 12: return m_storedValue12;
    case 13: return m_storedValue13;
    case 14: return m_storedValue14;
    case 15: return m_storedValue15;
    default: return 0;
    }
}

}  // namespace lumo
