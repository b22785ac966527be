/*
 * Keeps a list of start/end step sections with two indexes beside it: a set of names in use, and a
 * map from each start step to its end steps. Add and RemoveAt update all three together, so CanAdd
 * and Find can test uniqueness without scanning the list.
 */
#include "project/CRAStepExecManager.h"

namespace lumo {

bool CRAStepExecManager::CanAdd(const CRAStepExecData& section, Reason& reason) const
{
    // An empty name is never checked, so any number of unnamed sections may exist.
    if (!section.name.empty() && m_names.count(section.name)) {
        reason = kNameInUse;
        return false;
    }
    auto it = m_pairs.find(section.startStep);
    if (it != m_pairs.end() && it->second.count(section.endStep)) {
        reason = kPairInUse;
        return false;
    }
    reason = kAccepted;
    return true;
}

bool CRAStepExecManager::Add(const CRAStepExecData& section, Reason& reason)
{
    if (!CanAdd(section, reason))
        return false;
    if (!section.name.empty())
        m_names.insert(section.name);
    m_pairs[section.startStep].insert(section.endStep);
    m_sections.push_back(section);
    return true;
}

bool CRAStepExecManager::RemoveAt(size_t index)
{
    if (index >= m_sections.size())
        return false;
    // Names and pairs are removed before the element is erased, since section refers into the
    // vector.
    const CRAStepExecData& section = m_sections[index];
    if (!section.name.empty())
        m_names.erase(section.name);
    auto it = m_pairs.find(section.startStep);
    if (it != m_pairs.end()) {
        it->second.erase(section.endStep);
        // An emptied end-step set is dropped, so the map holds only start steps that still have
        // sections.
        if (it->second.empty())
            m_pairs.erase(it);
    }
    m_sections.erase(m_sections.begin() + index);
    return true;
}

int CRAStepExecManager::Find(const CRAStepProp* endStep, const CRAStepProp* startStep) const
{
    if (endStep == nullptr || startStep == nullptr)
        return -1;
    auto it = m_pairs.find(startStep);
    if (it == m_pairs.end() || !it->second.count(endStep))
        return -1;
    for (size_t i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].startStep == startStep && m_sections[i].endStep == endStep)
            return static_cast<int>(i);
    return -1;
}

void CRAStepExecManager::Clear()
{
    m_sections.clear();
    m_names.clear();
    m_pairs.clear();
}

}  // namespace lumo
