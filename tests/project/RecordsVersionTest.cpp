// The version gates of the settings records: which fields each record version
// carries, the conversions of older values, and the versions that are refused.

#include "mxgen/SettingsRecordWriters.h"
#include "platform/Exceptions.h"
#include "project/records/CAnalogConfigData.h"
#include "project/records/CAnalogMonitorDataSet.h"
#include "project/records/CRAAutoInsertSettings.h"
#include "project/records/CRANetSettings.h"
#include "project/records/CRASourcefileSettings.h"
#include "project/records/CUndManager.h"
#include "project/records/CVarInputHistory.h"
#include "project/records/CWriteVarHistory.h"
#include "RecordsTestSupport.h"
#include "support/HexFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lumo {
namespace {

using test::ReadInto;
using test::ReadWhole;
using test::Written;
using ::testing::AllOf;
using ::testing::HasSubstr;

// Runs the mxgen net-settings writer on o and returns the bytes, so a test can give the reader a
// record at any version; AutoInsert and Monitor below do the same for their records.
std::vector<uint8_t> Net(const mxgen::NetSettingsOptions& o)
{
    return Written([&](ArchiveWriter& w) { mxgen::WriteNetSettings(w, o); });
}

std::vector<uint8_t> AutoInsert(const mxgen::AutoInsertOptions& o)
{
    return Written([&](ArchiveWriter& w) { mxgen::WriteAutoInsertSettings(w, o); });
}

std::vector<uint8_t> Monitor(const mxgen::AnalogMonitorOptions& o)
{
    return Written([&](ArchiveWriter& w) { mxgen::WriteAnalogMonitorDataSet(w, o); });
}

// A record of only a version word and one zero word, for cases where the reader must refuse the
// version and has no body to read.
std::vector<uint8_t> JustVersion(int32_t version)
{
    return Written([&](ArchiveWriter& w) { w.WriteInt32(version); w.WriteInt32(0); });
}

// -- net settings --------------------------------------------------------

struct NetCase {
    // The version the writer stamps on the record; each expected field is what the reader must
    // return for the value noted beside it.
    int version;
    int32_t word14Expected;   // written as 7
    int32_t word9Expected;    // written as 5
    int32_t word10Expected;   // written as 3
    int32_t word5Expected;    // written as 9
    uint16_t valueBExpected;  // written as 31
};

// Every case writes the same values and changes only the version, so any difference in the
// expected columns comes from the reader's version gates and conversions.
TEST(RecordsNetSettings, VersionGatesAndConversions)
{
    // Rows sit in neighbouring pairs around each gate, for example 108 against 109 for word 5 and
    // 114 against 115 for value B, so a gate moved by one version fails a row.
    const NetCase cases[] = {
        {103, 1, 0, 0, 0, 63},  // no words 4 to 10 yet; word 5 of an old record is 0
        {104, 1, 0, 0, 1, 63},  // word 5 is read, non-zero before 109 becomes 1
        {105, 1, 1, 0, 1, 63},  // word 9 is a byte (true), word 10 above 1 becomes 0
        {107, 1, 5, 0, 1, 63},
        {108, 1, 5, 3, 1, 63},
        {109, 1, 5, 3, 9, 63},
        {111, 1, 5, 3, 9, 63},  // value B 31 becomes 63 before 115
        {112, 7, 5, 3, 9, 63},  // word 14 stands at 112
        {113, 1, 5, 3, 9, 63},  // ... but not at 113
        {114, 7, 5, 3, 9, 63},
        {115, 7, 5, 3, 9, 31},
        {116, 7, 5, 3, 9, 31},
    };
    for (const NetCase& c : cases) {
        SCOPED_TRACE(c.version);
        mxgen::NetSettingsOptions o;
        o.recordVersion = c.version;
        // The options number words from zero while Word counts from one: words[13] reads back as
        // Word(14), words[8] as Word(9), words[9] as Word(10) and words[4] as Word(5).
        o.words[13] = 7;
        o.words[8] = 5;
        o.words[9] = 3;
        o.words[4] = 9;
        o.valueB = 31;
        auto s = ReadWhole<CRANetSettings>(Net(o));
        EXPECT_EQ(s.Word(14), c.word14Expected);
        EXPECT_EQ(s.Word(9), c.word9Expected);
        EXPECT_EQ(s.Word(10), c.word10Expected);
        EXPECT_EQ(s.Word(5), c.word5Expected);
        if (c.version >= 111)
            EXPECT_EQ(s.valueB, c.valueBExpected);
        else
            EXPECT_EQ(s.valueB, 63);
    }
}

// Versions 100 and 101 stand for layouts the reader refuses and 117 for one newer than it accepts;
// each message must name the record and the version, for example "117".
TEST(RecordsNetSettings, RefusesUnknownLayoutsAndNewerVersions)
{
    for (int version : {100, 101, 117}) {
        SCOPED_TRACE(version);
        try {
            ReadInto<CRANetSettings>(JustVersion(version));
            ADD_FAILURE() << "read without error";
        } catch (const UserException& e) {
            EXPECT_THAT(e.what(), AllOf(HasSubstr("net settings"), HasSubstr(std::to_string(version))));
        }
    }
}

// A table of any shape other than two rows by six columns is malformed data: the reader throws
// ArchiveException, not the UserException it uses for refused versions.
TEST(RecordsNetSettings, TableOtherThanTwoBySixIsBadData)
{
    mxgen::NetSettingsOptions o;
    o.tableRows = 3;
    o.tableColumns = 4;
    EXPECT_THROW(ReadInto<CRANetSettings>(Net(o)), ArchiveException);
}

// -- source file settings ---------------------------------------------------

TEST(RecordsSourcefileSettings, OlderRecordsTakeTheirOwnDefaults)
{
    mxgen::SourcefileSettingsOptions o;
    // At 101 the reader fills several fields itself: words 9 to 11 read as 0, word 13 as 32, and
    // texts H to J as "int", "1" and "0", while word 8, word 12 and text G still carry what was
    // written.
    o.recordVersion = 101;
    o.words = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    o.texts = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    o.switchA = false;
    o.switchB = true;
    auto s = ReadWhole<CRASourcefileSettings>(
        Written([&](ArchiveWriter& w) { mxgen::WriteSourcefileSettings(w, o); }));
    EXPECT_FALSE(s.switchA);
    EXPECT_TRUE(s.switchB);
    EXPECT_EQ(s.textG, "g");
    EXPECT_EQ(s.Word(8), 8);
    EXPECT_EQ(s.Word(9), 0) << "a record before 102 leaves word 9 at 0, not 1";
    EXPECT_EQ(s.Word(10), 0);
    EXPECT_EQ(s.Word(11), 0);
    EXPECT_EQ(s.Word(12), 12);
    EXPECT_EQ(s.textH, "int");
    EXPECT_EQ(s.textI, "1");
    EXPECT_EQ(s.textJ, "0");
    EXPECT_EQ(s.Word(13), 32);

    // The same options at 105 return every word as its own index and text J as written, so the
    // defaults above come from the version alone.
    o.recordVersion = 105;
    s = ReadWhole<CRASourcefileSettings>(Written([&](ArchiveWriter& w) { mxgen::WriteSourcefileSettings(w, o); }));
    for (int n = 1; n <= 13; ++n)
        EXPECT_EQ(s.Word(n), n);
    EXPECT_EQ(s.textJ, "j");
    EXPECT_THROW(ReadInto<CRASourcefileSettings>(JustVersion(106)), UserException);
}

// -- variable input history ----------------------------------------------------

TEST(RecordsVarInputHistory, Version103ByteStandsForTheEntryWords)
{
    mxgen::VarInputHistoryOptions o;
    o.recordVersion = 103;
    // Each entry gives name, second text, two words, four middle words, the entry words and a
    // trailing byte; at 103 the entry words are left empty and the reader derives them from the
    // byte, 1 giving {5, 0, 3} and 0 giving {0, 0, 3}.
    o.entries = {{"v1", "s1", {1, 2}, {3, 4, 5, 6}, {}, 1}, {"v2", "s2", {}, {}, {}, 0}};
    auto h = ReadWhole<CVarInputHistory>(Written([&](ArchiveWriter& w) { mxgen::WriteVarInputHistory(w, o); }));
    ASSERT_EQ(h.Size(), 2u);
    EXPECT_EQ(h.names, (std::vector<std::string>{"v1", "v2"}));
    EXPECT_EQ(h.secondTexts, (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(h.entries[0].middle, (std::array<int32_t, 4>{3, 4, 5, 6}));
    EXPECT_EQ(h.entries[0].entryWords, (std::array<int32_t, 3>{5, 0, 3}));
    EXPECT_EQ(h.entries[1].entryWords, (std::array<int32_t, 3>{0, 0, 3}));
}

TEST(RecordsVarInputHistory, NewerVersionsReadAsTheNewestLayout)
{
    // Before 104 the written entry words {7, 8, 9} are not taken and the default {0, 0, 3}
    // results; 180 reads like 104, so versions above the newest layout are accepted rather than
    // refused.
    for (int version : {101, 102, 104, 180}) {
        SCOPED_TRACE(version);
        mxgen::VarInputHistoryOptions o;
        o.recordVersion = version;
        o.entries = {{"v", "s", {1, 2}, {3, 4, 5, 6}, {7, 8, 9}, 0}};
        auto h = ReadWhole<CVarInputHistory>(
            Written([&](ArchiveWriter& w) { mxgen::WriteVarInputHistory(w, o); }));
        ASSERT_EQ(h.entries.size(), 1u);
        auto expected = version >= 104 ? std::array<int32_t, 3>{7, 8, 9} : std::array<int32_t, 3>{0, 0, 3};
        EXPECT_EQ(h.entries[0].entryWords, expected);
    }
}

TEST(RecordsVarInputHistory, RefusesEntriesBefore101)
{
    try {
        ReadInto<CVarInputHistory>(JustVersion(100));
        ADD_FAILURE() << "read without error";
    } catch (const UserException& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr("variable input history"), HasSubstr("100")));
    }
}

// -- analog configuration and write-variable history ---------------------------------

TEST(RecordsAnalogConfig, VersionGates)
{
    // Value A and word 17 survive at each tested version from 100 to 110, and 111 is refused.
    for (int version : {100, 101, 109, 110}) {
        SCOPED_TRACE(version);
        mxgen::AnalogConfigOptions o;
        o.recordVersion = version;
        o.valueA = 77;
        o.words[17] = -5;
        auto c = ReadWhole<CAnalogConfigData>(Written([&](ArchiveWriter& w) { mxgen::WriteAnalogConfig(w, o); }));
        EXPECT_EQ(c.valueA, 77);
        EXPECT_EQ(c.words[17], -5);
        EXPECT_EQ(c.groups[1].values, (std::array<int32_t, 4>{3, 3, 100, 100}));
    }
    EXPECT_THROW(ReadInto<CAnalogConfigData>(JustVersion(111)), UserException);
}

TEST(RecordsWriteVarHistory, ReadsParametersAndReplacesOldContents)
{
    mxgen::WriteVarHistoryOptions o;
    o.names = {"a", "b"};
    o.secondTexts = {"x"};
    // The all-ones value checks that parameter values keep their full 64 bits; the second
    // parameter is written from its defaults.
    o.params = {{{1, 0xFFFFFFFFFFFFFFFFull}, {"t"}}, {}};
    auto bytes = Written([&](ArchiveWriter& w) { mxgen::WriteWriteVarHistory(w, o); });
    ArchiveReader reader(bytes, "record");
    CWriteVarHistory h;
    // Old contents are planted first: if Read appended instead of replacing, names would start
    // with "old" and params would hold three entries instead of two.
    h.names = {"old"};
    h.params.emplace_back();
    h.Read(reader, test::kAnyFileVersion);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(h.names, o.names);
    ASSERT_EQ(h.params.size(), 2u);
    EXPECT_EQ(h.params[0].values, (std::vector<uint64_t>{1, 0xFFFFFFFFFFFFFFFFull}));
    EXPECT_EQ(h.params[0].texts, (std::vector<std::string>{"t"}));
    EXPECT_EQ(h.params[1].headWords, (std::array<int32_t, 3>{0, 1, 1}));

    o.paramVersion = 101;
    EXPECT_THROW(ReadInto<CWriteVarHistory>(Written([&](ArchiveWriter& w) { mxgen::WriteWriteVarHistory(w, o); })),
                 UserException);
    EXPECT_THROW(ReadInto<CWriteVarHistory>(JustVersion(101)), UserException);
}

// -- auto-insert settings ------------------------------------------------------

TEST(RecordsAutoInsert, OlderRecordsCarryFewerSubRecords)
{
    for (int version : {100, 101, 102, 103, 104, 105}) {
        SCOPED_TRACE(version);
        mxgen::AutoInsertOptions o;
        o.recordVersion = version;
        // Every word is written as its own index, so a 0 read back means the reader did not take
        // the written value.
        o.words = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        o.inactiveCodeSwitch = 1;
        o.preProcessWord13 = 1;
        o.coverageTexts = {"c"};
        o.stepAttrMarkerTexts = {"m"};
        auto s = ReadWhole<CRAAutoInsertSettings>(AutoInsert(o));
        // The expectations set the gates: the inactive-code switch from 101, the own-switch
        // override and word 15 from 102, coverage texts from 103, word 3 from 104 and step
        // attribute markers from 105, while word 14 is read at every version tested and 106 is
        // refused.
        EXPECT_EQ(s.InactiveCodeSwitch(), version >= 101);
        // The older form has no word 13: only the current form carries the override.
        EXPECT_EQ(s.UsesOwnInactiveCodeSwitch(), version >= 102);
        EXPECT_EQ(s.Word(3), version >= 104 ? 3 : 0);
        EXPECT_EQ(s.Word(14), 14);
        EXPECT_EQ(s.Word(15), version >= 102 ? 15 : 0);
        EXPECT_EQ(s.coverage.texts.size(), version >= 103 ? 1u : 0u);
        EXPECT_EQ(s.stepAttrMarkers.markers.size(), version >= 105 ? 1u : 0u);
    }
    EXPECT_THROW(ReadInto<CRAAutoInsertSettings>(JustVersion(106)), UserException);
}

// Each case writes a list of predefined pairs at one pre-process version and checks how many
// entries the reader keeps and that the written pairs come first.
TEST(RecordsAutoInsert, PreProcessPredefinedValuesByVersion)
{
    struct Case {
        int preProcessVersion;
        std::vector<std::pair<int32_t, int32_t>> written;
        size_t expectedCount;
        int32_t expectedWord4, expectedWord11, expectedWord12, expectedWord14;
    };
    const std::vector<std::pair<int32_t, int32_t>> seven = {{11, 0}, {12, 1}, {13, 0}, {14, 1}, {15, 0}, {16, 1}, {17, 0}};
    const Case cases[] = {
        {102, seven, 7, 0, 0, 0, 0},   // n read, four pairs discarded, seven read
        {103, seven, 7, 0, 0, 0, 0},   // n pairs; no word 4, 9 or 12
        {103, {{21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1}, {27, 1}, {28, 0}}, 8, 0, 0, 0, 0},
        {103, {{31, 0}}, 7, 0, 0, 0, 0},  // a short list keeps the remaining defaults
        {105, seven, 7, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preProcessVersion);
        mxgen::AutoInsertOptions o;
        o.preProcessVersion = c.preProcessVersion;
        o.predefined = c.written;
        auto s = ReadWhole<CRAAutoInsertSettings>(AutoInsert(o));
        const auto& values = s.PreProcess().predefinedValues;
        // In every case the list holds at least seven entries: eight written pairs at 103 give
        // eight, while one written pair still gives seven.
        ASSERT_EQ(values.size(), c.expectedCount);
        for (size_t i = 0; i < c.written.size() && i < values.size(); ++i)
            EXPECT_EQ(values[i], (CRAAnalyzePreProcess::PredefinedValue{c.written[i].first, c.written[i].second}));
        // With a single written pair the rest of the list comes from defaults, and the third entry
        // is checked by value.
        if (c.written.size() == 1) {
            EXPECT_EQ(values[2], (CRAAnalyzePreProcess::PredefinedValue{199901, 1}));
        }
        EXPECT_EQ(s.PreProcess().Word(2), 2);
        EXPECT_EQ(s.PreProcess().Word(7), 1);
    }
}

TEST(RecordsAutoInsert, InsertMarkerAndTestPointInfoVersions)
{
    mxgen::AutoInsertOptions o;
    o.markerVersion = 101;
    o.olderMarkerName = "__MxTestPoint";
    auto s = ReadWhole<CRAAutoInsertSettings>(AutoInsert(o));
    ASSERT_EQ(s.insertMarker.info.entries.size(), 1u);
    EXPECT_EQ(std::get<CIMTPParam>(s.insertMarker.info.entries.at("__MxTestPoint")), (CIMTPParam{0x10, 1, 1}));

    o.markerVersion = 100;
    o.olderMarkerName.clear();
    s = ReadWhole<CRAAutoInsertSettings>(AutoInsert(o));
    EXPECT_TRUE(s.insertMarker.info.entries.empty());

    o.markerVersion = 102;
    o.tpInfoVersion = 100;  // parameters without value 2
    // Each point gives name, flag word, value 1, value 2 and a text; tpInfo 100 lacks value 2, so
    // the 99 written there reads back as 1.
    o.testPoints = {{"b", 0x10, 4, 99, ""}, {"a", 0x210, 5, 99, ""}, {"c", 0x200, 6, 99, "var"}, {"a", 0x10, 7, 99, ""}};
    s = ReadWhole<CRAAutoInsertSettings>(AutoInsert(o));
    const auto& entries = s.insertMarker.info.entries;
    // Four points make three entries because the two named "a" share one; begin() being "a"
    // although "b" was written first shows the entries are ordered by name.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.begin()->first, "a");
    EXPECT_EQ(std::get<CIMTPParam>(entries.at("a")), (CIMTPParam{0x10, 7, 1})) << "a later entry of a name wins";
    // Entry c, written with flag 0x200 and the text "var", is held as CIMVarTPParam rather than
    // CIMTPParam.
    EXPECT_EQ(std::get<CIMVarTPParam>(entries.at("c")).text, "var");

    o.tpInfoVersion = 102;
    EXPECT_THROW(ReadInto<CRAAutoInsertSettings>(AutoInsert(o)), UserException);
    // tpInfo goes back to an accepted 101 first, so the next throw can only come from marker
    // version 103.
    o.tpInfoVersion = 101;
    o.markerVersion = 103;
    EXPECT_THROW(ReadInto<CRAAutoInsertSettings>(AutoInsert(o)), UserException);
}

TEST(RecordsAutoInsert, NewerSubRecordsAreRefused)
{
    struct Case {
        const char* name;
        void (*change)(mxgen::AutoInsertOptions&);
    };
    const Case cases[] = {
        {"pre-process", [](mxgen::AutoInsertOptions& o) { o.preProcessVersion = 106; }},
        {"coverage", [](mxgen::AutoInsertOptions& o) { o.coverageVersion = 107; }},
        {"step attribute marker", [](mxgen::AutoInsertOptions& o) { o.stepAttrVersion = 101; }},
    };
    for (const Case& c : cases) {
        mxgen::AutoInsertOptions o;
        // Each case raises a single sub-record version above what the reader accepts, so the
        // refusal and the name in its message belong to that sub-record alone.
        c.change(o);
        try {
            ReadInto<CRAAutoInsertSettings>(AutoInsert(o));
            ADD_FAILURE() << c.name << " read without error";
        } catch (const UserException& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.name));
        }
    }
}

TEST(RecordsAutoInsert, CoverageVersionGates)
{
    for (int version : {100, 101, 102, 103, 104, 105, 106}) {
        SCOPED_TRACE(version);
        mxgen::AutoInsertOptions o;
        o.coverageVersion = version;
        o.coverageTexts = {"t1", "t2"};
        auto s = ReadWhole<CRAAutoInsertSettings>(AutoInsert(o));
        EXPECT_EQ(s.coverage.texts.size(), version >= 103 ? 2u : 0u);
    }
}

// -- analog monitor data set ---------------------------------------------------------

TEST(RecordsAnalogMonitor, ReadsChannelStepsAndDropsUnresolvedOnes)
{
    mxgen::AnalogMonitorOptions o;
    o.word1 = 3;
    o.values = {1, 2, 3};
    o.channelSteps.resize(20);
    o.channelSteps[0] = {{0x80000005, 7}, {0x80000006, 8}};
    o.channelSteps[19] = {{0x80000005, 9}};
    o.stopConditions = {0xDEADBEEF};
    auto set = ReadWhole<CAnalogMonitorDataSet>(Monitor(o));
    EXPECT_EQ(set.word1, 3);
    EXPECT_EQ(set.values, o.values);
    ASSERT_EQ(set.channelSteps[0].size(), 2u);
    EXPECT_EQ(set.channelSteps[19][0], (CAnalogMonitorDataSet::StepRef{0x80000005, 9}));
    EXPECT_EQ(set.stopCondition.conditions, (std::vector<uint32_t>{0xDEADBEEF}));
    EXPECT_FALSE(set.stopCondition.Skipped());

    // The predicate says whether a step still resolves; it returns false only for step number 8,
    // so channel 0 drops from two steps to one while channel 19 keeps its single step.
    set.DropUnresolvedSteps([](const CAnalogMonitorDataSet::StepRef& s) { return s.stepNumber != 8; });
    EXPECT_EQ(set.channelSteps[0], (std::vector<CAnalogMonitorDataSet::StepRef>{{0x80000005, 7}}));
    EXPECT_EQ(set.channelSteps[19].size(), 1u);
}

TEST(RecordsAnalogMonitor, OlderVersionsKeepDefaultsOfWhatTheyLack)
{
    // Twenty values of 4 with steps in three channels; the settings head, settings and channels
    // are expected at their defaults, while word 1 and the steps of channel 2 come from the
    // record.
    const std::vector<int32_t> twenty(20, 4);
    for (int version : {100, 101, 103}) {
        SCOPED_TRACE(version);
        mxgen::AnalogMonitorOptions o;
        o.recordVersion = version;
        o.word1 = 0x1234;
        o.values = twenty;
        o.channelSteps = {{{1, 1}}, {{2, 2}}, {{3, 3}}};
        auto set = ReadWhole<CAnalogMonitorDataSet>(Monitor(o));
        EXPECT_EQ(set.word1, 0x1234);
        EXPECT_EQ(set.channelSteps[2].size(), 1u);
        EXPECT_EQ(set.settingsHead, (std::array<int32_t, 2>{500000, 0}));
        EXPECT_EQ(set.settings[7], 4095);
        EXPECT_EQ(set.channels[19], CAnalogMonitorDataSet::Channel());
    }
}

TEST(RecordsAnalogMonitor, RefusesLayoutsThisProgramDoesNotKnow)
{
    struct Case {
        int version;
        size_t values;
        const char* inMessage;
    };
    // 101 and 103 are accepted in the test above with twenty values, so here they differ only in
    // their value counts, 0 and 19; 102 and 105 are refused as versions.
    const Case cases[] = {{102, 20, "102"}, {103, 19, "103"}, {101, 0, "101"}, {105, 20, "105"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        mxgen::AnalogMonitorOptions o;
        // For 102 and 105 a 104 record is written and byte 0, the low byte of the little-endian
        // version word, is then overwritten, so a known body sits under a refused version; for 101
        // and 103 the overwrite changes nothing.
        o.recordVersion = c.version == 102 || c.version == 105 ? 104 : c.version;
        o.values.assign(c.values, 1);
        auto bytes = Monitor(o);
        bytes[0] = static_cast<uint8_t>(c.version);
        try {
            ReadInto<CAnalogMonitorDataSet>(bytes);
            ADD_FAILURE() << "read without error";
        } catch (const UserException& e) {
            EXPECT_THAT(e.what(), AllOf(HasSubstr("analog monitor data set"), HasSubstr(c.inMessage)));
        }
    }
}

TEST(RecordsAnalogMonitor, NewerStopConditionIsSkippedAndReadingGoesOn)
{
    mxgen::AnalogMonitorOptions o;
    o.stopConditionVersion = 105;
    auto bytes = Written([&](ArchiveWriter& w) {
        mxgen::WriteAnalogMonitorDataSet(w, o);
        w.WriteInt32(0x5151);  // the next record
    });
    ArchiveReader reader(bytes, "record");
    CAnalogMonitorDataSet set;
    set.Read(reader, test::kAnyFileVersion);
    EXPECT_TRUE(set.stopCondition.Skipped());
    EXPECT_TRUE(set.stopCondition.conditions.empty());
    // Reading 0x5151 next shows that skipping the newer stop condition consumed exactly its bytes.
    EXPECT_EQ(reader.ReadInt32(), 0x5151);
}

// -- source analysis database ----------------------------------------------------------

TEST(RecordsSourceAnalysisDb, VersionDecidesTextAndEntryWord)
{
    // The database text is read only above 100 and the first entry's word only from 102, while the
    // item "x" in the second entry's group is found at every version.
    for (int version : {100, 101, 102}) {
        SCOPED_TRACE(version);
        mxgen::SourceAnalysisDbOptions o;
        o.recordVersion = version;
        o.databaseText = "db";
        o.entries.resize(2);
        o.entries[0].word = 5;
        o.entries[1].groups = {{"g", {{"x", 1}}}};
        auto und = ReadWhole<CUndManager>(
            Written([&](ArchiveWriter& w) { mxgen::WriteSourceAnalysisDb(w, o); }));
        EXPECT_EQ(und.databaseText, version > 100 ? "db" : "");
        ASSERT_EQ(und.entries.size(), 2u);
        EXPECT_EQ(und.entries[0]->word, version >= 102 ? 5 : 0);
        EXPECT_NE(und.FindItem("x"), nullptr);
    }
    // The empty database is pinned to an exact byte sequence, so any change in how the writer lays
    // it out fails here.
    auto empty = test::Written([](ArchiveWriter& w) { mxgen::WriteSourceAnalysisDb(w, test::kAnyFileVersion); });
    EXPECT_EQ(empty, test::ParseHex("66000000 FFFEFF00 00000000"));
}

}  // namespace
}  // namespace lumo
