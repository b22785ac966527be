#pragma once
// The record test of a view filter: which records a filtered record list
// shows. The conditions are checked in a fixed order and the first that
// rejects a record hides it; a record without a source, function or step
// ends the test at once, shown, at a hide-mode condition that needs that item.
//
// The test is split into the groups that the fast loader hook evaluates
// apart: what depends on the record's bytes, and what depends only on the
// record's source, function and step (which the hook decides once per step).
// RecordPasses() runs the groups in the full order and is the reference for
// the hook.

#include "project/CRARepViewFilter.h"
#include "report/IRecordFilterHook.h"

#include <cstdint>

namespace lumo {

class CMarkData;
class CRAStepSimple;
class IContextNameTable;

// What the record test reads besides the filter and the record.
struct FilterCheckInputs {
    FilterPassSettings pass;                      // descriptor, start time, skip flag
    const CMarkData* marks = nullptr;             // the report's marks, if any
    const IContextNameTable* contextNames = nullptr;  // none before the analysis
};

// The outcome of the conditions that look only at source, function and step.
enum class ItemOutcome : uint8_t {
    Hide,       // some condition hides the record
    ShowEarly,  // a hide-mode condition found no item: shown once the earlier record conditions pass
    Continue,   // the later record conditions decide
};

class FilterRecordCheck {
public:
    // The filter and inputs must outlive the check; the filter must not change.
    FilterRecordCheck(const CRARepViewFilter& filter, const FilterCheckInputs& inputs);

    bool RecordPasses(const FilterRecordContext& record) const;

    // Conditions 23 and 24 alone: true when the condition is off.
    bool ContextNumberPasses(int64_t number) const;
    // -1 stands for none; an index beyond the name table is an invalid argument.
    bool ContextNamePasses(int32_t nameIndex) const;

    // The groups in their order within the record test.
    // 1. Context names, context numbers, cores.
    bool ContextAndCorePass(const FilterRecordContext& record) const;
    // 2. Steps (condition 9).
    bool StepListPasses(const CRAStepSimple* step) const;
    // 3. Time range.
    bool TimePasses(const MXRecord& record) const;
    // 4. Step kinds, sources, functions, special steps, modules, memberships, module names.
    ItemOutcome ItemConditions(const CRASourceProp* source, const CRAFuncProp* function,
                               const CRAStepSimple* step) const;
    // 5. Mark texts, mark types, inputs.
    bool MarksAndInputsPass(const FilterRecordContext& record) const;
    bool MarksPass(RecordNumber number) const;  // conditions 7 and 8
    bool InputsPass(const MXRecord& record) const;  // condition 12 when on
    // 6. Object attributes (conditions 14..20).
    bool ObjectAttributesPass(const CRAFuncProp* function, const CRAStepSimple* step) const;

    // Whether the step's flag word matches one step kind entry of condition 3.
    static bool StepKindMatches(uint32_t entry, const CRAStepSimple& step);

    const CRARepViewFilter& Filter() const { return m_filter; }
    const FilterCheckInputs& Inputs() const { return m_inputs; }

private:
    // Mode 1 rejects what is not found, mode 0 what is found.
    bool Rejects(int kind, bool found) const { return m_filter.Mode(kind) == 1 ? !found : found; }
    bool MarkTextFound(RecordNumber number) const;
    bool MarkTypeChosen(RecordNumber number) const;
    // -1 hides at once, 1 accepts, 0 neither (the next condition decides).
    int ObjectAttribute(int kind, const CRAFuncProp* function, const CRAStepSimple* step) const;

    const CRARepViewFilter& m_filter;
    FilterCheckInputs m_inputs;
};

}  // namespace lumo
