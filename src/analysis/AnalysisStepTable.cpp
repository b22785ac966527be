#include "analysis/AnalysisStepTable.h"

#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAStepDecision.h"
#include "project/CRAStepDumpProp.h"
#include "project/CRAStepProp.h"
#include "project/StepFlags.h"

#include <algorithm>

namespace lumo {
namespace {

template <typename List>
size_t IndexIn(const List& list, const CRAStepProp* step)
{
    return static_cast<size_t>(std::find(list.begin(), list.end(), step) - list.begin());
}

}  // namespace

bool StepRuntime::HasExecTimeWork() const
{
    return prop != nullptr && (!startsFor.empty() || !prop->ExecTimePartners().empty());
}

bool StepRuntime::HasCountWork() const
{
    return prop != nullptr && (!countedBy.empty() || !prop->ExecCountPartners().empty());
}

AnalysisStepTable::AnalysisStepTable(const CRAProfile& profile, const CMXReportField& field, uint32_t sourceKeyBase)
    : m_profile(profile), m_field(field), m_sourceKeyBase(sourceKeyBase), m_pages(kPageIndexMask + 1, nullptr)
{
    // Numbered records name their step by its place in the test point table.
    const size_t count = profile.TestPointCount();
    m_testPoints.assign(count, nullptr);
    for (size_t i = 0; i < count; ++i)
        if (CRAStepSimple* step = profile.FindStepByTestPoint(TestPointNumber(static_cast<int32_t>(i))))
            m_testPoints[i] = RuntimeOf(step, 0);
}

AnalysisStepTable::~AnalysisStepTable() = default;

const AnalysisStepTable::Page* AnalysisStepTable::BuildPage(uint32_t sourceNumber)
{
    const uint32_t index = (sourceNumber >> 4) & kPageIndexMask;
    const uint32_t key = m_sourceKeyBase | sourceNumber;
    const CRAProfile::StepList* steps = m_profile.StepsOfSource(SourceKey(key));
    if (steps == nullptr || steps->empty()) {
        m_pages[index] = &m_emptyPage;
        return &m_emptyPage;
    }
    uint16_t highest = 0;
    for (const auto& step : *steps)
        highest = std::max(highest, step->Number().Value());
    auto page = std::make_unique<Page>(size_t(highest) + 1, nullptr);
    // The profile's own lookup decides which step a number names.
    for (const auto& step : *steps)
        if (CRAStepSimple* found = m_profile.FindStep(SourceKey(key), step->Number()))
            (*page)[found->Number().Value()] = RuntimeOf(found, key);
    m_pages[index] = page.get();
    m_ownedPages.push_back(std::move(page));
    return m_pages[index];
}

StepRuntime* AnalysisStepTable::RuntimeOf(CRAStepSimple* step, uint32_t recordSourceKey)
{
    if (auto it = m_byStep.find(step); it != m_byStep.end())
        return it->second;
    using namespace StepFlags;
    StepRuntime& rt = m_runtimes.emplace_back();
    m_byStep.emplace(step, &rt);
    rt.step = step;
    rt.prop = dynamic_cast<CRAStepProp*>(step);
    rt.function = step->Function();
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
    rt.ownPeriodOn = rt.prop != nullptr && rt.prop->ActiveFlag();
    const int32_t passKind = step->PassKind();
    rt.listsCheckHits = !((passKind == 0 || passKind == 4) && step->GetCheckState() != CheckState::Off);
    if (rt.prop != nullptr) {
        for (CRAStepProp* end : rt.prop->ExecTimeEndSteps())
            rt.startsFor.emplace_back(end, IndexIn(end->ExecTimePartners(), rt.prop));
        for (CRAStepProp* partner : rt.prop->ExecTimePartners())
            rt.partnerIsOwnEntry.push_back(rt.funcOut && rt.function != nullptr &&
                                           (partner->FlagWord() & kFuncEntry) != 0 &&
                                           partner->Function() == rt.function);
        for (CRAStepProp* boundary : rt.prop->ExecCountEndSteps())
            rt.countedBy.emplace_back(boundary, IndexIn(boundary->ExecCountPartners(), rt.prop));
    }
    return &rt;
}

}  // namespace lumo
