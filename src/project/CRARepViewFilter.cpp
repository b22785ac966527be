/*
 * Holds, for each condition kind 1 to 24, an on switch and a mode in arrays indexed by the kind
 * itself, beside the condition's list and three lookup sets. Clear, IsOn and Mode treat kind 0 as
 * all kinds at once, and kind 11 has a mode fixed at 1. Lists are edited through the header's
 * accessors. The In*Set lookups only reflect those edits after RebuildSets.
 */
#include "project/CRARepViewFilter.h"

#include "platform/Exceptions.h"

namespace lumo {

CRARepViewFilter::CRARepViewFilter(CRAProject* project) : m_project(project)
{
    // A new filter starts with mode 1 at every index, then 0 for kinds 13 to 20 and 24.
    m_mode.fill(1);
    for (int kind = kFilterMemberships; kind <= kFilterObjectKinds; ++kind)
        m_mode[kind] = 0;
    m_mode[kFilterContextNames] = 0;
}

size_t CRARepViewFilter::ObjectSlot(int kind)
{
    if (kind < kFilterObjectA || kind > kFilterObjectF)
        throw InvalidArgumentException("filter kind " + std::to_string(kind) + " has no object list");
    // Kinds 14 to 19 map to slots 0 to 5, so 16 gives 2; any other kind throws, including through
    // Objects and ObjectNames.
    return static_cast<size_t>(kind - kFilterObjectA);
}

void CRARepViewFilter::Clear(int kind)
{
    if (kind == kFilterAll) {
        // Clearing kind by kind leaves kind 13's sets, so ClearSets follows; every mode, index 0
        // and kind 11 included, then becomes 1.
        for (int k = kFirstKind; k <= kLastKind; ++k)
            Clear(k);
        ClearSets();
        m_mode.fill(1);
        return;
    }
    if (!IsValidKind(kind))
        return;
    m_on[kind] = false;
    if (kind != kFilterMemberships) {  // its list stays, so its set does too
        m_objectSets[kind].clear();
        m_numberSets[kind].clear();
        m_stringSets[kind].clear();
    }
    switch (kind) {
    case kFilterSources: m_sources.clear(); break;
    case kFilterFunctions: m_functions.clear(); break;
    case kFilterStepKinds: m_stepKinds.clear(); break;
    case kFilterTime: m_time = FilterTimeRange{}; break;
    case kFilterModules: m_modules.clear(); break;
    case kFilterModuleNames: m_moduleNames.clear(); break;
    case kFilterMarkTexts: m_markTexts.clear(); break;
    case kFilterMarkTypes: m_markTypes = {1, 1, 1}; break;
    case kFilterSteps: m_steps.clear(); break;
    case kFilterObjectA: case kFilterObjectB: case kFilterObjectC:
    case kFilterObjectD: case kFilterObjectE: case kFilterObjectF:
        Objects(kind).clear();
        ObjectNames(kind).clear();
        break;
    case kFilterObjectKinds: m_objectKinds.clear(); break;
    // The core mask goes back to two zero words, not to an empty list.
    case kFilterCores: m_coreMask.assign(2, 0); break;
    case kFilterContextNumbers: m_contextNumbers.clear(); break;
    case kFilterContextNames: m_contextNames.clear(); break;
    default: break;  // 10, 12 and 13 keep their values; 11 and 21 have none
    }
    if (kind != kFilterCondition11)
        m_mode[kind] = 1;
}

bool CRARepViewFilter::IsOn(int kind) const
{
    if (kind == kFilterAll) {
        for (int k = kFirstKind; k <= kLastKind; ++k)
            if (m_on[k])
                return true;
        return false;
    }
    return IsValidKind(kind) && m_on[kind];
}

int CRARepViewFilter::Mode(int kind) const
{
    if (kind == kFilterAll) {
        // Kind 0 answers 1 as soon as one kind other than 11 has mode 1, for example only kind 5;
        // it answers 0 only when all of them are 0.
        for (int k = kFirstKind; k <= kLastKind; ++k)
            if (k != kFilterCondition11 && m_mode[k] == 1)
                return 1;
        return 0;
    }
    if (kind == kFilterCondition11)
        return 1;
    // An unknown kind answers 1, as kind 11 does.
    return IsValidKind(kind) ? m_mode[kind] : 1;
}

void CRARepViewFilter::SetOn(int kind, bool on)
{
    if (IsValidKind(kind))
        m_on[kind] = on;
}

void CRARepViewFilter::SetMode(int kind, int mode)
{
    // Any nonzero mode is stored as 1, so 2 and -1 both mean showing only the matches.
    if (IsValidKind(kind) && kind != kFilterCondition11)
        m_mode[kind] = mode != 0 ? 1 : 0;
}

void CRARepViewFilter::ClearSets()
{
    for (auto& set : m_objectSets)
        set.clear();
    for (auto& set : m_numberSets)
        set.clear();
    for (auto& set : m_stringSets)
        set.clear();
}

void CRARepViewFilter::RebuildSets()
{
    // Emptying first drops items removed from a list since the last rebuild.
    ClearSets();
    auto addObjects = [this](int kind, const auto& list) {
        // Null entries, such as memberships that were outside the module list, are skipped, and
        // repeats collapse: sources [p, null, p] give the set {p}.
        for (const auto* item : list)
            if (item != nullptr)
                m_objectSets[kind].insert(item);
    };
    auto addStrings = [this](int kind, const std::vector<std::string>& list) {
        m_stringSets[kind].insert(list.begin(), list.end());
    };
    auto addNumbers = [this](int kind, const std::vector<uint32_t>& list) {
        m_numberSets[kind].insert(list.begin(), list.end());
    };
    addObjects(kFilterSources, m_sources);
    addObjects(kFilterFunctions, m_functions);
    addNumbers(kFilterStepKinds, m_stepKinds);
    addObjects(kFilterModules, m_modules);
    addStrings(kFilterModuleNames, m_moduleNames);
    addStrings(kFilterMarkTexts, m_markTexts);
    addObjects(kFilterSteps, m_steps);
    addObjects(kFilterMemberships, m_memberships);
    // Object kinds 14 to 19 fill both their object set, from the non-null object pointers, and
    // their string set, from the name lists.
    for (int kind = kFilterObjectA; kind <= kFilterObjectF; ++kind) {
        for (const FilterObject& object : Objects(kind))
            if (object.object != nullptr)
                m_objectSets[kind].insert(object.object);
        addStrings(kind, ObjectNames(kind));
    }
    addNumbers(kFilterObjectKinds, m_objectKinds);
    addNumbers(kFilterContextNumbers, m_contextNumbers);
    addStrings(kFilterContextNames, m_contextNames);
}

bool CRARepViewFilter::InObjectSet(int kind, const void* object) const
{
    // A kind outside 1 to 24, kind 0 included, never matches.
    return IsValidKind(kind) && m_objectSets[kind].count(object) != 0;
}

bool CRARepViewFilter::InNumberSet(int kind, uint32_t number) const
{
    return IsValidKind(kind) && m_numberSets[kind].count(number) != 0;
}

bool CRARepViewFilter::InStringSet(int kind, const std::string& text) const
{
    return IsValidKind(kind) && m_stringSets[kind].count(text) != 0;
}

}  // namespace lumo
