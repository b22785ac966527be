// The view filter's record test, condition by condition, with the edge cases
// that decide what a filtered list shows. Every case also checks that the
// loader's hook agrees with the reference record test.

#include "RecordTestSupport.h"
#include "platform/Exceptions.h"
#include "project/CRAModuleProp.h"
#include "project/CRASourceProp.h"

#include <limits>

namespace lumo {
namespace {

using FilterTest = test::RecordTestFixture;
using test::LaidRecord;

// The conditions whose missing item hides in mode 1 and ends the test,
// shown, in mode 0.
struct NoItemCase {
    // The filter kind that is switched on and tested.
    int kind;
    // The label used as the instance name suffix and when printing a case.
    const char* name;
};

// Lets googletest print a case by its name instead of its raw bytes.
void PrintTo(const NoItemCase& c, std::ostream* os) { *os << c.name; }

// Parameterized over six conditions whose lists match something a record gets from its step, which
// a step-less record lacks.
class FilterTestNoItem : public test::RecordTestFixture, public ::testing::WithParamInterface<NoItemCase> {};

TEST_P(FilterTestNoItem, HidesInShowOnlyAndEndsTheTestShownInHideMode)
{
    // Each list gets one entry so the condition has something to compare against. Of(nullptr) has
    // no step, hence none of the items these lists match.
    const int kind = GetParam().kind;
    switch (kind) {
    case kFilterSources: filter.Sources() = {model.a}; break;
    case kFilterFunctions: filter.Functions() = {model.main}; break;
    case kFilterStepKinds: filter.StepKinds() = {0x20}; break;
    case kFilterModules: filter.Modules() = {model.core}; break;
    case kFilterModuleNames: filter.ModuleNames() = {"core"}; break;
    case kFilterMemberships: filter.Memberships() = {model.core}; break;
    }
    filter.SetOn(kind, true);
    // A time range that the record lies outside of, checked before, and
    // inputs that it fails, checked after.
    filter.Inputs().digitalMask = 0x10;
    // Digital bit 4 must then be set, so the record is meant to fail the inputs condition once
    // that condition is switched on.
    filter.Inputs().digitalLevels = 0x10;

    // In mode 1 the missing item hides the record. In mode 0 it shows the record and ends the test
    // there.
    filter.SetMode(kind, 1);
    EXPECT_FALSE(Passes(Of(nullptr)));
    filter.SetMode(kind, 0);
    EXPECT_TRUE(Passes(Of(nullptr)));
    // The inputs condition would otherwise reject this record, so a pass shows the verdict came
    // before inputs were looked at.
    filter.SetOn(kFilterInputs, true);
    EXPECT_TRUE(Passes(Of(nullptr))) << "the conditions after it are not checked";
    filter.SetOn(kFilterTime, true);
    // Stamp 50 is 500 in the bound's units, below start 1000. The time range therefore hides the
    // record even though the later no-item verdict would show it.
    filter.Time().startOpen = false;
    filter.Time().start = 1000;
    EXPECT_FALSE(Passes(Of(nullptr, 50))) << "the time range comes before it";
}

// The lambda names each instance after its case, for example the sources case ends in /sources.
INSTANTIATE_TEST_SUITE_P(Kinds, FilterTestNoItem,
                         ::testing::Values(NoItemCase{kFilterSources, "sources"},
                                           NoItemCase{kFilterFunctions, "functions"},
                                           NoItemCase{kFilterStepKinds, "stepKinds"},
                                           NoItemCase{kFilterModules, "modules"},
                                           NoItemCase{kFilterModuleNames, "moduleNames"},
                                           NoItemCase{kFilterMemberships, "memberships"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilterTest, AModeZeroFunctionConditionShowsAStepLessRecordThatALaterTimeRangeWouldHide)
{
    filter.Functions() = {model.main};
    filter.SetOn(kFilterFunctions, true);
    filter.SetMode(kFilterFunctions, 0);
    // Mode 0 hides main's records but shows other functions' records and a record with no step.
    EXPECT_FALSE(Passes(Of(model.mainIn)));
    EXPECT_TRUE(Passes(Of(model.helperIn)));
    EXPECT_TRUE(Passes(Of(nullptr)));
    // Mode 1 reverses this, and the step-less record now fails.
    filter.SetMode(kFilterFunctions, 1);
    EXPECT_FALSE(Passes(Of(nullptr)));
    EXPECT_TRUE(Passes(Of(model.mainIn)));
}

TEST_F(FilterTest, TimeStampBoundsAreInclusiveInTenNanosecondUnits)
{
    filter.SetOn(kFilterTime, true);
    filter.Time().startOpen = false;
    filter.Time().start = 1000;
    filter.Time().endOpen = false;
    filter.Time().end = 2000;
    // Stamps count 10 ns, compared with bounds in ns. Stamp 99 is 990, before 1000. Stamp 100 is
    // exactly 1000 and stamp 200 exactly 2000, both inside. Stamp 201 is 2010, past the end.
    const std::vector<std::pair<uint64_t, bool>> cases{{0, false}, {99, false}, {100, true}, {150, true},
                                                       {200, true}, {201, false}, {0xFFFFFFFFFFFF, false}};
    for (auto [stamp, inside] : cases) {
        filter.SetMode(kFilterTime, 1);
        EXPECT_EQ(Passes(Of(model.mainIn, stamp)), inside) << stamp;
        filter.SetMode(kFilterTime, 0);
        EXPECT_EQ(Passes(Of(model.mainIn, stamp)), !inside) << stamp;
    }
    // An open end drops the upper bound, while the lower bound still holds.
    filter.Time().endOpen = true;
    filter.SetMode(kFilterTime, 1);
    EXPECT_TRUE(Passes(Of(model.mainIn, 0xFFFFFFFFFFFF)));
    EXPECT_FALSE(Passes(Of(model.mainIn, 99)));
}

TEST_F(FilterTest, CalendarTimeCountsWholeSecondsFromTheReportStart)
{
    filter.SetOn(kFilterTime, true);
    filter.Time().timeKind = 1;
    filter.Time().calendarStartOpen = false;
    filter.Time().calendarStart = 1700000010;
    filter.Time().calendarEndOpen = false;
    filter.Time().calendarEnd = 1700000020;
    // 10^8 stamps of 10 ns make one second.
    const uint64_t second = 100000000;

    startTime = 0;  // no start time: every record passes, in either mode
    EXPECT_TRUE(Passes(Of(model.mainIn, 0)));
    filter.SetMode(kFilterTime, 0);
    EXPECT_TRUE(Passes(Of(model.mainIn, 15 * second)));
    filter.SetMode(kFilterTime, 1);

    startTime = 1700000000;
    // Seconds are whole and counted from startTime. 10*second-1 is 9 s, before 1700000010.
    // 21*second-1 truncates to 20 s, that is 1700000020, still inside. 21*second is 1700000021,
    // past the end.
    const std::vector<std::pair<uint64_t, bool>> cases{{0, false},
                                                       {10 * second - 1, false},
                                                       {10 * second, true},
                                                       {20 * second + second - 1, true},
                                                       {21 * second, false}};
    for (auto [stamp, inside] : cases) {
        filter.SetMode(kFilterTime, 1);
        EXPECT_EQ(Passes(Of(model.mainIn, stamp)), inside) << stamp;
        filter.SetMode(kFilterTime, 0);
        EXPECT_EQ(Passes(Of(model.mainIn, stamp)), !inside) << stamp;
    }
    filter.SetMode(kFilterTime, 1);
    filter.Time().calendarEnd = 1699999999;  // ends before the report starts
    EXPECT_FALSE(Passes(Of(model.mainIn, 0)));
    filter.Time().calendarStartOpen = true;
    filter.Time().calendarEndOpen = true;
    // With both calendar bounds open, every record is inside.
    EXPECT_TRUE(Passes(Of(model.mainIn, 0)));
}

// Calendar bounds and start times are read from files: any int64_t, however
// far from the report, gives an answer (and the hook the reference's).
TEST_F(FilterTest, CalendarTimeTakesBoundsAtTheEndsOfTheRange)
{
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* name;
        // startTime is the report start; first and last are the closed calendar bounds.
        int64_t startTime, first, last;
        // The expected answer for the record at stamp 0 and for the record at stamp
        // 0xFFFFFFFFFFFF.
        bool firstRecordInside, lastRecordInside;
    };
    // Stamp 0xFFFFFFFFFFFF is 2814749 whole seconds. With a start of kMax, that record lies beyond
    // kMax and is expected outside, not wrapped around to an early time. With start -5 and bounds
    // kMax-1 to kMax, both records are far below the range.
    const Case cases[] = {
        {"everything", 1700000000, kMin, kMax, true, true},
        {"ends before", 1700000000, kMin, kMin, false, false},
        {"starts after", 1700000000, kMax, kMax, false, false},
        {"report starts at the earliest", kMin, kMin, kMax, true, true},
        {"report starts at the latest", kMax, kMin, kMax, true, false},
        {"report starts before, bounds at the latest", -5, kMax - 1, kMax, false, false},
    };
    filter.SetOn(kFilterTime, true);
    filter.SetMode(kFilterTime, 1);
    filter.Time().timeKind = 1;
    filter.Time().calendarStartOpen = false;
    filter.Time().calendarEndOpen = false;
    for (const Case& c : cases) {
        startTime = c.startTime;
        filter.Time().calendarStart = c.first;
        filter.Time().calendarEnd = c.last;
        EXPECT_EQ(Passes(Of(model.mainIn, 0)), c.firstRecordInside) << c.name;
        EXPECT_EQ(Passes(Of(model.mainIn, 0xFFFFFFFFFFFF)), c.lastRecordInside) << c.name;
    }
}

TEST_F(FilterTest, DigitalInputsMatchTheirRequiredLevels)
{
    filter.SetOn(kFilterInputs, true);
    // Mask 0x30 looks at bits 4 and 5, and levels 0x10 want bit 4 set and bit 5 clear. 0xDF
    // matches despite its other bits. 0x30 fails on bit 5, and 0x00 fails on bit 4.
    filter.Inputs().digitalMask = 0x30;
    filter.Inputs().digitalLevels = 0x10;
    struct Case {
        uint8_t digital;
        bool matches;
    };
    const Case cases[] = {{0x10, true}, {0x30, false}, {0x00, false}, {0x20, false}, {0xDF, true}};
    for (const Case& c : cases) {
        filter.SetMode(kFilterInputs, 1);
        EXPECT_EQ(Passes(Of(model.mainIn, LaidRecord(0, 0, c.digital))), c.matches) << int(c.digital);
        filter.SetMode(kFilterInputs, 0);
        EXPECT_EQ(Passes(Of(model.mainIn, LaidRecord(0, 0, c.digital))), !c.matches) << int(c.digital);
    }
}

TEST_F(FilterTest, AnalogRangesAreInclusiveAndAnEmptyDigitalMaskHidesNothingInHideMode)
{
    filter.SetOn(kFilterInputs, true);
    filter.Inputs().analog1On = true;
    filter.Inputs().analog1Low = 10;
    filter.Inputs().analog1High = 20;
    filter.Inputs().analog2On = true;
    filter.Inputs().analog2Low = 100;
    filter.Inputs().analog2High = 200;
    struct Case {
        uint8_t a1, a2;
        bool shownOnly, hidden;  // passes in mode 1, passes in mode 0
    };
    // Mode 1 needs both values in range, inclusive at 10 and 20 and at 100 and 200. Mode 0 passes
    // only when both are out, as with 21 and 99, so one value in range is enough to hide. The
    // digital mask stays 0.
    const Case cases[] = {{10, 100, true, false}, {20, 200, true, false}, {9, 150, false, false},
                          {15, 201, false, false}, {21, 99, false, true}, {5, 150, false, false}};
    for (const Case& c : cases) {
        filter.SetMode(kFilterInputs, 1);
        EXPECT_EQ(Passes(Of(model.mainIn, LaidRecord(0, 0, 0, c.a1, c.a2))), c.shownOnly) << int(c.a1) << "/" << int(c.a2);
        filter.SetMode(kFilterInputs, 0);
        EXPECT_EQ(Passes(Of(model.mainIn, LaidRecord(0, 0, 0, c.a1, c.a2))), c.hidden) << int(c.a1) << "/" << int(c.a2);
    }
}

TEST_F(FilterTest, CoresOutsideTheMaskWordsPass)
{
    filter.SetOn(kFilterCores, true);
    filter.CoreMask() = {0x5};
    // Mask 0x5 chooses cores 0 and 2. Core 31 lies in the word but is not chosen. Cores 40 and 255
    // lie beyond the single 32-bit word.
    const std::vector<std::pair<int, bool>> cases{{0, true}, {1, false}, {2, true}, {31, false}, {40, true}, {255, true}};
    for (auto [core, inMask] : cases) {
        filter.SetMode(kFilterCores, 1);
        // Cores from 32 up pass in both modes.
        EXPECT_EQ(Passes(Of(model.mainIn, LaidRecord(0, core))), inMask || core >= 32) << core;
        filter.SetMode(kFilterCores, 0);
        EXPECT_EQ(Passes(Of(model.mainIn, LaidRecord(0, core))), !inMask || core >= 32) << core;
    }
    filter.CoreMask() = {0, 0x100};  // core 40
    filter.SetMode(kFilterCores, 1);
    // Bit 8 of word 1 is core 32 + 8 = 40. Core 41 would be bit 9, which is clear.
    EXPECT_TRUE(Passes(Of(model.mainIn, LaidRecord(0, 40))));
    EXPECT_FALSE(Passes(Of(model.mainIn, LaidRecord(0, 41))));
    field.SetMultiCore(false);  // every record is of core 0
    // Core 0 is not chosen by {0, 0x100}, so the record fails.
    EXPECT_FALSE(Passes(Of(model.mainIn, LaidRecord(0, 40))));

    field.SetFormatType(1);  // the core in bits 4..5 of byte 2
    field.SetMultiCore(true);
    filter.CoreMask() = {0x4};
    MXRecord record = LaidRecord(0, 1);
    // Bits 4..5 of 0xE5 are binary 10, core 2, matching bit 2 of mask 0x4. The 0xD5 below has 01,
    // core 1, which is not chosen.
    record.bytes[2] = 0xE5;  // core 2
    EXPECT_TRUE(Passes(Of(model.mainIn, record)));
    record.bytes[2] = 0xD5;  // core 1
    EXPECT_FALSE(Passes(Of(model.mainIn, record)));
}

// A mark's type is its options word + 1: options 0, 1 and 2 are types 1, 2
// and 3; other words are no type the condition can choose.
TEST_F(FilterTest, MarkTypesAndTextsLookAtTheMarkOnTheRecord)
{
    AddMark(3, 0, "start");
    AddMark(5, 1, "");
    AddMark(7, 2, "stop");
    AddMark(8, 3, "");
    AddMark(9, -1, "");
    filter.SetOn(kFilterMarkTypes, true);
    // Types 1 and 3 are chosen, that is options 0 and 2, which are records 3 and 7. Record 4 has
    // no mark, while records 8 and 9 carry options outside the three types. All of those fail in
    // mode 1 and pass in mode 0.
    filter.MarkTypes() = {1, 0, 1};
    const std::vector<std::pair<uint64_t, bool>> typeCases{{3, true},  {4, false}, {5, false},
                                                           {7, true},  {8, false}, {9, false}};
    for (auto [number, chosen] : typeCases) {
        filter.SetMode(kFilterMarkTypes, 1);
        EXPECT_EQ(Passes(Of(model.mainIn, LaidRecord(0), number)), chosen) << number;
        filter.SetMode(kFilterMarkTypes, 0);
        EXPECT_EQ(Passes(Of(model.mainIn, LaidRecord(0), number)), !chosen) << number;
    }
    filter.Clear(kFilterMarkTypes);
    filter.SetOn(kFilterMarkTexts, true);
    // Only record 7's text matches. Record 5's empty text does not match the empty entry, and
    // record 4 has no mark at all.
    filter.MarkTexts() = {"stop", ""};
    const std::vector<std::pair<uint64_t, bool>> textCases{{3, false}, {4, false}, {5, false}, {7, true}};
    for (auto [number, found] : textCases) {
        filter.SetMode(kFilterMarkTexts, 1);
        EXPECT_EQ(Passes(Of(model.mainIn, LaidRecord(0), number)), found) << number;
        filter.SetMode(kFilterMarkTexts, 0);
        EXPECT_EQ(Passes(Of(model.mainIn, LaidRecord(0), number)), !found) << number;
    }
}

TEST_F(FilterTest, ConditionElevenChangesNoRecord)
{
    filter.SetOn(kFilterCondition11, true);
    // Switched on, condition 11 still lets every record through, whatever its step or stamp.
    EXPECT_TRUE(Passes(Of(model.mainIn)));
    EXPECT_TRUE(Passes(Of(nullptr)));
    EXPECT_TRUE(Passes(Of(model.mainEvent, 0xFFFFFFFFFFFF)));
}

struct StepKindCase {
    // The step kind word placed in the filter's list.
    uint32_t entry;
    // A member pointer into the model, so the table can be written before a model exists and read
    // as model.*step.
    CRAStepSimple* test::RecordTestModel::*step;
    bool matches;
    // Shown through SCOPED_TRACE when an expectation fails.
    const char* why;
};

TEST_F(FilterTest, StepKindEntriesMatchTheFlagWordWithTheObjectOrientedAdjustment)
{
    using M = test::RecordTestModel;
    // Low bits hold kind flags: 0x20 is FuncIn, 0x40 FuncOut and 0x60 both. 0x19 marks a decision,
    // and the upper half names a decision type: 0x20019 is type 2 and 0x30019 type 3. Plain 0x19
    // only takes decisions of an unnamed type.
    const StepKindCase cases[] = {
        {0x0020, &M::mainIn, true, "FuncIn"},
        {0x0040, &M::mainIn, false, "a FuncIn is no FuncOut"},
        {0x0040, &M::runIn, true, "an object-oriented FuncIn counts as FuncOut too"},
        {0x0020, &M::runIn, true, "and stays a FuncIn"},
        {0x0060, &M::runIn, true, "FuncIn & FuncOut"},
        {0x0011, &M::mainIf, true, "if"},
        {0x0011, &M::runIf, true, "an object-oriented if keeps its kind"},
        {0x0040, &M::runIf, true, "and counts as FuncOut"},
        {0x0012, &M::mainIf, false, "for"},
        {0x0080, &M::mainKernel, true, "kernel information"},
        {0x1000, &M::mainEvent, false, "event triggers are no kind of their own"},
        {0x0019, &M::mainDecisionIf, false, "any decision, but not of a named type"},
        {0x0019, &M::mainDecisionOther, true, "any decision of an unnamed type"},
        {0x20019, &M::mainDecisionIf, true, "decisions of type 2"},
        {0x20019, &M::mainDecisionOther, false, "type 3 is not type 2"},
        {0x30019, &M::mainDecisionOther, true, "decisions of type 3"},
        {0x0019, &M::mainIf, false, "an if step is no decision step"},
    };
    filter.SetOn(kFilterStepKinds, true);
    for (const StepKindCase& c : cases) {
        SCOPED_TRACE(c.why);
        const CRAStepSimple* step = model.*(c.step);
        // The static matcher and the whole record test must agree on each entry.
        EXPECT_EQ(FilterRecordCheck::StepKindMatches(c.entry, *step), c.matches);
        filter.StepKinds() = {0x0100, c.entry};  // an entry that matches nothing comes first
        filter.SetMode(kFilterStepKinds, 1);
        EXPECT_EQ(Passes(Of(step)), c.matches);
        filter.SetMode(kFilterStepKinds, 0);
        EXPECT_EQ(Passes(Of(step)), !c.matches);
    }
}

TEST_F(FilterTest, HidingSpecialStepsHidesEventTriggersAndKernelInformation)
{
    filter.SetOn(kFilterHideSpecial, true);
    filter.SetMode(kFilterHideSpecial, 0);  // the mode takes no part
    // Event triggers and kernel information are hidden, while other steps and step-less records
    // pass.
    EXPECT_FALSE(Passes(Of(model.mainEvent)));
    EXPECT_FALSE(Passes(Of(model.mainKernel)));
    EXPECT_TRUE(Passes(Of(model.mainIn)));
    EXPECT_TRUE(Passes(Of(nullptr)));
}

TEST_F(FilterTest, SourcesFunctionsStepsAndModulesAreLookedUpInTheirLists)
{
    filter.Sources() = {model.b};
    filter.SetOn(kFilterSources, true);
    EXPECT_TRUE(Passes(Of(model.helperIn)));
    EXPECT_FALSE(Passes(Of(model.mainIn)));
    filter.Clear(kFilterSources);

    filter.Steps() = {model.mainOut};
    filter.SetOn(kFilterSteps, true);
    EXPECT_TRUE(Passes(Of(model.mainOut)));
    EXPECT_FALSE(Passes(Of(model.mainIn)));
    EXPECT_FALSE(Passes(Of(nullptr))) << "no step is not in the list";
    filter.SetMode(kFilterSteps, 0);
    EXPECT_TRUE(Passes(Of(nullptr)));
    EXPECT_FALSE(Passes(Of(model.mainOut)));
    filter.Clear(kFilterSteps);

    filter.Modules() = {model.leaf};
    filter.SetOn(kFilterModules, true);
    EXPECT_TRUE(Passes(Of(model.helperIn)));
    EXPECT_FALSE(Passes(Of(model.mainIn)));
    EXPECT_FALSE(Passes(Of(model.runIn))) << "a function without module is not in the list";
    filter.Clear(kFilterModules);

    filter.ModuleNames() = {"core"};
    filter.SetOn(kFilterModuleNames, true);
    EXPECT_TRUE(Passes(Of(model.mainIn)));
    EXPECT_FALSE(Passes(Of(model.helperIn)));
    filter.Clear(kFilterModuleNames);

    // Memberships: either of the function's two module lists.
    filter.Memberships() = {model.extra, nullptr};
    filter.SetOn(kFilterMemberships, true);
    EXPECT_TRUE(Passes(Of(model.mainIn))) << "main names extra as an entry module";
    // The null entry does not make helper pass, since helper's module is leaf.
    EXPECT_FALSE(Passes(Of(model.helperIn)));
    filter.SetMode(kFilterMemberships, 0);
    EXPECT_FALSE(Passes(Of(model.mainIn)));
    EXPECT_TRUE(Passes(Of(model.helperIn)));
}

TEST_F(FilterTest, ObjectAttributesApplyOnlyToDecisionEntryAndExitSteps)
{
    filter.Objects(kFilterObjectA) = {{FilterObject::kModule, model.leaf}};
    filter.SetOn(kFilterObjectA, true);
    EXPECT_TRUE(Passes(Of(model.helperIn))) << "helper's module is leaf";
    EXPECT_FALSE(Passes(Of(model.mainIn)));
    EXPECT_TRUE(Passes(Of(model.mainEvent))) << "an event trigger is no decision, entry or exit";
    EXPECT_TRUE(Passes(Of(nullptr)));
    filter.SetMode(kFilterObjectA, 0);
    EXPECT_FALSE(Passes(Of(model.helperIn)));
    EXPECT_TRUE(Passes(Of(model.mainIn)));
    EXPECT_TRUE(Passes(Of(model.runIn))) << "no module accepts in mode 0";
}

TEST_F(FilterTest, TheFunctionListsOfConditionFifteen)
{
    filter.SetOn(kFilterObjectB, true);
    filter.ObjectNames(kFilterObjectB) = {"alpha"};
    EXPECT_TRUE(Passes(Of(model.mainOut)));
    EXPECT_FALSE(Passes(Of(model.helperIn)));
    // With the names cleared, the object list alone decides. A function that main calls, or a
    // module that lists main, each accept mainOut.
    filter.ObjectNames(kFilterObjectB).clear();
    filter.Objects(kFilterObjectB) = {{FilterObject::kFunction, model.helper}};
    EXPECT_TRUE(Passes(Of(model.mainOut))) << "main calls helper";
    filter.Objects(kFilterObjectB) = {{FilterObject::kModule, model.core}};
    EXPECT_TRUE(Passes(Of(model.mainOut))) << "core lists main";
    // runIn meets neither the function nor the module entry.
    EXPECT_FALSE(Passes(Of(model.runIn)));
}

TEST_F(FilterTest, RoleObjectsAndExtraTextsOfTheStep)
{
    filter.Objects(kFilterObjectC) = {{FilterObject::kModule, model.core}};
    filter.SetOn(kFilterObjectC, true);
    EXPECT_TRUE(Passes(Of(model.mainIn))) << "core names mainIn an entry step";
    EXPECT_FALSE(Passes(Of(model.mainOut)));
    filter.Clear(kFilterObjectC);

    filter.Objects(kFilterObjectD) = {{FilterObject::kFunction, model.main}};
    filter.SetOn(kFilterObjectD, true);
    EXPECT_TRUE(Passes(Of(model.mainOut)));
    EXPECT_FALSE(Passes(Of(model.mainIn)));
    filter.Clear(kFilterObjectD);

    filter.SetOn(kFilterObjectE, true);
    filter.Objects(kFilterObjectE) = {{FilterObject::kFunction, model.helper}};
    EXPECT_TRUE(Passes(Of(model.mainOut))) << "helper lists mainOut in the third role";
    // With the objects cleared, only the names remain, and they are compared with the step's extra
    // text.
    filter.Objects(kFilterObjectE).clear();
    filter.ObjectNames(kFilterObjectE) = {"beta"};
    EXPECT_TRUE(Passes(Of(model.helperIn))) << "extra text 1 stands for the function";
    EXPECT_FALSE(Passes(Of(model.mainOut))) << "a role function is looked up among the objects";
    EXPECT_TRUE(Passes(Of(model.mainIf))) << "an empty extra text counts as found";
    filter.ObjectNames(kFilterObjectE) = {"gamma"};
    EXPECT_FALSE(Passes(Of(model.helperIn)));
}

TEST_F(FilterTest, KindsAndTheFirstAcceptingObjectCondition)
{
    // With kind list {1}, mainIn is of pass kind 1 and mainOut is not.
    filter.ObjectKinds() = {1};
    filter.SetOn(kFilterObjectKinds, true);
    EXPECT_TRUE(Passes(Of(model.mainIn))) << "pass kind 1";
    EXPECT_FALSE(Passes(Of(model.mainOut)));
    // Any switched-on condition among 14..20 that accepts lets the record pass.
    filter.Objects(kFilterObjectD) = {{FilterObject::kFunction, model.main}};
    filter.SetOn(kFilterObjectD, true);
    EXPECT_TRUE(Passes(Of(model.mainOut)));
    EXPECT_TRUE(Passes(Of(model.mainIn)));
    // mainIf is accepted neither by the kind list nor by condition D, so it fails.
    EXPECT_FALSE(Passes(Of(model.mainIf)));
}

TEST_F(FilterTest, ContextNamesAndNumbers)
{
    // Records refer to context names by index, with -1 for no name.
    filter.ContextNames() = {"worker"};
    filter.SetOn(kFilterContextNames, true);
    auto named = [&](int32_t index) {
        FilterRecordContext c = Of(model.mainIn);
        c.contextNameIndex = index;
        return c;
    };
    // Index 1 matches and index 0 does not. Index -1 fails in mode 1 and, below, passes in mode 0.
    EXPECT_TRUE(Passes(named(1)));
    EXPECT_FALSE(Passes(named(0)));
    EXPECT_FALSE(Passes(named(-1)));
    filter.SetMode(kFilterContextNames, 0);
    EXPECT_TRUE(Passes(named(-1)));
    EXPECT_FALSE(Passes(named(1)));
    // An index beyond what the check accepts, here 3, throws instead of answering.
    EXPECT_THROW(FilterRecordCheck(filter, Inputs()).ContextNamePasses(3), InvalidArgumentException);
    withNames = false;  // the report has no table of context names
    filter.SetMode(kFilterContextNames, 1);
    EXPECT_TRUE(Passes(named(-1)));
    filter.Clear(kFilterContextNames);

    filter.ContextNumbers() = {7, 9};
    filter.SetOn(kFilterContextNumbers, true);
    auto numbered = [&](int64_t number) {
        FilterRecordContext c = Of(model.mainIn);
        c.contextNumber = number;
        return c;
    };
    EXPECT_TRUE(Passes(numbered(9)));
    EXPECT_FALSE(Passes(numbered(8)));
    EXPECT_FALSE(Passes(numbered(-1)));
    // With skipContextNumbers set, the number condition accepts every record, 8 included.
    skipContextNumbers = true;
    EXPECT_TRUE(Passes(numbered(8)));
    skipContextNumbers = false;
    filter.SetMode(kFilterContextNumbers, 0);
    EXPECT_FALSE(Passes(numbered(7)));
    EXPECT_TRUE(Passes(numbered(8)));

    // The tests alone answer "passes" for a condition that is off.
    filter.Clear(kFilterContextNumbers);
    // RebuildSets after Clear, so the check is built from the condition switched off.
    filter.RebuildSets();
    FilterRecordCheck test(filter, Inputs());
    EXPECT_TRUE(test.ContextNumberPasses(8));
    EXPECT_TRUE(test.ContextNamePasses(-1));
}

}  // namespace
}  // namespace lumo
