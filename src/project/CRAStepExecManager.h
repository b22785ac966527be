#pragma once
// The named sections of a profile: start/end step pairings whose execution
// times are reported per section. Unique by non-empty name and by pair.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace lumo {

class CRAStepProp;

struct CRAStepExecData {
    std::string name;
    CRAStepProp* startStep = nullptr;
    CRAStepProp* endStep = nullptr;
    int32_t value = 0;
};

class CRAStepExecManager {
public:
    enum Reason { kAccepted = 0, kNameInUse = 1, kPairInUse = 2 };

    bool CanAdd(const CRAStepExecData& section, Reason& reason) const;
    bool Add(const CRAStepExecData& section, Reason& reason);
    bool RemoveAt(size_t index);
    // Index of the first section with these steps; -1 when the pair is not
    // registered or a step is missing.
    int Find(const CRAStepProp* endStep, const CRAStepProp* startStep) const;
    size_t Count() const { return m_sections.size(); }
    const CRAStepExecData& SectionAt(size_t index) const { return m_sections.at(index); }
    void Clear();

private:
    std::vector<CRAStepExecData> m_sections;
    std::set<std::string> m_names;
    std::map<const CRAStepProp*, std::set<const CRAStepProp*>> m_pairs;
};

}  // namespace lumo
