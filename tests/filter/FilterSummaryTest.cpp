// The summary text of each condition kind.

#include "RecordTestModel.h"
#include "project/CRARepViewFilter.h"
#include "filter/FilterSummary.h"
#include "platform/ResourceTexts.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAStepSimple.h"
#include "project/records/CAnalogConfigData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace lumo {
namespace {

class FilterSummary : public ::testing::Test {
protected:
    // Every test starts from a cleared filter, and Text passes no analog configuration (nullptr).
    FilterSummary() { filter.Clear(kFilterAll); }

    std::string Text(int kind) { return FilterSummaryText(filter, kind, nullptr); }
    // Mode 1 appends Inc and mode 0 appends Exc after the items.
    static std::string Inc() { return ResText(21033); }
    static std::string Exc() { return ResText(21034); }

    test::RecordTestModel model;
    CRARepViewFilter filter{&model.project};
};

TEST_F(FilterSummary, ListsNameTheirItemsThenTheMode)
{
    filter.Sources() = {model.a, model.java};
    // Each item is followed by ";", and the mode text comes last.
    EXPECT_EQ(Text(kFilterSources), "a.c;C.java;" + Inc());
    filter.SetMode(kFilterSources, 0);
    EXPECT_EQ(Text(kFilterSources), "a.c;C.java;" + Exc());

    filter.Modules() = {model.leaf};
    EXPECT_EQ(Text(kFilterModules), "leaf;" + Inc());
    filter.Memberships() = {model.core, nullptr, model.extra};
    // A nullptr membership entry is skipped.
    EXPECT_EQ(Text(kFilterMemberships), "core;extra;" + Inc());
    filter.ModuleNames() = {"x", "y"};
    EXPECT_EQ(Text(kFilterModuleNames), "x;y;" + Inc());
    filter.ContextNames() = {"worker"};
    EXPECT_EQ(Text(kFilterContextNames), "worker;" + Inc());
    filter.ContextNumbers() = {7, 4000000000u};
    // Numbers print as unsigned values, so 4000000000 is shown unchanged.
    EXPECT_EQ(Text(kFilterContextNumbers), "7;4000000000;" + Inc());
    filter.StepKinds() = {0x0020, 0x0051, 0x20019, 0x0019};
    EXPECT_EQ(Text(kFilterStepKinds), "FuncIn;if & FuncOut;Decision(if);Decision;" + Inc());
    filter.Steps() = {model.mainOut};
    EXPECT_EQ(Text(kFilterSteps), "a.c::main::" + model.mainOut->DisplayText() + ";" + Inc());

    EXPECT_EQ(Text(kFilterFunctions), "") << "an empty list names nothing, not even the mode";
    // Kinds outside 1 to 24 give an empty text.
    EXPECT_EQ(Text(0), "");
    EXPECT_EQ(Text(25), "");
}

TEST_F(FilterSummary, FunctionsStopAfterAHundredNames)
{
    // There are 101 entries, but only the first 100 are named before "...", so helper never
    // appears.
    for (int i = 0; i < 101; ++i)
        filter.Functions().push_back(i == 100 ? model.helper : model.main);
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "main;";
    EXPECT_EQ(Text(kFilterFunctions), expected + "..." + Inc());
}

TEST_F(FilterSummary, TimeStampBoundsInTheirUnits)
{
    FilterTimeRange& time = filter.Time();
    EXPECT_EQ(Text(kFilterTime), ResText(21058) + Inc()) << "both bounds open";
    time.startOpen = false;
    time.start = 1500000;
    time.startUnit = 2;
    // Unit 2 is milliseconds and the value is cut to whole units: 1500000 ns shows as 1 ms.
    EXPECT_EQ(Text(kFilterTime), ResFormat(21248, {1u, "ms"}) + Inc());
    time.endOpen = false;
    time.end = 2500000000;
    time.endUnit = 3;
    // Unit 3 is seconds: 2500000000 ns shows as 2 s.
    EXPECT_EQ(Text(kFilterTime), ResFormat(21249, {1u, "ms", 2u, "s"}) + Inc());
    time.startOpen = true;
    time.endUnit = 1;
    filter.SetMode(kFilterTime, 0);
    // With only the end closed, unit 1 shows 2500000 us and unit 0 shows 2500000000 ns.
    EXPECT_EQ(Text(kFilterTime), ResFormat(21250, {2500000u, "us"}) + Exc());
    time.endUnit = 0;
    EXPECT_EQ(Text(kFilterTime), ResFormat(21250, {2500000000u, "ns"}) + Exc());
}

TEST_F(FilterSummary, CalendarBoundsAsDateAndTime)
{
    const char* oldZone = std::getenv("TZ");
    const std::string saved = oldZone ? oldZone : "";
    // TZ is set to UTC so the calendar text does not depend on the machine's zone. It is restored
    // at the end.
    setenv("TZ", "UTC", 1);
    tzset();
    FilterTimeRange& time = filter.Time();
    time.timeKind = 1;
    EXPECT_EQ(Text(kFilterTime), ResText(21058) + Inc());
    time.calendarStartOpen = false;
    time.calendarStart = 1700000000;  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(Text(kFilterTime), "23-11-14 22:13:20" + ResText(21279) + Inc());
    time.calendarEndOpen = false;
    time.calendarEnd = 1700000061;
    // calendarEnd is 61 seconds after calendarStart, so it prints as 22:14:21 in the same
    // "yy-mm-dd hh:mm:ss" form.
    EXPECT_EQ(Text(kFilterTime), "23-11-14 22:13:20" + ResText(21279) + "23-11-14 22:14:21" + ResText(21252) + Inc());
    time.calendarStartOpen = true;
    EXPECT_EQ(Text(kFilterTime), "23-11-14 22:14:21" + ResText(21252) + Inc());
    if (oldZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(FilterSummary, MarkTypesPerformanceAndTheSwitchOnlyKinds)
{
    EXPECT_EQ(Text(kFilterMarkTypes), ResText(21058) + Inc());
    filter.MarkTypes() = {1, 0, 1};
    // {1, 0, 1} names types 1 and 3, and all zeros gives no text at all.
    EXPECT_EQ(Text(kFilterMarkTypes), "Type 1;Type 3;" + Inc());
    filter.MarkTypes() = {0, 0, 0};
    EXPECT_EQ(Text(kFilterMarkTypes), "");

    EXPECT_EQ(Text(kFilterPerformance), ResText(21807)) << "0..100 in mode 1 is no restriction";
    filter.SetMode(kFilterPerformance, 0);
    // The same 0 to 100 range in mode 0 is named, followed by Exc.
    EXPECT_EQ(Text(kFilterPerformance), ResFormat(21231, {0, 100}) + Exc());
    filter.SetMode(kFilterPerformance, 1);
    filter.PerformanceLow() = 10;
    EXPECT_EQ(Text(kFilterPerformance), ResFormat(21231, {10, 100}) + Inc());

    EXPECT_EQ(Text(kFilterCondition11), ResText(20541));
    EXPECT_EQ(Text(kFilterHideSpecial), ResText(20542));
}

TEST_F(FilterSummary, CoresKindsAndObjectLists)
{
    filter.CoreMask() = {0x5, 0x100};
    // Bit b of word w is core 32w + b: 0x5 gives cores 0 and 2, and 0x100 in the second word gives
    // core 40.
    EXPECT_EQ(Text(kFilterCores), "Core 0;Core 2;Core 40;" + Inc());
    filter.ObjectKinds() = {1, 2, 3, 4, 9};
    EXPECT_EQ(Text(kFilterObjectKinds), ResText(20517) + ";" + ResText(20513) + ";" + ResText(20514) + ";" +
                                            ResText(20516) + ";" + ResText(20515) + ";" + Inc());
    filter.Objects(kFilterObjectA) = {{FilterObject::kFunction, model.helper}, {FilterObject::kModule, model.core}};
    // Modules are listed before functions, each item headed by its type name in angle brackets.
    EXPECT_EQ(Text(kFilterObjectA), "<" + ResText(21388) + ">core;<" + ResText(21374) + ">helper;" + Inc());
    filter.Objects(kFilterObjectE) = {{FilterObject::kFunction, model.main}};
    filter.ObjectNames(kFilterObjectE) = {"beta"};
    EXPECT_EQ(Text(kFilterObjectE), "beta;<" + ResText(21374) + ">main;" + Inc()) << "no module heading";
}

TEST_F(FilterSummary, InputsWithTheAnalogConfiguration)
{
    FilterInputs& in = filter.Inputs();
    // Mask bits 4 and 7 select L-Ch1 and L-Ch4. In digitalLevels only bit 7 is set, so Ch4 reads 1
    // and Ch1 reads 0.
    in.digitalMask = 0x90;
    in.digitalLevels = 0x80;
    EXPECT_EQ(Text(kFilterInputs), "L-Ch1:0;L-Ch4:1;" + Inc());
    in.analog1On = true;
    in.analog1Low = 0;
    in.analog1High = 255;
    in.analog2On = true;
    in.analog2Low = 51;
    in.analog2High = 102;
    EXPECT_EQ(Text(kFilterInputs), "L-Ch1:0;L-Ch4:1;" + Inc()) << "no analog configuration, no ranges";
    CAnalogConfigData analog;
    analog.groups[0].values[0] = 2;  // 2000 mV full scale
    analog.groups[1].enabled = 1;    // calibrated: range 4 (12000 mV) over a = 100, b = 10
    analog.groups[1].values = {0, 4, 100, 10};
    // Channel 1 takes 0 to 255 across the full 2000 mV. For channel 2, 51 and 102 are one fifth
    // and two fifths of 255, which gives 2400.000 and 4800.000 mA.
    EXPECT_EQ(FilterSummaryText(filter, kFilterInputs, &analog),
              "L-Ch1:0;L-Ch4:1;A-Ch1:0..2000mV;A-Ch2:2400.000..4800.000mA;" + Inc());
}

}  // namespace
}  // namespace lumo
