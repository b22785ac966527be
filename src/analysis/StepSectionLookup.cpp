/*
 * Copies the manager's sections into a hash table keyed by (end step, start step) with context 0,
 * and keeps each section's index as the point's value.
 */
#include "analysis/StepSectionLookup.h"

#include "project/CRAStepExecManager.h"
#include "project/CRAStepProp.h"

namespace lumo {

bool StepSectionLookup::Build(const CRAStepExecManager& manager)
{
    m_sections.Clear();
    for (size_t i = 0; i < manager.Count(); ++i) {
        const CRAStepExecData& section = manager.SectionAt(i);
        if (!section.endStep || !section.startStep)
            continue;
        bool inserted = false;
        StockPoint* slot = m_sections.FindOrInsert({section.endStep, section.startStep, 0}, inserted);
        if (!slot) {
            m_sections.Clear();
            return false;
        }
        // Only a fresh slot takes the index, so a repeated pair keeps its lowest index.
        if (inserted)
            slot->value = static_cast<int64_t>(i);
    }
    return true;
}

}  // namespace lumo
