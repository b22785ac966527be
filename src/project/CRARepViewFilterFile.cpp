// The view filter's file form. Counts are 32-bit, except the two lists that
// are stored as platform arrays (context numbers and names).

#include "project/CRARepViewFilter.h"
#include "project/FilterReferences.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "project/CRAModuleProp.h"
#include "project/NewerFileFlag.h"

namespace lumo {

namespace {

// A list's 32-bit count; a negative one is damage, not an empty list.
int32_t ReadCount(ArchiveReader& ar)
{
    // Read as a signed value so that a stored count whose top bit is set shows up as negative and
    // is rejected, instead of becoming a huge loop bound.
    const int32_t count = ar.ReadInt32();
    if (count < 0)
        ar.ThrowBadData("a list of the view filter has a negative count");
    return count;
}

// Reads the count, then calls readOne exactly that many times so the archive moves past every
// stored item. A null result is not appended, so the list can end up shorter than the count, for
// example 3 stored items of which one reads as null leave 2.
template <typename T, typename ReadOne>
void ReadList(ArchiveReader& ar, std::vector<T*>& list, ReadOne readOne)
{
    int32_t count = ReadCount(ar);
    for (int32_t i = 0; i < count; ++i)
        if (T* item = readOne())
            list.push_back(item);
}

// Reads a 32-bit count followed by that many strings; a count of zero gives an empty vector.
std::vector<std::string> ReadStrings(ArchiveReader& ar)
{
    std::vector<std::string> strings;
    int32_t count = ReadCount(ar);
    for (int32_t i = 0; i < count; ++i)
        strings.push_back(ar.ReadString());
    return strings;
}

std::vector<uint32_t> ReadNumbers(ArchiveReader& ar)
{
    std::vector<uint32_t> numbers;
    int32_t count = ReadCount(ar);
    for (int32_t i = 0; i < count; ++i)
        numbers.push_back(ar.ReadUInt32());
    return numbers;
}

// The size is written as a signed 32-bit count, the form ReadCount expects on the way back in.
void WriteStrings(ArchiveWriter& ar, const std::vector<std::string>& strings)
{
    ar.WriteInt32(static_cast<int32_t>(strings.size()));
    for (const std::string& s : strings)
        ar.WriteString(s);
}

void WriteNumbers(ArchiveWriter& ar, const std::vector<uint32_t>& numbers)
{
    ar.WriteInt32(static_cast<int32_t>(numbers.size()));
    for (uint32_t n : numbers)
        ar.WriteUInt32(n);
}

}  // namespace

// Clear(kFilterAll) runs first, so every field that an older version does not store keeps its
// cleared value rather than the previous filter's. refs is built before any reference is read, and
// every read below must follow the writer's order field by field.
void CRARepViewFilter::Serialize(ArchiveReader& ar)
{
    Clear(kFilterAll);
    FilterReferenceReader refs(ar, m_project);
    int32_t version = ar.ReadInt32();
    // Checked before any field is read, so a newer layout is never parsed as this one.
    if (version > kVersion) {
        // Rows of a newer program would be taken for ours.
        SetNewerFileFlag();
        throw UserException(ar.FileName() + ": the view filter has version " + std::to_string(version) +
                            ", newer than this program reads (" + std::to_string(kVersion) + ")");
    }

    m_on[kFilterSources] = ar.ReadBool();
    // Each condition is stored as its on-flag followed by its data. The mode flags were added in
    // later versions and come in a separate block further down.
    ReadList(ar, m_sources, [&] { return refs.ReadSource(); });
    m_on[kFilterFunctions] = ar.ReadBool();
    ReadList(ar, m_functions, [&] { return refs.ReadFunction(); });
    m_on[kFilterModules] = ar.ReadBool();
    ReadList(ar, m_modules, [&] { return refs.ReadModulePath(); });
    m_on[kFilterStepKinds] = ar.ReadBool();
    m_stepKinds = ReadNumbers(ar);
    m_on[kFilterTime] = ar.ReadBool();
    m_time.startOpen = ar.ReadBool();
    m_time.start = ar.ReadUInt64();
    m_time.endOpen = ar.ReadBool();
    m_time.end = ar.ReadUInt64();
    m_on[kFilterModuleNames] = ar.ReadBool();
    m_moduleNames = ReadStrings(ar);
    m_on[kFilterMarkTexts] = ar.ReadBool();
    m_markTexts = ReadStrings(ar);
    // Mark types exist only from version 105. Older files leave m_markTypes as Clear left it,
    // although the writer always stores them.
    if (version >= 105) {
        m_on[kFilterMarkTypes] = ar.ReadBool();
        // No count is stored. One int32 is read for each element m_markTypes already has, so its
        // size must match what the writer wrote.
        for (int32_t& type : m_markTypes)
            type = ar.ReadInt32();
    }
    m_on[kFilterSteps] = ar.ReadBool();
    ReadList(ar, m_steps, [&] { return refs.ReadStep(); });
    m_on[kFilterPerformance] = ar.ReadBool();
    m_on[kFilterCondition11] = ar.ReadBool();
    // The input condition is eight single-byte fields; files before 101 keep the cleared values.
    if (version >= 101) {
        m_on[kFilterInputs] = ar.ReadBool();
        m_inputs.digitalMask = ar.ReadByte();
        m_inputs.digitalLevels = ar.ReadByte();
        m_inputs.analog1On = ar.ReadBool();
        m_inputs.analog1Low = ar.ReadByte();
        m_inputs.analog1High = ar.ReadByte();
        m_inputs.analog2On = ar.ReadBool();
        m_inputs.analog2Low = ar.ReadByte();
        m_inputs.analog2High = ar.ReadByte();
    }
    // Version 102 added a mode per kind for this list of kinds. The list order is the file order
    // and must match the writer's list exactly.
    if (version >= 102)
        for (int kind : {kFilterSources, kFilterFunctions, kFilterStepKinds, kFilterModules, kFilterModuleNames,
                         kFilterSteps, kFilterInputs})
            m_mode[kind] = ar.ReadBool() ? 1 : 0;
    if (version >= 104) {
        m_mode[kFilterPerformance] = ar.ReadBool() ? 1 : 0;
        m_perfLow = ar.ReadInt32();
        m_perfHigh = ar.ReadInt32();
    }
    if (version >= 108) {
        m_on[kFilterHideSpecial] = ar.ReadBool();
        m_mode[kFilterHideSpecial] = ar.ReadBool() ? 1 : 0;
    }
    // Version 109 adds modes for three more kinds, stored after the hide-special block, not with
    // the first mode block.
    if (version >= 109)
        for (int kind : {kFilterTime, kFilterMarkTexts, kFilterMarkTypes})
            m_mode[kind] = ar.ReadBool() ? 1 : 0;
    if (version >= 103) {
        m_on[kFilterMemberships] = ar.ReadBool();
        // Every index read is appended, even one that resolves to null, unlike the lists read
        // through ReadList.
        int32_t count = ReadCount(ar);
        for (int32_t i = 0; i < count; ++i)
            m_memberships.push_back(refs.ReadModuleListIndex());
        m_mode[kFilterMemberships] = ar.ReadBool() ? 1 : 0;
    }
    if (version >= 106) {
        // Each object kind from A to F is stored as on, mode, a counted object list and, for some
        // kinds, a counted name list.
        for (int kind = kFilterObjectA; kind <= kFilterObjectF; ++kind) {
            m_on[kind] = ar.ReadBool();
            m_mode[kind] = ar.ReadBool() ? 1 : 0;
            int32_t count = ReadCount(ar);
            for (int32_t i = 0; i < count; ++i)
                if (FilterObject object = refs.ReadObject(); object.object != nullptr)
                    Objects(kind).push_back(object);
            // Names are stored for E and F from 106, and for B only from 107; a version-106 file
            // therefore has no name list after B.
            bool hasNames = kind == kFilterObjectE || kind == kFilterObjectF ||
                            (kind == kFilterObjectB && version >= 107);
            if (hasNames)
                ObjectNames(kind) = ReadStrings(ar);
        }
        m_on[kFilterObjectKinds] = ar.ReadBool();
        m_mode[kFilterObjectKinds] = ar.ReadBool() ? 1 : 0;
        m_objectKinds = ReadNumbers(ar);
    }
    if (version >= 110) {
        m_on[kFilterCores] = ar.ReadBool();
        m_mode[kFilterCores] = ar.ReadBool() ? 1 : 0;
        // The core mask widened over time. Up to 113 it is one 16-bit value v stored as {v, 0},
        // 114 stores one 32-bit value the same way, and from 115 it is a counted list of 32-bit
        // words.
        if (version <= 113)
            m_coreMask = {ar.ReadUInt16(), 0};
        else if (version == 114)
            m_coreMask = {ar.ReadUInt32(), 0};
        else
            m_coreMask = ReadNumbers(ar);
    }
    if (version >= 111) {
        m_on[kFilterContextNumbers] = ar.ReadBool();
        m_mode[kFilterContextNumbers] = ar.ReadBool() ? 1 : 0;
        // Stored as a platform array, not with the 32-bit counts used above.
        m_contextNumbers = ar.ReadDWordArray();
    }
    if (version >= 112) {
        // Calendar bounds and the time kind come after the context numbers, separate from the
        // first time block.
        m_time.timeKind = ar.ReadInt32();
        m_time.calendarStartOpen = ar.ReadBool();
        m_time.calendarStart = ar.ReadInt64();
        m_time.calendarEndOpen = ar.ReadBool();
        m_time.calendarEnd = ar.ReadInt64();
    }
    if (version >= 113) {
        m_on[kFilterContextNames] = ar.ReadBool();
        m_mode[kFilterContextNames] = ar.ReadBool() ? 1 : 0;
        m_contextNames = ar.ReadStringArray();
    }
    // Runs only after every list and flag has been read, so it works on the complete state.
    RebuildSets();
}

// Always writes the kVersion layout with every optional block present, so the reader takes every
// version branch above for this output.
void CRARepViewFilter::Serialize(ArchiveWriter& ar) const
{
    FilterReferenceWriter refs(ar, m_project);
    ar.WriteInt32(kVersion);
    ar.WriteBool(m_on[kFilterSources]);
    // Lists of references are written as their size, then one reference per entry through refs,
    // matching ReadList.
    ar.WriteInt32(static_cast<int32_t>(m_sources.size()));
    for (const CRASourceProp* source : m_sources)
        refs.WriteSource(source);
    ar.WriteBool(m_on[kFilterFunctions]);
    ar.WriteInt32(static_cast<int32_t>(m_functions.size()));
    for (const CRAFuncProp* function : m_functions)
        refs.WriteFunction(function);
    ar.WriteBool(m_on[kFilterModules]);
    ar.WriteInt32(static_cast<int32_t>(m_modules.size()));
    for (const CRAModuleProp* module : m_modules)
        refs.WriteModulePath(module);
    ar.WriteBool(m_on[kFilterStepKinds]);
    WriteNumbers(ar, m_stepKinds);
    ar.WriteBool(m_on[kFilterTime]);
    ar.WriteBool(m_time.startOpen);
    ar.WriteUInt64(m_time.start);
    ar.WriteBool(m_time.endOpen);
    ar.WriteUInt64(m_time.end);
    ar.WriteBool(m_on[kFilterModuleNames]);
    WriteStrings(ar, m_moduleNames);
    ar.WriteBool(m_on[kFilterMarkTexts]);
    WriteStrings(ar, m_markTexts);
    // Written unconditionally; the reader reads these only from version 105, which kVersion
    // includes.
    ar.WriteBool(m_on[kFilterMarkTypes]);
    for (int32_t type : m_markTypes)
        ar.WriteInt32(type);
    ar.WriteBool(m_on[kFilterSteps]);
    ar.WriteInt32(static_cast<int32_t>(m_steps.size()));
    for (const CRAStepSimple* step : m_steps)
        refs.WriteStep(step);
    ar.WriteBool(m_on[kFilterPerformance]);
    ar.WriteBool(m_on[kFilterCondition11]);
    ar.WriteBool(m_on[kFilterInputs]);
    // The eight input fields go out as bytes in the reader's order, with the two on-flags as 0 or
    // 1.
    for (uint8_t byte : {m_inputs.digitalMask, m_inputs.digitalLevels, uint8_t(m_inputs.analog1On),
                         m_inputs.analog1Low, m_inputs.analog1High, uint8_t(m_inputs.analog2On),
                         m_inputs.analog2Low, m_inputs.analog2High})
        ar.WriteByte(byte);
    // Same kinds in the same order as the reader's first mode block.
    for (int kind : {kFilterSources, kFilterFunctions, kFilterStepKinds, kFilterModules, kFilterModuleNames,
                     kFilterSteps, kFilterInputs})
        ar.WriteBool(m_mode[kind] != 0);
    ar.WriteBool(m_mode[kFilterPerformance] != 0);
    ar.WriteInt32(m_perfLow);
    ar.WriteInt32(m_perfHigh);
    ar.WriteBool(m_on[kFilterHideSpecial]);
    ar.WriteBool(m_mode[kFilterHideSpecial] != 0);
    for (int kind : {kFilterTime, kFilterMarkTexts, kFilterMarkTypes})
        ar.WriteBool(m_mode[kind] != 0);
    // Condition 13 is never stored switched on; its list and mode are kept.
    ar.WriteBool(false);
    // Memberships are written only when refs has a test environment. Otherwise an empty list with
    // mode true is stored, and m_memberships is not written.
    if (refs.HasTestEnv()) {
        ar.WriteInt32(static_cast<int32_t>(m_memberships.size()));
        for (const CRAModuleProp* module : m_memberships)
            refs.WriteModuleListIndex(module);
        ar.WriteBool(m_mode[kFilterMemberships] != 0);
    } else {
        ar.WriteInt32(0);
        ar.WriteBool(true);
    }
    for (int kind = kFilterObjectA; kind <= kFilterObjectF; ++kind) {
        ar.WriteBool(m_on[kind]);
        ar.WriteBool(m_mode[kind] != 0);
        const auto& objects = Objects(kind);
        ar.WriteInt32(static_cast<int32_t>(objects.size()));
        for (const FilterObject& object : objects)
            refs.WriteObject(object);
        // B, E and F carry names, which is the layout the reader expects for version 107 and
        // later.
        if (kind == kFilterObjectB || kind == kFilterObjectE || kind == kFilterObjectF)
            WriteStrings(ar, ObjectNames(kind));
    }
    ar.WriteBool(m_on[kFilterObjectKinds]);
    ar.WriteBool(m_mode[kFilterObjectKinds] != 0);
    WriteNumbers(ar, m_objectKinds);
    ar.WriteBool(m_on[kFilterCores]);
    ar.WriteBool(m_mode[kFilterCores] != 0);
    // Always the counted-list form that the reader uses for versions after 114.
    WriteNumbers(ar, m_coreMask);
    ar.WriteBool(m_on[kFilterContextNumbers]);
    ar.WriteBool(m_mode[kFilterContextNumbers] != 0);
    // Both context lists use the platform array form, matching ReadDWordArray and ReadStringArray.
    ar.WriteDWordArray(m_contextNumbers);
    ar.WriteInt32(m_time.timeKind);
    ar.WriteBool(m_time.calendarStartOpen);
    ar.WriteInt64(m_time.calendarStart);
    ar.WriteBool(m_time.calendarEndOpen);
    ar.WriteInt64(m_time.calendarEnd);
    ar.WriteBool(m_on[kFilterContextNames]);
    ar.WriteBool(m_mode[kFilterContextNames] != 0);
    ar.WriteStringArray(m_contextNames);
}

}  // namespace lumo
