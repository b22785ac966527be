// Every settings record: the writer's default record reads back as a new
// object, and the record cut at any offset fails with an archive error.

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

#include <gtest/gtest.h>

#include <string>

namespace lumo {
namespace {

using test::Written;

// A name for the trace, the record's bytes, and a closure that reads one record from an archive.
struct RecordCase {
    std::string name;
    std::vector<uint8_t> bytes;
    std::function<void(ArchiveReader&)> read;
};

// Reads into a fresh R at kAnyFileVersion and discards it; only whether the read throws matters to
// the caller.
template <typename R>
std::function<void(ArchiveReader&)> Reader()
{
    return [](ArchiveReader& ar) {
        R record;
        record.Read(ar, test::kAnyFileVersion);
    };
}

// Records with some contents, so that every loop and sub-record is cut somewhere.
std::vector<RecordCase> FilledRecords()
{
    // Every list is given elements, so each loop and sub-record has bytes that a cut can fall
    // inside.
    mxgen::VarInputHistoryOptions history;
    history.entries = {{"v", "s", {}, {}, {}, 0}, {"w", "", {}, {}, {}, 0}};
    mxgen::WriteVarHistoryOptions writeVars;
    writeVars.names = {"a"};
    writeVars.params = {{{1, 2}, {"t"}}};
    mxgen::AutoInsertOptions autoInsert;
    autoInsert.wordList = {1, 2};
    autoInsert.testPoints = {{"p", 0x10, 1, 1, ""}, {"v", 0x200, 1, 1, "x"}};
    autoInsert.coverageTexts = {"c"};
    autoInsert.stepAttrMarkerTexts = {"m"};
    mxgen::AutoInsertOptions olderAutoInsert;
    // Record version 101 tries the older auto-insert layout as well.
    olderAutoInsert.recordVersion = 101;
    mxgen::SourceAnalysisDbOptions und;
    und.databaseText = "db";
    und.entries.resize(1);
    und.entries[0].texts = {"t"};
    und.entries[0].pairs = {{"k", "v"}};
    und.entries[0].groups = {{"g", {{"i", 1}}}};

    return {
        {"net settings", Written([](ArchiveWriter& w) { mxgen::WriteNetSettings(w, 229); }), Reader<CRANetSettings>()},
        {"variable input history", Written([&](ArchiveWriter& w) { mxgen::WriteVarInputHistory(w, history); }),
         Reader<CVarInputHistory>()},
        {"analog configuration", Written([](ArchiveWriter& w) { mxgen::WriteAnalogConfig(w, 229); }),
         Reader<CAnalogConfigData>()},
        {"source file settings", Written([](ArchiveWriter& w) { mxgen::WriteSourcefileSettings(w, 229); }),
         Reader<CRASourcefileSettings>()},
        {"write-variable history", Written([&](ArchiveWriter& w) { mxgen::WriteWriteVarHistory(w, writeVars); }),
         Reader<CWriteVarHistory>()},
        {"auto-insert settings", Written([&](ArchiveWriter& w) { mxgen::WriteAutoInsertSettings(w, autoInsert); }),
         Reader<CRAAutoInsertSettings>()},
        {"auto-insert settings 101",
         Written([&](ArchiveWriter& w) { mxgen::WriteAutoInsertSettings(w, olderAutoInsert); }),
         Reader<CRAAutoInsertSettings>()},
        {"auto-insert settings fixture", test::LoadHexFixture("records_auto_insert.hex"),
         Reader<CRAAutoInsertSettings>()},
        {"source analysis database", Written([&](ArchiveWriter& w) { mxgen::WriteSourceAnalysisDb(w, und); }),
         Reader<CUndManager>()},
    };
}

TEST(RecordsTruncation, EveryCutFailsWithAnArchiveError)
{
    for (const RecordCase& c : FilledRecords()) {
        SCOPED_TRACE(c.name);
        {
            ArchiveReader whole(c.bytes, c.name);
            // The whole record must read without an error and end exactly at the last byte.
            EXPECT_NO_THROW(c.read(whole));
            EXPECT_TRUE(whole.AtEnd());
        }
        // Every prefix from zero bytes up to one byte short of the whole record must throw an
        // archive error.
        for (size_t cut = 0; cut < c.bytes.size(); ++cut) {
            ArchiveReader reader(std::vector<uint8_t>(c.bytes.begin(), c.bytes.begin() + cut), c.name);
            EXPECT_THROW(c.read(reader), ArchiveException) << "cut at " << cut;
        }
    }
}

TEST(RecordsTruncation, AnalogMonitorDataSetDropsACutStopCondition)
{
    mxgen::AnalogMonitorOptions o;
    o.values = {1, 2};
    o.channelSteps = {{{0x80000001, 1}}};
    o.stopConditions = {5, 6};
    auto bytes = Written([&](ArchiveWriter& w) { mxgen::WriteAnalogMonitorDataSet(w, o); });
    // The trailing stop condition is 20 bytes: three 4-byte words plus 4 bytes for each of the two
    // conditions.
    const size_t stopConditionSize = 4 + 4 + 2 * 4 + 4;
    const size_t stopConditionStart = bytes.size() - stopConditionSize;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        ArchiveReader reader(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), "record");
        CAnalogMonitorDataSet set;
        // A cut before the stop condition throws; a cut inside it, or right at its start, reads
        // without an error, and the stop condition is marked skipped and left empty.
        if (cut < stopConditionStart) {
            EXPECT_THROW(set.Read(reader, test::kAnyFileVersion), ArchiveException);
        } else {
            EXPECT_NO_THROW(set.Read(reader, test::kAnyFileVersion));
            EXPECT_TRUE(set.stopCondition.Skipped());
            EXPECT_TRUE(set.stopCondition.conditions.empty());
            // The values read before the stop condition survive the cut.
            EXPECT_EQ(set.values.size(), 2u);
        }
    }
}

TEST(RecordsDefaults, DefaultRecordsReadBackAsNewObjects)
{
    // Each writer's default record must read back with the same fields as a newly constructed
    // object.
    auto net = test::ReadWhole<CRANetSettings>(Written([](ArchiveWriter& w) { mxgen::WriteNetSettings(w, 229); }));
    CRANetSettings freshNet;
    EXPECT_EQ(net.words, freshNet.words);
    EXPECT_EQ(net.blockC, freshNet.blockC);
    EXPECT_EQ(net.modelText, "MX70");

    auto source = test::ReadWhole<CRASourcefileSettings>(
        Written([](ArchiveWriter& w) { mxgen::WriteSourcefileSettings(w, 229); }));
    EXPECT_EQ(source.words, CRASourcefileSettings().words);
    // The source file settings default reads back with switchA set.
    EXPECT_TRUE(source.switchA);

    auto config = test::ReadWhole<CAnalogConfigData>(Written([](ArchiveWriter& w) { mxgen::WriteAnalogConfig(w, 229); }));
    EXPECT_EQ(config.words, CAnalogConfigData().words);
    EXPECT_EQ(config.groups, CAnalogConfigData().groups);

    auto autoInsert = test::ReadWhole<CRAAutoInsertSettings>(
        Written([](ArchiveWriter& w) { mxgen::WriteAutoInsertSettings(w, 229); }));
    // The auto-insert default reads back with both switches off.
    EXPECT_FALSE(autoInsert.InactiveCodeSwitch());
    EXPECT_FALSE(autoInsert.UsesOwnInactiveCodeSwitch());
    EXPECT_EQ(autoInsert.PreProcess().words, CRAAnalyzePreProcess().words);
    EXPECT_EQ(autoInsert.PreProcess().predefinedValues, CRAAnalyzePreProcess().predefinedValues);

    auto monitor = test::ReadWhole<CAnalogMonitorDataSet>(
        Written([](ArchiveWriter& w) { mxgen::WriteAnalogMonitorDataSet(w, 229); }));
    EXPECT_EQ(monitor.settings, CAnalogMonitorDataSet().settings);
    EXPECT_EQ(monitor.channels, CAnalogMonitorDataSet().channels);

    // These three records are checked only for reading without leftover bytes.
    test::ReadWhole<CVarInputHistory>(Written([](ArchiveWriter& w) { mxgen::WriteVarInputHistory(w, 229); }));
    test::ReadWhole<CWriteVarHistory>(Written([](ArchiveWriter& w) { mxgen::WriteWriteVarHistory(w, 229); }));
    test::ReadWhole<CUndManager>(Written([](ArchiveWriter& w) { mxgen::WriteSourceAnalysisDb(w, 229); }));
}

}  // namespace
}  // namespace lumo
