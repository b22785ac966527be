/*
 * Binds report records to profile steps and builds each step's runtime once. The constructor reads
 * where the descriptor keeps a record's numbers and fills the test point table in full; pages of
 * entries per source number are built on first reference by BuildPage, owned by m_ownedPages, and
 * reached through m_pages, which holds null until then or the shared empty page. RuntimeOf makes
 * each step's runtime once, found again through m_byStep, inside a deque so that pointers to it
 * stay valid. Making a full step's runtime also makes the runtimes of the end steps it starts, and
 * EntryOf copies a runtime's facts into the compact entry.
 */
#include "analysis/AnalysisStepTable.h"

#include "analysis/StepSectionLookup.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAStepDecision.h"
#include "project/CRAStepDumpProp.h"
#include "project/CRAStepProp.h"
#include "project/StepFlags.h"

#include <algorithm>

namespace lumo {
namespace {

// Gives list.size() when the step is absent. RuntimeOf's partner loop treats any index at or past
// the end as no pairing.
template <typename List>
size_t IndexIn(const List& list, const CRAStepProp* step)
{
    return static_cast<size_t>(std::find(list.begin(), list.end(), step) - list.begin());
}

}  // namespace

AnalysisStepTable::AnalysisStepTable(const CRAProfile& profile, const CMXReportField& field, uint32_t sourceKeyBase,
                                     const StepSectionLookup& sections)
    : m_profile(profile),
      m_sections(sections),
      m_field(field),
      m_sourceKeyBase(sourceKeyBase),
      m_pages(kPageIndexMask + 1, nullptr)
{
    // Format 1 keeps the source number in place and the step number in bytes 4..5.
    m_sourceInPlace = field.FormatType() == 1;
    m_sourceMask = field.SourceNumberMask();
    m_stepIndex = field.FormatType() == 1 ? 2 : 1;
    m_stepMask = field.StepNumberMask();
    // Numbered records name their step by its place in the test point table.
    const size_t count = profile.TestPointCount();
    m_testPoints.assign(count, StepEntry{});
    // Test point numbers without a step keep an empty entry. A runtime made here gets the record
    // source key 0 unless its step has a function.
    for (size_t i = 0; i < count; ++i)
        if (CRAStepSimple* step = profile.FindStepByTestPoint(TestPointNumber(static_cast<int32_t>(i))))
            m_testPoints[i] = EntryOf(RuntimeOf(step, 0));
}

AnalysisStepTable::~AnalysisStepTable() = default;

const AnalysisStepTable::Page* AnalysisStepTable::BuildPage(uint32_t sourceNumber)
{
    // The page index is bits 4..17 of the source number: source 0x35 uses page 3.
    const uint32_t index = (sourceNumber >> 4) & kPageIndexMask;
    const uint32_t key = m_sourceKeyBase | sourceNumber;
    const CRAProfile::StepList* steps = m_profile.StepsOfSource(SourceKey(key));
    // The shared empty page is remembered as well, so an unknown source is looked up only once.
    // Its size 0 turns every step number into kNoEntry.
    if (steps == nullptr || steps->empty()) {
        m_pages[index] = &m_emptyPage;
        return &m_emptyPage;
    }
    uint16_t highest = 0;
    for (const auto& step : *steps)
        highest = std::max(highest, step->Number().Value());
    // The page is sized by the highest step number. Numbers that no step has keep empty entries.
    auto page = std::make_unique<Page>(size_t(highest) + 1);
    // The profile's own lookup decides which step a number names.
    for (const auto& step : *steps)
        if (CRAStepSimple* found = m_profile.FindStep(SourceKey(key), step->Number()))
            (*page)[found->Number().Value()] = EntryOf(RuntimeOf(found, key));
    m_pages[index] = page.get();
    m_ownedPages.push_back(std::move(page));
    return m_pages[index];
}

StepEntry AnalysisStepTable::EntryOf(StepRuntime* runtime)
{
    // Every fact here is settled when the runtime is made.
    StepEntry entry;
    entry.runtime = runtime;
    entry.function = runtime->function;
    entry.index = runtime->index;
    const auto bit = [&](bool on, StepEntry::Hot hot) {
        if (on)
            entry.hot |= hot;
    };
    bit(runtime->code, StepEntry::kCode);
    bit(runtime->decisionClass, StepEntry::kDecisionClass);
    bit(runtime->writeVariable, StepEntry::kWriteVariable);
    bit(runtime->decisionValue || runtime->variable != nullptr, StepEntry::kTakesValue);
    bit(runtime->measured, StepEntry::kMeasured);
    bit(runtime->listsCheckHits, StepEntry::kListsCheckHits);
    bit(runtime->funcIn, StepEntry::kFuncIn);
    bit(runtime->funcOut, StepEntry::kFuncOut);
    return entry;
}

StepRuntime* AnalysisStepTable::RuntimeOf(CRAStepSimple* step, uint32_t recordSourceKey, bool linked)
{
    if (auto it = m_byStep.find(step); it != m_byStep.end()) {
        StepRuntime* found = it->second;
        // A step made early as the end of a pairing took the source key of
        // its start step's record; the records of its own source decide.
        // (No hit of it has been handed on yet: its own records come here first.)
        if (found->keyFromPartner && !linked) {
            // The flag is cleared once, so only the first own record can replace the key. A step
            // with a function keeps its function's key.
            found->keyFromPartner = false;
            if (found->function == nullptr)
                found->sourceKey = recordSourceKey;
        }
        return found;
    }
    using namespace StepFlags;
    // A deque keeps earlier runtimes in place as more are added. m_byStep, the entries and
    // startsFor hold pointers to them.
    StepRuntime& rt = m_runtimes.emplace_back();
    m_byStep.emplace(step, &rt);
    rt.index = static_cast<uint32_t>(m_runtimes.size() - 1);
    rt.step = step;
    rt.keyFromPartner = linked;
    rt.prop = dynamic_cast<CRAStepProp*>(step);
    rt.function = step->Function();
    // A step with a function takes the function's key; otherwise it takes the source key of the
    // record that caused its making.
    rt.sourceKey = rt.function != nullptr ? rt.function->Key().Value() : recordSourceKey;
    rt.number = step->Number().Value();
    rt.flags = step->FlagWord();
    rt.code = (rt.flags & (kDecision | kFuncEntry | kFuncExit)) != 0;
    rt.funcIn = (rt.flags & kFuncEntry) != 0;
    rt.funcOut = (rt.flags & kFuncExit) != 0;
    rt.decision = dynamic_cast<CRAStepDecision*>(step);
    rt.decisionClass = rt.decision != nullptr;
    rt.decisionValue = (rt.flags & kDecision) != 0 && StatementKindOf(rt.flags) == kDecisionKind;
    rt.writeVariable = dynamic_cast<CRAStepWriteVarProp*>(step) != nullptr;
    rt.variable = dynamic_cast<CRAStepVarProp*>(step);
    rt.functionPeriodOn = rt.funcIn && rt.function != nullptr && rt.function->PeriodOn();
    const int32_t passKind = step->PassKind();
    rt.listsCheckHits = !((passKind == 0 || passKind == 4) && step->GetCheckState() != CheckState::Off);
    // A step that is not a full step stops here, with measured and keepsLastHit false, so only the
    // classifier counts its passes.
    if (rt.prop == nullptr)
        return &rt;
    CRAStepProp& prop = *rt.prop;
    rt.ownPeriodOn = prop.ActiveFlag();
    rt.limits = prop.Setting();
    // ExecTimePartners and ExecTimeSettings are read as parallel lists, by the same index i.
    for (size_t i = 0; i < prop.ExecTimePartners().size(); ++i) {
        CRAStepProp* partner = prop.ExecTimePartners()[i];
        rt.partners.push_back({partner, prop.ExecTimeSettings()[i], m_sections.Find(step, partner),
                               rt.funcOut && rt.function != nullptr && (partner->FlagWord() & kFuncEntry) != 0 &&
                                   partner->Function() == rt.function});
    }
    // The count advances before the end steps below are made, so their pairings follow this
    // step's. A first runtime with 2 partners takes pairings 0..1, and the next one starts at 2.
    rt.pairingBase = m_pairingCount;
    m_pairingCount += static_cast<uint32_t>(rt.partners.size());
    // The steps this one starts get their runtimes now, before any hit of
    // this step reaches a measurement thread.
    for (CRAStepProp* end : prop.ExecTimeEndSteps()) {
        const size_t place = IndexIn(end->ExecTimePartners(), &prop);
        // linked marks the end step's source key as borrowed until its own records reach
        // RuntimeOf.
        StepRuntime* endRuntime = RuntimeOf(end, recordSourceKey, true);
        if (place >= endRuntime->partners.size())
            continue;  // not among the end step's partners: no pairing to start
        rt.startsFor.push_back(
            {endRuntime, static_cast<uint32_t>(place), endRuntime->pairingBase + static_cast<uint32_t>(place)});
    }
    for (CRAStepProp* boundary : prop.ExecCountEndSteps())
        rt.countedBy.emplace_back(boundary, IndexIn(boundary->ExecCountPartners(), &prop));
    rt.hasExecTimeWork = !rt.startsFor.empty() || !rt.partners.empty();
    rt.hasCountWork = !rt.countedBy.empty() || !prop.ExecCountPartners().empty();
    // Any period, execution-time or count work sends the step's hits to the measurements.
    rt.measured = rt.PeriodMeasured() || rt.hasExecTimeWork || rt.hasCountWork;
    rt.periodWork = rt.PeriodMeasured() && !(rt.funcIn && rt.function == nullptr);
    // A FuncIn step without a function neither keeps its last hit nor gives its hits to the period
    // measurement.
    rt.keepsLastHit = !(rt.funcIn && rt.function == nullptr);
    return &rt;
}

}  // namespace lumo
