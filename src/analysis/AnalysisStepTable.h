#pragma once
// The steps of the analysed profile as one pass over a report meets them: a
// record is bound to its step with two array reads (a page per source number,
// a slot per step number, or the test point table for numbered records), and
// the step's kind, function and partner links are worked out once, at its
// first hit, instead of once per record.

#include "project/CRAStepSetting.h"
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
class StepSectionLookup;

// What the measurements read of a step at every hit, worked out at its first
// one and never changed afterwards (so every thread may read it). The
// figures the measurements gather live apart, per thread, by index.
struct alignas(64) StepRuntime {
    // The first cache line holds what every hit reads.
    uint32_t index = 0;      // dense, from 0, in order of first use
    uint32_t sourceKey = 0;  // of the step's function, for the step keys of its measurements
    uint16_t number = 0;
    uint16_t flags = 0;
    bool code = false;           // statement, FuncIn or FuncOut
    bool funcIn = false;
    bool funcOut = false;
    bool decisionClass = false;  // a CRAStepDecision
    bool decisionValue = false;  // statement kind 9: its variable records carry a condition vector
    bool writeVariable = false;  // a CRAStepWriteVarProp
    // Hits are listed as check hits: the pass kind is not 0 or 4, or the
    // step is unchecked.
    bool listsCheckHits = false;
    // Period measurement: the function's period flag (FuncIn steps with a
    // function) or the step's own flag.
    bool functionPeriodOn = false;
    bool ownPeriodOn = false;
    bool hasExecTimeWork = false;
    bool hasCountWork = false;
    // A hit goes to the measurement threads: the step has a period, an
    // execution-time or a count to measure. The others only count passes and
    // keep their last hit, which the classifier does itself.
    bool measured = false;
    // The step keeps its last hit (a full step, and a FuncIn step only with its function).
    bool keepsLastHit = false;
    bool keyFromPartner = false;  // sourceKey still that of a start step's record
    // The period measurement takes the step's hits: a full step whose
    // period is measured (a FuncIn step only with its function).
    bool periodWork = false;
    CRAStepSimple* step = nullptr;
    CRAStepProp* prop = nullptr;  // null when the step is no full step
    CRAFuncProp* function = nullptr;
    CRAStepVarProp* variable = nullptr;
    CRAStepDecision* decision = nullptr;

    bool PeriodMeasured() const { return functionPeriodOn || ownPeriodOn; }
    // The step's limits (of its periods).
    CRAStepSetting limits;

    // Execution-time partners (start steps of pairings ending here), in the
    // order of the step's partner list.
    struct Partner {
        CRAStepProp* step = nullptr;
        CRAStepSetting limits;
        int section = -1;         // registered section of the pairing, -1 for none
        bool ownEntry = false;    // a FuncIn step of this step's function
    };
    std::vector<Partner> partners;
    // Where the pairings of this step's partners start in one flat list of
    // every step's pairings (in order of the runtimes' making), so that a
    // measurement finds a pairing with one array index.
    uint32_t pairingBase = 0;
    // Steps whose execution time this step starts, with this step's place
    // in their partner lists.
    struct StartFor {
        const StepRuntime* end = nullptr;
        uint32_t partner = 0;
        uint32_t pairing = 0;  // end->pairingBase + partner, known without reading the end step
    };
    std::vector<StartFor> startsFor;
    // Steps that count this step, each with the index of this step in that
    // step's count partners.
    std::vector<std::pair<CRAStepProp*, size_t>> countedBy;
};

// What the table keeps for a step number: the runtime and the few facts the
// classification tests at every record, so that most records never touch
// the runtime itself (a report's steps are too many for their runtimes to
// stay cached; the entries of a source take 24 bytes a step). The route
// pass needs no more than the entry.
struct StepEntry {
    enum Hot : uint16_t {
        kCode = 1 << 0,
        kDecisionClass = 1 << 1,
        kWriteVariable = 1 << 2,
        kTakesValue = 1 << 3,  // its variable records carry a value to take
        kMeasured = 1 << 4,
        kListsCheckHits = 1 << 5,
        kFuncIn = 1 << 6,
        kFuncOut = 1 << 7,
    };
    StepRuntime* runtime = nullptr;
    CRAFuncProp* function = nullptr;  // the runtime's function
    uint32_t index = 0;  // the runtime's index
    uint16_t hot = 0;

    bool Has(Hot bit) const { return (hot & bit) != 0; }
};

class AnalysisStepTable {
public:
    // sourceKeyBase: the project's base with the descriptor's source number
    // bits cleared; a record's source key is the base OR its source number.
    AnalysisStepTable(const CRAProfile& profile, const CMXReportField& field, uint32_t sourceKeyBase,
                      const StepSectionLookup& sections);
    ~AnalysisStepTable();
    AnalysisStepTable(const AnalysisStepTable&) = delete;
    AnalysisStepTable& operator=(const AnalysisStepTable&) = delete;

    // The step a record names (by test point number when numbered), or null.
    StepRuntime* Find(const MXRecord& record) { return FindEntry(record).runtime; }
    // The same as an entry (an empty one when the record names no step).
    const StepEntry& FindEntry(const MXRecord& record)
    {
        if (m_field.IsNumbered(record))
            return EntryByTestPoint(StepNumberOf(record));
        return EntryByReference(SourceNumberOf(record), StepNumberOf(record));
    }
    // The entry of a record if its source was met before, without building
    // anything: null otherwise.
    const StepEntry* PeekEntry(const MXRecord& record) const
    {
        if (m_field.IsNumbered(record)) {
            const uint16_t testPoint = StepNumberOf(record);
            return testPoint < m_testPoints.size() ? &m_testPoints[testPoint] : nullptr;
        }
        const Page* page = m_pages[(SourceNumberOf(record) >> 4) & kPageIndexMask];
        const uint16_t number = StepNumberOf(record);
        return page != nullptr && number < page->size() ? &(*page)[number] : nullptr;
    }
    // Asks the memory system early for the entry a record will need (a
    // stage before Prefetch, which reads the entry).
    void PrefetchEntry(const MXRecord& record) const
    {
        if (const StepEntry* entry = PeekEntry(record))
            __builtin_prefetch(entry);
    }
    // Asks the memory system early for the runtime a record will need.
    void Prefetch(const MXRecord& record) const
    {
        if (m_field.IsNumbered(record))
            return;
        const Page* page = m_pages[(SourceNumberOf(record) >> 4) & kPageIndexMask];
        const uint16_t number = StepNumberOf(record);
        if (page != nullptr && number < page->size())
            __builtin_prefetch((*page)[number].runtime);
    }
    // The descriptor's source and step number of a record, without a call.
    uint32_t SourceNumberOf(const MXRecord& record) const
    {
        const uint32_t word = record.Word32(0);
        return (m_sourceInPlace ? word : word << 4) & m_sourceMask;
    }
    uint16_t StepNumberOf(const MXRecord& record) const
    {
        return static_cast<uint16_t>(record.Word16(m_stepIndex) & m_stepMask);
    }
    StepRuntime* FindByReference(uint32_t sourceNumber, uint16_t stepNumber)
    {
        return EntryByReference(sourceNumber, stepNumber).runtime;
    }
    StepRuntime* FindByTestPoint(uint32_t testPoint) { return EntryByTestPoint(testPoint).runtime; }
    const StepEntry& EntryByReference(uint32_t sourceNumber, uint16_t stepNumber)
    {
        const Page* page = m_pages[(sourceNumber >> 4) & kPageIndexMask];
        if (page == nullptr)
            page = BuildPage(sourceNumber);
        return stepNumber < page->size() ? (*page)[stepNumber] : kNoEntry;
    }
    const StepEntry& EntryByTestPoint(uint32_t testPoint) const
    {
        return testPoint < m_testPoints.size() ? m_testPoints[testPoint] : kNoEntry;
    }
    uint32_t SourceKeyBase() const { return m_sourceKeyBase; }
    // The runtime of a step, made on first use; linked: made as the end step
    // of a pairing whose start step was hit, before any record of its own.
    StepRuntime* RuntimeOf(CRAStepSimple* step, uint32_t recordSourceKey, bool linked = false);
    const std::deque<StepRuntime>& Runtimes() const { return m_runtimes; }

private:
    using Page = std::vector<StepEntry>;
    static constexpr StepEntry kNoEntry{};
    static constexpr uint32_t kPageIndexMask = 0x3FFF;  // source numbers are bits 4..17

    const Page* BuildPage(uint32_t sourceNumber);
    static StepEntry EntryOf(StepRuntime* runtime);

    const CRAProfile& m_profile;
    const StepSectionLookup& m_sections;
    CMXReportField m_field;
    // Where the descriptor keeps a record's numbers (format 1 differs).
    bool m_sourceInPlace = false;
    uint32_t m_sourceMask = 0;
    int m_stepIndex = 1;
    uint32_t m_stepMask = 0;
    uint32_t m_sourceKeyBase;
    std::vector<const Page*> m_pages;
    std::vector<std::unique_ptr<Page>> m_ownedPages;
    Page m_emptyPage;
    std::vector<StepEntry> m_testPoints;
    std::deque<StepRuntime> m_runtimes;
    std::unordered_map<const CRAStepSimple*, StepRuntime*> m_byStep;
    uint32_t m_pairingCount = 0;  // pairings of the runtimes made so far
};

}  // namespace lumo
