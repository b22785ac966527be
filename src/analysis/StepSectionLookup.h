#pragma once
// The registered sections of a profile, looked up by (end step, start step)
// in one hash probe. The execution-time worker asks this for every execution
// time it measures; the profile's CRAStepExecManager answers the same
// question through two ordered maps and a walk over its list, so the analyzer
// takes this snapshot of it once per run.

#include "analysis/StartPointTypes.h"
#include "analysis/StockTable.h"

namespace lumo {

class CRAStepExecManager;

class StepSectionLookup {
public:
    // Takes the manager's sections; where a pair is listed twice the first
    // (lowest index) wins, as the manager's own Find answers. False when the
    // table cannot be built (the lookup is then empty).
    bool Build(const CRAStepExecManager& manager);
    // The section index of the pair, -1 when it is not registered.
    int Find(const CRAStepSimple* endStep, const CRAStepSimple* startStep) const
    {
        const StockPoint* found = m_sections.Find({endStep, startStep, 0});
        return found ? static_cast<int>(found->value) : -1;
    }
    size_t Size() const { return m_sections.Size(); }
    void Clear() { m_sections.Clear(); }

private:
    StockTable<StepPairContextKey> m_sections;
};

}  // namespace lumo
