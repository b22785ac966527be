#pragma once
// A plain step: one test point inserted into a function. The base of every
// step class; its record is the first part of every step record.

#include "project/CRAObject.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class ArchiveReader;
class ArchiveWriter;
class CRAFuncProp;

// Step classes, as the function record's flag word selects them.
enum class StepClass { Simple, Prop, Decision, Dump, Var, WriteVar, KernelInfo };

class CRAStepSimple : public CRAObject {
public:
    static constexpr size_t kMaxTextUnits = 2048;

    virtual StepClass Class() const { return StepClass::Simple; }

    // The step's record in the project or environment file at the file's version.
    virtual void ReadRecord(ArchiveReader& ar, int version);

    // Per-report state: state flag 1, state flag 2 (a byte each), the pass
    // counter (two int32, low first).
    virtual void SaveState(ArchiveWriter& ar) const;
    virtual void LoadState(ArchiveReader& ar);
    // Clears the per-report state.
    virtual void Reset();

    virtual std::string KindText() const;
    // "%02d %s" of the display number and the kind text, " [label]" after it.
    virtual std::string DisplayText() const;

    void SetCheckState(CheckState state, bool propagate) override;

    // The function the step belongs to: the first function up the parent chain.
    CRAFuncProp* Function() const;
    // The function's first line plus the line offset.
    int32_t Line() const;

    StepNumber Number() const { return m_stepNumber; }
    void SetNumber(StepNumber number) { m_stepNumber = number; }
    int32_t PositionInFunction() const { return m_positionInFunction; }
    void SetPositionInFunction(int32_t position) { m_positionInFunction = position; }

    uint16_t FlagWord() const { return m_flagWord; }
    virtual void SetFlagWord(uint16_t flags) { m_flagWord = flags; }
    int32_t TestPointValue() const { return m_testPointValue; }
    // A numbered step takes a test point number; its records carry flag entry 7.
    bool IsNumbered() const { return m_testPointValue != -1; }
    int32_t DisplayNumber() const { return m_displayNumber; }
    int32_t LineOffset() const { return m_lineOffset; }
    int32_t PassKind() const { return m_passKind; }
    int32_t PreExitMark() const { return m_preExitMark; }
    const std::string& Label() const { return m_label; }
    // Text i of the step's texts; empty beyond them.
    std::string Text(size_t i) const { return i < m_texts.size() ? m_texts[i] : std::string(); }
    size_t TextCount() const { return m_texts.size(); }

    int32_t StoredValue(int n) const;  // stored values 1..15
    virtual void SetStoredValue9(int32_t value) { m_storedValue9 = value; }
    virtual void SetStoredValue10(int32_t value) { m_storedValue10 = value; }

    bool StateFlag1() const { return m_stateFlag1; }
    bool StateFlag2() const { return m_stateFlag2; }
    void SetStateFlag1(bool flag) { m_stateFlag1 = flag; }
    virtual void SetStateFlag2(bool flag) { m_stateFlag2 = flag; }
    uint64_t PassCounter() const { return m_passCounter; }
    void AddPass() { ++m_passCounter; }
    void AddPasses(uint64_t count) { m_passCounter += count; }
    // Sets state flag 1 (a measurement broke the step's limits); several
    // measurement threads of one analysis may set it at the same time.
    void MarkLimitViolated() { std::atomic_ref<bool>(m_stateFlag1).store(true, std::memory_order_relaxed); }

    // The paired step of the other report's project; not stored.
    CRAStepSimple* MatchedStep() const { return m_matchedStep; }
    void SetMatchedStep(CRAStepSimple* step) { m_matchedStep = step; }

    // Direct setters for builders of models in code (tests, tools).
    void SetDisplayNumber(int32_t value) { m_displayNumber = value; }
    void SetLineOffset(int32_t value) { m_lineOffset = value; }
    void SetTestPointValue(int32_t value) { m_testPointValue = value; }
    void SetPreExitMark(int32_t value) { m_preExitMark = value; }
    void SetLabel(const std::string& label) { m_label = label; }
    void SetPassKind(int32_t value) { m_passKind = value; }

protected:
    int32_t m_storedValue1 = -1;
    int32_t m_displayNumber = -1;
    StepNumber m_stepNumber{0};
    int32_t m_lineOffset = 0;
    int32_t m_storedValue2 = -1;
    std::array<int32_t, 5> m_storedValues3to7{1, 1, 1, 1, 1};
    std::vector<std::string> m_texts = std::vector<std::string>(3);
    uint16_t m_flagWord = 0x0010;
    int32_t m_passKind = 0;
    int32_t m_storedValue8 = 0;
    bool m_stateFlag1 = false;
    bool m_stateFlag2 = false;
    uint64_t m_passCounter = 0;
    int32_t m_storedValue9 = 0;
    int32_t m_storedValue10 = 0;
    int32_t m_testPointValue = -1;
    int32_t m_storedValue11 = 0;
    int32_t m_preExitMark = 0;
    int32_t m_storedValue12 = 0;
    std::string m_label;
    int32_t m_storedValue13 = 0;
    int32_t m_storedValue14 = 0;
    int32_t m_storedValue15 = -1;

private:
    CRAStepSimple* m_matchedStep = nullptr;
    int32_t m_positionInFunction = -1;
};

// The kind text of a flag word ("FuncIn", "if & FuncOut", ...).
std::string StepKindText(uint16_t flags);

}  // namespace lumo
