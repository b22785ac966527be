#pragma once
// The steps of the analysed profile as one pass over a report meets them: a
// record is bound to its step with two array reads (a page per source number,
// a slot per step number, or the test point table for numbered records), and
// the step's kind, function and partner links are worked out once, at its
// first hit, instead of once per record.

#include "report/CMXReportField.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumo {

class CRAFuncProp;
class CRAProfile;
class CRAStepDecision;
class CRAStepProp;
class CRAStepSimple;
class CRAStepVarProp;

struct StepRuntime {
    CRAStepSimple* step = nullptr;
    CRAStepProp* prop = nullptr;  // null when the step is no full step
    CRAFuncProp* function = nullptr;
    uint32_t sourceKey = 0;  // of the step's function, for the step keys of its measurements
    uint16_t number = 0;
    uint16_t flags = 0;

    bool code = false;      // statement, FuncIn or FuncOut
    bool funcIn = false;
    bool funcOut = false;
    bool decisionClass = false;  // a CRAStepDecision
    bool decisionValue = false;  // statement kind 9: its variable records carry a condition vector
    bool writeVariable = false;  // a CRAStepWriteVarProp
    CRAStepVarProp* variable = nullptr;
    CRAStepDecision* decision = nullptr;

    // Period measurement: the function's period flag (FuncIn steps with a
    // function) or the step's own flag.
    bool functionPeriodOn = false;
    bool ownPeriodOn = false;
    bool PeriodMeasured() const { return functionPeriodOn || ownPeriodOn; }
    // Hits are listed as check hits: the pass kind is not 0 or 4, or the
    // step is unchecked.
    bool listsCheckHits = false;

    // Steps whose execution time this step starts, each with the index of
    // this step in that step's partner list.
    std::vector<std::pair<CRAStepProp*, size_t>> startsFor;
    // Steps that count this step, each with the index of this step in that
    // step's count partners.
    std::vector<std::pair<CRAStepProp*, size_t>> countedBy;
    // Per execution-time partner: whether it is a FuncIn step of this step's
    // function (its measurements are the function's execution times).
    std::vector<bool> partnerIsOwnEntry;
    bool HasExecTimeWork() const;
    bool HasCountWork() const;
};

class AnalysisStepTable {
public:
    // sourceKeyBase: the project's base with the descriptor's source number
    // bits cleared; a record's source key is the base OR its source number.
    AnalysisStepTable(const CRAProfile& profile, const CMXReportField& field, uint32_t sourceKeyBase);
    ~AnalysisStepTable();
    AnalysisStepTable(const AnalysisStepTable&) = delete;
    AnalysisStepTable& operator=(const AnalysisStepTable&) = delete;

    // The step a record names (by test point number when numbered), or null.
    StepRuntime* Find(const MXRecord& record)
    {
        if (m_field.IsNumbered(record))
            return FindByTestPoint(m_field.StepNumber(record));
        return FindByReference(m_field.SourceNumber(record), m_field.StepNumber(record));
    }
    StepRuntime* FindByReference(uint32_t sourceNumber, uint16_t stepNumber)
    {
        const Page* page = m_pages[(sourceNumber >> 4) & kPageIndexMask];
        if (page == nullptr)
            page = BuildPage(sourceNumber);
        return stepNumber < page->size() ? (*page)[stepNumber] : nullptr;
    }
    StepRuntime* FindByTestPoint(uint32_t testPoint)
    {
        return testPoint < m_testPoints.size() ? m_testPoints[testPoint] : nullptr;
    }
    uint32_t SourceKeyBase() const { return m_sourceKeyBase; }
    // The runtime of a step, made on first use.
    StepRuntime* RuntimeOf(CRAStepSimple* step, uint32_t recordSourceKey);
    const std::deque<StepRuntime>& Runtimes() const { return m_runtimes; }

private:
    using Page = std::vector<StepRuntime*>;
    static constexpr uint32_t kPageIndexMask = 0x3FFF;  // source numbers are bits 4..17

    const Page* BuildPage(uint32_t sourceNumber);

    const CRAProfile& m_profile;
    CMXReportField m_field;
    uint32_t m_sourceKeyBase;
    std::vector<const Page*> m_pages;
    std::vector<std::unique_ptr<Page>> m_ownedPages;
    Page m_emptyPage;
    std::vector<StepRuntime*> m_testPoints;
    std::deque<StepRuntime> m_runtimes;
    std::unordered_map<const CRAStepSimple*, StepRuntime*> m_byStep;
};

}  // namespace lumo
