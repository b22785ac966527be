// The view filter's file form: the hand-built file of version 115, every
// older version's gates, writing and reading back, reference resolution and
// the filter manager record.

#include "FilterTestModel.h"
#include "project/CRAFilterMgr.h"
#include "mxgen/FilterFileWriter.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "support/HexFixture.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

using test::FilterTestModel;

// Reads the bytes into a filter bound to project. Any exception reaches the caller, which the
// throw tests rely on. AtEnd is checked so that a reader stopping short of the last byte fails the
// test.
CRARepViewFilter ReadFilter(const std::vector<uint8_t>& bytes, CRAProject& project)
{
    CRARepViewFilter filter(&project);
    ArchiveReader ar(bytes, "filter");
    filter.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
    return filter;
}

std::vector<uint8_t> WriteFilter(const CRARepViewFilter& filter)
{
    ArchiveWriter ar;
    filter.Serialize(ar);
    return ar.Bytes();
}

// Produces bytes from the generator at a chosen version rather than from CRARepViewFilter's own
// writer. The reader is thus tested against a separate encoding.
std::vector<uint8_t> WriteGen(const mxgen::GenFilter& filter, int version)
{
    ArchiveWriter ar;
    mxgen::WriteFilterRecord(ar, filter, version);
    return ar.Bytes();
}

TEST(FilterFixture, ReadsEveryRowAndResolvesReferences)
{
    FilterTestModel m;
    CRARepViewFilter f = ReadFilter(test::LoadHexFixture("filter_v115.hex"), m.project);

    EXPECT_TRUE(f.IsOn(kFilterSources));
    // Stored source, function, module and step references are resolved to the model's objects.
    EXPECT_EQ(f.Sources(), std::vector<CRASourceProp*>{m.a});
    EXPECT_EQ(f.Functions(), std::vector<CRAFuncProp*>{m.helper});
    EXPECT_EQ(f.Modules(), std::vector<CRAModuleProp*>{m.leaf});
    EXPECT_EQ(f.StepKinds(), (std::vector<uint32_t>{0x19, 0x20019}));
    EXPECT_FALSE(f.Time().startOpen);
    EXPECT_EQ(f.Time().start, 1500000u);
    EXPECT_TRUE(f.Time().endOpen);
    EXPECT_EQ(f.ModuleNames(), std::vector<std::string>{"core"});
    // A switched-off condition still keeps its list: mark texts are off, yet {"m"} is read.
    EXPECT_FALSE(f.IsOn(kFilterMarkTexts));
    EXPECT_EQ(f.MarkTexts(), std::vector<std::string>{"m"});
    EXPECT_EQ(f.MarkTypes(), (std::array<int32_t, 3>{1, 0, 1}));
    EXPECT_EQ(f.Steps(), std::vector<CRAStepSimple*>{m.mainStep1});
    EXPECT_TRUE(f.IsOn(kFilterPerformance));
    EXPECT_FALSE(f.IsOn(kFilterCondition11));
    EXPECT_EQ(f.Inputs(), (FilterInputs{0x30, 0x10, true, 10, 200, false, 0, 255}));

    // Twenty kinds are checked here; kinds 16 to 19 are not.
    const std::pair<int, int> modes[] = {{1, 1}, {2, 0}, {3, 1}, {5, 1}, {6, 0}, {9, 1}, {12, 0}, {10, 0},
                                         {21, 1}, {4, 0}, {7, 1}, {8, 1}, {13, 0}, {14, 1}, {15, 0},
                                         {20, 1}, {22, 0}, {23, 1}, {24, 0}, {11, 1}};
    for (auto [kind, mode] : modes)
        EXPECT_EQ(f.Mode(kind), mode) << "kind " << kind;
    EXPECT_EQ(f.PerformanceLow(), 20);
    EXPECT_EQ(f.PerformanceHigh(), 80);
    EXPECT_TRUE(f.IsOn(kFilterHideSpecial));

    EXPECT_FALSE(f.IsOn(kFilterMemberships));
    // An empty membership entry stays in its place as nullptr.
    EXPECT_EQ(f.Memberships(), (std::vector<CRAModuleProp*>{m.extra, nullptr}));
    ASSERT_EQ(f.Objects(kFilterObjectA).size(), 1u);
    EXPECT_EQ(f.Objects(kFilterObjectA)[0], (FilterObject{FilterObject::kModule, m.tree}));
    EXPECT_EQ(f.Objects(kFilterObjectB)[0], (FilterObject{FilterObject::kFunction, m.main}));
    EXPECT_EQ(f.ObjectNames(kFilterObjectB), std::vector<std::string>{"n15"});
    EXPECT_EQ(f.ObjectNames(kFilterObjectE), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(f.ObjectKinds(), (std::vector<uint32_t>{1, 3}));
    // Core bit b of word w stands for core 32w + b, so 0x80000000 in the second word is core 63.
    EXPECT_EQ(f.CoreMask(), (std::vector<uint32_t>{5, 0x80000000}));
    EXPECT_EQ(f.ContextNumbers(), (std::vector<uint32_t>{7, 0xFFFFFFFF}));
    EXPECT_EQ(f.Time().timeKind, 1);
    EXPECT_FALSE(f.Time().calendarStartOpen);
    EXPECT_EQ(f.Time().calendarStart, 1700000000);
    EXPECT_EQ(f.ContextNames(), std::vector<std::string>{"task1"});

    // The lookup sets answer right after Serialize, with no RebuildSets call.
    EXPECT_TRUE(f.InObjectSet(kFilterSources, m.a));
    EXPECT_TRUE(f.InObjectSet(kFilterMemberships, m.extra));
    EXPECT_TRUE(f.InObjectSet(kFilterObjectA, m.tree));
    EXPECT_TRUE(f.InNumberSet(kFilterStepKinds, 0x20019));
    EXPECT_TRUE(f.InStringSet(kFilterObjectE, "y"));
    EXPECT_TRUE(f.InStringSet(kFilterContextNames, "task1"));
    EXPECT_FALSE(f.InObjectSet(kFilterSources, m.b));
}

TEST(FilterFixture, EveryCutIsAnArchiveError)
{
    FilterTestModel m;
    std::vector<uint8_t> bytes = test::LoadHexFixture("filter_v115.hex");
    // Every prefix from 0 bytes up to one byte short of the whole file must throw
    // ArchiveException. No cut may read as a shorter valid filter.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CRARepViewFilter filter(&m.project);
        ArchiveReader ar(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), "cut");
        EXPECT_THROW(filter.Serialize(ar), ArchiveException) << "cut at " << cut;
    }
}

TEST(FilterFile, WrittenAndReadBackKeepsAllButConditionThirteenAndTheUnits)
{
    FilterTestModel m;
    CRARepViewFilter f(&m.project);
    // Starts from a cleared filter, then switches all 24 kinds on.
    f.Clear(kFilterAll);
    for (int kind = 1; kind <= 24; ++kind)
        f.SetOn(kind, true);
    f.SetMode(kFilterFunctions, 0);
    f.Sources() = {m.b};
    f.Functions() = {m.main, m.helper};
    f.Modules() = {m.leaf, m.tree};
    f.Steps() = {m.mainStep1};
    f.Memberships() = {m.core, nullptr};
    f.Objects(kFilterObjectC) = {{FilterObject::kFunction, m.helper}, {FilterObject::kModule, m.leaf}};
    f.ObjectNames(kFilterObjectF) = {"z"};
    f.Time().startOpen = false;
    f.Time().start = 2000;
    f.Time().startUnit = 2;
    f.CoreMask() = {1, 2};
    f.ContextNames() = {"a", "b"};
    // The lists were assigned by hand, so the sets behind the In*Set queries are rebuilt before
    // writing.
    f.RebuildSets();

    std::vector<uint8_t> bytes = WriteFilter(f);
    CRARepViewFilter back = ReadFilter(bytes, m.project);
    EXPECT_FALSE(back.IsOn(kFilterMemberships)) << "condition 13 is never stored switched on";
    for (int kind = 1; kind <= 24; ++kind) {
        if (kind != kFilterMemberships) {
            EXPECT_TRUE(back.IsOn(kind)) << kind;
        }
    }
    EXPECT_EQ(back.Mode(kFilterFunctions), 0);
    EXPECT_EQ(back.Sources(), f.Sources());
    EXPECT_EQ(back.Functions(), f.Functions());
    EXPECT_EQ(back.Modules(), f.Modules());
    EXPECT_EQ(back.Steps(), f.Steps());
    EXPECT_EQ(back.Memberships(), f.Memberships()) << "an empty entry is written as the list's length";
    EXPECT_EQ(back.Objects(kFilterObjectC), f.Objects(kFilterObjectC));
    EXPECT_EQ(back.ObjectNames(kFilterObjectF), f.ObjectNames(kFilterObjectF));
    EXPECT_EQ(back.Time().start, 2000u);
    // startUnit was set to 2 but reads back as 0.
    EXPECT_EQ(back.Time().startUnit, 0) << "units are not stored";
    EXPECT_EQ(back.CoreMask(), f.CoreMask());
    EXPECT_EQ(back.ContextNames(), f.ContextNames());
    // Reading and writing again gives identical bytes, so the form is stable after one round trip.
    EXPECT_EQ(WriteFilter(back), bytes) << "written again, the same bytes";
}

// One filter with every row filled, written at each older version.
mxgen::GenFilter FullGenFilter()
{
    // Every condition is on and every mode is 0. A version that stores a row therefore reads back
    // values different from the defaults, for example mode 0 instead of 1.
    mxgen::GenFilter f;
    f.on.fill(true);
    f.mode.fill(false);
    f.sources = {0x80000010};
    f.markTypes = {0, 1, 0};
    f.digitalMask = 0x10;
    f.analog1Low = 5;
    // analog2High is set to 0 so it differs from the default 255 that older versions read.
    f.analog2High = 0;
    f.performanceLow = 30;
    f.membershipIndexes = {0};
    f.objects[0] = {{1, {}, {0}}};
    f.objectNames[1] = {"b"};
    f.objectNames[4] = {"e"};
    f.objectKinds = {2};
    // The two words show which versions keep which bits. Versions 114 and 115 keep 0x12345,
    // versions 110 to 113 keep only the low 16 bits (0x2345), and older ones keep nothing. The
    // second word appears from version 115.
    f.coreMask = {0x12345, 7};
    f.contextNumbers = {9};
    f.timeKind = 1;
    f.contextNames = {"n"};
    return f;
}

TEST(FilterFile, OlderVersionsReadOnlyTheirRows)
{
    FilterTestModel m;
    // Each row is expected from its version onward and its default before that. For example,
    // version 112 reads timeKind 1, no context names and low core word 0x2345.
    for (int v = 100; v <= 115; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        CRARepViewFilter f = ReadFilter(WriteGen(FullGenFilter(), v), m.project);
        EXPECT_EQ(f.Sources(), std::vector<CRASourceProp*>{m.a});
        EXPECT_TRUE(f.IsOn(kFilterCondition11));
        EXPECT_EQ(f.IsOn(kFilterMarkTypes), v >= 105);
        EXPECT_EQ(f.MarkTypes()[0], v >= 105 ? 0 : 1);
        EXPECT_EQ(f.IsOn(kFilterInputs), v >= 101);
        EXPECT_EQ(f.Inputs().digitalMask, v >= 101 ? 0x10 : 0);
        EXPECT_EQ(f.Inputs().analog1Low, v >= 101 ? 5 : 0);
        EXPECT_EQ(f.Inputs().analog2High, v >= 101 ? 0 : 255);
        EXPECT_EQ(f.Mode(kFilterSources), v >= 102 ? 0 : 1);
        EXPECT_EQ(f.Mode(kFilterPerformance), v >= 104 ? 0 : 1);
        EXPECT_EQ(f.PerformanceLow(), v >= 104 ? 30 : 0);
        // Both branches give 100: the upper performance bound is 100 whatever the version.
        EXPECT_EQ(f.PerformanceHigh(), v >= 104 ? 100 : 100);
        EXPECT_EQ(f.Memberships().size(), v >= 103 ? 1u : 0u);
        EXPECT_EQ(f.Mode(kFilterMemberships), v >= 103 ? 0 : 1);
        EXPECT_EQ(f.IsOn(kFilterObjectA), v >= 106);
        EXPECT_EQ(f.Objects(kFilterObjectA).size(), v >= 106 ? 1u : 0u);
        EXPECT_EQ(f.ObjectNames(kFilterObjectB).size(), v >= 107 ? 1u : 0u);
        EXPECT_EQ(f.ObjectNames(kFilterObjectE).size(), v >= 106 ? 1u : 0u);
        EXPECT_EQ(f.IsOn(kFilterHideSpecial), v >= 108);
        EXPECT_EQ(f.Mode(kFilterTime), v >= 109 ? 0 : 1);
        EXPECT_EQ(f.IsOn(kFilterCores), v >= 110);
        uint32_t lowWord = v >= 114 ? 0x12345u : (v >= 110 ? 0x2345u : 0u);
        EXPECT_EQ(f.CoreMask()[0], lowWord);
        // The core mask always has two words, even for versions that store no cores.
        EXPECT_EQ(f.CoreMask().size(), 2u);
        EXPECT_EQ(f.CoreMask()[1], v >= 115 ? 7u : 0u);
        EXPECT_EQ(f.ContextNumbers().size(), v >= 111 ? 1u : 0u);
        EXPECT_EQ(f.Time().timeKind, v >= 112 ? 1 : 0);
        EXPECT_EQ(f.ContextNames().size(), v >= 113 ? 1u : 0u);
    }
}

TEST(FilterFile, Version100LeavesInputsOffAndEveryModeAtOne)
{
    FilterTestModel m;
    // Version 100 is the oldest: conditions 1 to 11 are on except mark types (stored from 105).
    // Inputs are off with default values, and every mode reads 1.
    CRARepViewFilter f = ReadFilter(WriteGen(FullGenFilter(), 100), m.project);
    for (int kind = 1; kind <= 11; ++kind) {
        if (kind != kFilterMarkTypes) {
            EXPECT_TRUE(f.IsOn(kind)) << kind;
        }
    }
    EXPECT_FALSE(f.IsOn(kFilterInputs));
    EXPECT_EQ(f.Inputs(), FilterInputs{});
    for (int kind = 1; kind <= 24; ++kind)
        EXPECT_EQ(f.Mode(kind), 1) << kind;
}

TEST(FilterReferences, BrokenReferencesAreInvalidArgumentErrors)
{
    FilterTestModel m;
    mxgen::GenFilter negative;
    // A module path index of -1 counts as an invalid argument.
    negative.modulePaths = {{-1}};
    EXPECT_THROW(ReadFilter(WriteGen(negative, 115), m.project), InvalidArgumentException);
    mxgen::GenFilter outside;
    // Function index 1 of source 0x80000010 is outside that source's functions, so it is an
    // invalid argument.
    outside.functions = {{0x80000010, 1}};
    EXPECT_THROW(ReadFilter(WriteGen(outside, 115), m.project), InvalidArgumentException);
    mxgen::GenFilter tag;
    // An unknown object tag of 7 is treated as file damage (ArchiveException), not as a bad
    // reference.
    tag.objects[2] = {{7, {}, {}}};
    EXPECT_THROW(ReadFilter(WriteGen(tag, 115), m.project), ArchiveException);
}

TEST(FilterReferences, AProjectWithoutEnvironment)
{
    CRAProject empty;
    CRARepViewFilter f(&empty);
    ArchiveReader ar(WriteGen(mxgen::GenFilter{}, 115), "filter");
    // Reading needs a test environment, so a project without one is refused with UserException.
    EXPECT_THROW(f.Serialize(ar), UserException);

    f.Clear(kFilterAll);
    // Memberships mode is set to 0 to show that the written row ignores it when the project has no
    // test environment.
    f.SetMode(kFilterMemberships, 0);
    std::vector<uint8_t> bytes = WriteFilter(f);
    // Row 25 without a test environment: off, no entries, mode 1.
    mxgen::GenFilter expected;
    EXPECT_EQ(bytes, WriteGen(expected, 115));
}

TEST(FilterClearing, KindsKeepWhatTheirClearingKeeps)
{
    FilterTestModel m;
    CRARepViewFilter f(&m.project);
    // Two kinds are switched on below, so IsOn(kFilterAll), which asks whether any kind is on, is
    // true until both are cleared.
    f.Clear(kFilterAll);
    f.PerformanceLow() = 10;
    f.SetOn(kFilterPerformance, true);
    f.Memberships() = {m.core};
    f.SetOn(kFilterMemberships, true);
    f.SetMode(kFilterMemberships, 0);
    f.MarkTypes() = {0, 0, 0};
    f.Time().startOpen = false;
    f.RebuildSets();
    EXPECT_TRUE(f.IsOn(kFilterAll));
    f.Clear(kFilterPerformance);
    EXPECT_FALSE(f.IsOn(kFilterPerformance));
    // Clearing a kind switches it off but keeps its values: the lower performance bound stays 10.
    EXPECT_EQ(f.PerformanceLow(), 10);
    f.Clear(kFilterMemberships);
    EXPECT_FALSE(f.IsOn(kFilterMemberships));
    EXPECT_EQ(f.Memberships().size(), 1u);
    EXPECT_TRUE(f.InObjectSet(kFilterMemberships, m.core));
    // Clearing memberships keeps the list and its set but resets the mode to 1.
    EXPECT_EQ(f.Mode(kFilterMemberships), 1);
    f.Clear(kFilterMarkTypes);
    // Clearing mark types sets all three to 1, and clearing time reopens the start bound.
    EXPECT_EQ(f.MarkTypes(), (std::array<int32_t, 3>{1, 1, 1}));
    f.Clear(kFilterTime);
    EXPECT_TRUE(f.Time().startOpen);
    EXPECT_FALSE(f.IsOn(kFilterAll));
    EXPECT_EQ(f.Mode(kFilterAll), 1);
    EXPECT_EQ(f.Mode(kFilterCondition11), 1);

    CRARepViewFilter fresh;
    // A default-constructed filter uses mode 0 for kinds 13 to 20 and 24, unlike Clear, which sets
    // 1.
    EXPECT_EQ(fresh.Mode(kFilterMemberships), 0) << "modes of 13 to 20 and 24 are 0 at construction";
    EXPECT_EQ(fresh.Mode(kFilterContextNames), 0);
    EXPECT_EQ(fresh.Mode(kFilterSources), 1);
}

TEST(FilterManager, StoresFiveFiltersAndRefusesNewerVersions)
{
    FilterTestModel m;
    CRAFilterMgr manager(&m.project);
    // Index 2 is the current filter, Filter(4) has sources and Filter(5) has steps, to check which
    // of these survive writing.
    manager.SetCurrentIndex(2);
    manager.Filter(4).SetOn(kFilterSources, true);
    manager.Filter(4).Sources() = {m.a};
    manager.Filter(5).SetOn(kFilterSteps, true);
    ArchiveWriter writer;
    manager.Serialize(writer);

    CRAFilterMgr back(&m.project);
    ArchiveReader reader(writer.Bytes(), "manager");
    back.Serialize(reader);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(back.CurrentIndex(), 2);
    EXPECT_EQ(back.Filter(4).Sources(), std::vector<CRASourceProp*>{m.a});
    // Filter(5) is written nowhere, so its steps condition reads back off.
    EXPECT_FALSE(back.Filter(5).IsOn(kFilterSteps)) << "the sixth filter is never stored";
    back.ClearAll();
    EXPECT_FALSE(back.Filter(4).IsOn(kFilterAll));

    ArchiveWriter newer;
    // A manager record of version 116 must be refused with UserException.
    mxgen::WriteFilterManager(newer, {}, 0, 116);
    ArchiveReader newerReader(newer.Bytes(), "manager");
    EXPECT_THROW(back.Serialize(newerReader), UserException);
}

}  // namespace
}  // namespace lumo
