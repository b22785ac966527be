#pragma once
// A report view filter: 24 independent conditions, each switched on or off,
// most with a list of chosen items and a mode (1: show only the matches,
// 0: hide them). Beside each list the filter keeps an ordered set of the same
// items for fast lookup; after a list changes, RebuildSets() brings them in
// line. The record test and the summary texts build on the accessors here.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace lumo {

class ArchiveReader;
class ArchiveWriter;
class CRAFuncProp;
class CRAModuleProp;
class CRAObject;
class CRAProject;
class CRASourceProp;
class CRAStepSimple;

// Condition kinds.
enum FilterKind : int {
    kFilterAll = 0,
    kFilterSources = 1,
    kFilterFunctions = 2,
    kFilterStepKinds = 3,
    kFilterTime = 4,
    kFilterModules = 5,
    kFilterModuleNames = 6,
    kFilterMarkTexts = 7,
    kFilterMarkTypes = 8,
    kFilterSteps = 9,
    kFilterPerformance = 10,
    kFilterCondition11 = 11,
    kFilterInputs = 12,
    kFilterMemberships = 13,
    kFilterObjectA = 14,  // the function's module
    kFilterObjectB = 15,  // the function's module, function and name lists
    kFilterObjectC = 16,  // the step's entry-role object
    kFilterObjectD = 17,  // the step's exit-role object
    kFilterObjectE = 18,  // the step's third-role function or extra text 1
    kFilterObjectF = 19,  // the step's fourth-role function or extra text 2
    kFilterObjectKinds = 20,
    kFilterHideSpecial = 21,
    kFilterCores = 22,
    kFilterContextNumbers = 23,
    kFilterContextNames = 24,
};

// A step kind entry holds a step flag word in its low 16 bits. With this flag
// word (decision, statement kind 9) the high 16 bits pick a decision kind.
constexpr uint16_t kDecisionKindEntry = 0x0019;

struct FilterTimeRange {
    int32_t timeKind = 0;  // 0 time stamps, 1 calendar time
    bool startOpen = true;
    uint64_t start = 0;  // ns
    int32_t startUnit = 0;  // 0 ns, 1 us, 2 ms, 3 s; not stored
    bool endOpen = true;
    uint64_t end = 0;
    int32_t endUnit = 0;
    bool calendarStartOpen = true;
    int64_t calendarStart = 0;  // seconds since 1970
    bool calendarEndOpen = true;
    int64_t calendarEnd = 0;
    bool operator==(const FilterTimeRange&) const = default;
};

struct FilterInputs {
    uint8_t digitalMask = 0;    // bits 4..7: inputs 1..4 watched
    uint8_t digitalLevels = 0;  // bits 4..7: required level
    bool analog1On = false;
    uint8_t analog1Low = 0;
    uint8_t analog1High = 255;
    bool analog2On = false;
    uint8_t analog2Low = 0;
    uint8_t analog2High = 255;
    bool operator==(const FilterInputs&) const = default;
};

// An object of conditions 14..19: a function or a module.
struct FilterObject {
    enum Tag : int32_t { kFunction = 0, kModule = 1 };
    Tag tag = kFunction;
    CRAObject* object = nullptr;
    bool operator==(const FilterObject&) const = default;
};

class CRARepViewFilter {
public:
    static constexpr int kFirstKind = 1;
    static constexpr int kLastKind = 24;
    static constexpr int32_t kVersion = 115;

    explicit CRARepViewFilter(CRAProject* project = nullptr);

    CRAProject* Project() const { return m_project; }
    void SetProject(CRAProject* project) { m_project = project; }

    // Kind 0 clears every condition, empties every set and sets every mode to 1.
    void Clear(int kind);
    // Kind 0: whether any switch is on.
    bool IsOn(int kind) const;
    // Kind 0: 1 when any mode is 1; kind 11 answers 1.
    int Mode(int kind) const;
    void SetOn(int kind, bool on);
    void SetMode(int kind, int mode);

    // Lists of the conditions. After changing one, call RebuildSets().
    std::vector<CRASourceProp*>& Sources() { return m_sources; }
    std::vector<CRAFuncProp*>& Functions() { return m_functions; }
    std::vector<uint32_t>& StepKinds() { return m_stepKinds; }
    FilterTimeRange& Time() { return m_time; }
    std::vector<CRAModuleProp*>& Modules() { return m_modules; }
    std::vector<std::string>& ModuleNames() { return m_moduleNames; }
    std::vector<std::string>& MarkTexts() { return m_markTexts; }
    std::array<int32_t, 3>& MarkTypes() { return m_markTypes; }
    std::vector<CRAStepSimple*>& Steps() { return m_steps; }
    int32_t& PerformanceLow() { return m_perfLow; }
    int32_t& PerformanceHigh() { return m_perfHigh; }
    FilterInputs& Inputs() { return m_inputs; }
    // Modules of the environment's module list; null for an entry that was
    // outside the list when read.
    std::vector<CRAModuleProp*>& Memberships() { return m_memberships; }
    // Kinds 14..19.
    std::vector<FilterObject>& Objects(int kind) { return m_objects.at(ObjectSlot(kind)); }
    // Kinds 15, 18, 19.
    std::vector<std::string>& ObjectNames(int kind) { return m_objectNames.at(ObjectSlot(kind)); }
    std::vector<uint32_t>& ObjectKinds() { return m_objectKinds; }
    // 64-bit core mask as 32-bit words, core 0 in bit 0 of word 0.
    std::vector<uint32_t>& CoreMask() { return m_coreMask; }
    std::vector<uint32_t>& ContextNumbers() { return m_contextNumbers; }
    std::vector<std::string>& ContextNames() { return m_contextNames; }

    const std::vector<CRASourceProp*>& Sources() const { return m_sources; }
    const std::vector<CRAFuncProp*>& Functions() const { return m_functions; }
    const std::vector<uint32_t>& StepKinds() const { return m_stepKinds; }
    const FilterTimeRange& Time() const { return m_time; }
    const std::vector<CRAModuleProp*>& Modules() const { return m_modules; }
    const std::vector<std::string>& ModuleNames() const { return m_moduleNames; }
    const std::vector<std::string>& MarkTexts() const { return m_markTexts; }
    const std::array<int32_t, 3>& MarkTypes() const { return m_markTypes; }
    const std::vector<CRAStepSimple*>& Steps() const { return m_steps; }
    int32_t PerformanceLow() const { return m_perfLow; }
    int32_t PerformanceHigh() const { return m_perfHigh; }
    const FilterInputs& Inputs() const { return m_inputs; }
    const std::vector<CRAModuleProp*>& Memberships() const { return m_memberships; }
    const std::vector<FilterObject>& Objects(int kind) const { return m_objects.at(ObjectSlot(kind)); }
    const std::vector<std::string>& ObjectNames(int kind) const { return m_objectNames.at(ObjectSlot(kind)); }
    const std::vector<uint32_t>& ObjectKinds() const { return m_objectKinds; }
    const std::vector<uint32_t>& CoreMask() const { return m_coreMask; }
    const std::vector<uint32_t>& ContextNumbers() const { return m_contextNumbers; }
    const std::vector<std::string>& ContextNames() const { return m_contextNames; }

    // Rebuilds every set from its list.
    void RebuildSets();
    // Set lookups: objects (sources, functions, modules, steps, memberships,
    // objects of 14..19), numbers (3, 20, 23) and strings (6, 7, 15, 18, 19, 24).
    bool InObjectSet(int kind, const void* object) const;
    bool InNumberSet(int kind, uint32_t number) const;
    bool InStringSet(int kind, const std::string& text) const;

    // The file form (version 115 written; older versions read).
    void Serialize(ArchiveReader& ar);
    void Serialize(ArchiveWriter& ar) const;

private:
    static size_t ObjectSlot(int kind);
    static bool IsValidKind(int kind) { return kind >= kFirstKind && kind <= kLastKind; }
    void ClearSets();

    CRAProject* m_project = nullptr;
    std::array<bool, kLastKind + 1> m_on{};
    std::array<int, kLastKind + 1> m_mode{};

    std::vector<CRASourceProp*> m_sources;
    std::vector<CRAFuncProp*> m_functions;
    std::vector<uint32_t> m_stepKinds;
    FilterTimeRange m_time;
    std::vector<CRAModuleProp*> m_modules;
    std::vector<std::string> m_moduleNames;
    std::vector<std::string> m_markTexts;
    std::array<int32_t, 3> m_markTypes{1, 1, 1};
    std::vector<CRAStepSimple*> m_steps;
    int32_t m_perfLow = 0;
    int32_t m_perfHigh = 100;
    FilterInputs m_inputs;
    std::vector<CRAModuleProp*> m_memberships;
    std::array<std::vector<FilterObject>, 6> m_objects;
    std::array<std::vector<std::string>, 6> m_objectNames;
    std::vector<uint32_t> m_objectKinds;
    std::vector<uint32_t> m_coreMask{0, 0};
    std::vector<uint32_t> m_contextNumbers;
    std::vector<std::string> m_contextNames;

    std::array<std::set<const void*>, kLastKind + 1> m_objectSets;
    std::array<std::set<uint32_t>, kLastKind + 1> m_numberSets;
    std::array<std::set<std::string>, kLastKind + 1> m_stringSets;
};

}  // namespace lumo
