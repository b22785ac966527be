// The loader: rows of a filtered report, the loader's own decisions on
// performance, dump and event records, cancel, stop and resume, growing
// reports, the consumers it feeds and its notifications.

#include "ReportDataTestSupport.h"

#include "project/CRAFilterMgr.h"
#include "platform/FileIo.h"
#include "platform/IProgress.h"
#include "project/CRAProfile.h"
#include "project/CRAStepDumpProp.h"
#include "report/CEventReportData.h"
#include "report/CMXReportData.h"
#include "report/CVarReportData.h"
#include "report/ReportFolder.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace lumo {
namespace {

using test::RecordingNotifier;
using test::ScriptedHook;
using test::TempDir;

// Opens the folder into a fresh CMXReportData. The index temp folder is set before the open. A
// failed open only records a test failure: the object is still returned, so later checks report
// their own failures instead of crashing on null.
std::unique_ptr<CMXReportData> OpenData(const std::string& folder, const std::string& temp, CRAProject* project = nullptr,
                                        size_t window = CReportSharedBase::kReportWindow)
{
    auto data = std::make_unique<CMXReportData>();
    // The full-disk test relies on this: the loader's work files land in the folder passed here,
    // so that folder's emptiness can be checked afterwards.
    data->SetIndexTempFolder(temp);
    EXPECT_TRUE(data->OpenFolder(project, folder, false, window, nullptr));
    return data;
}

// The default perFile is 1 << 24 = 16,777,216 records, so every count used in this file fits in
// one data file. For example, Scale(200000, 65536) splits into four files of 65536, 65536, 65536
// and 3392 records.
mxgen::ScaleOptions Scale(uint64_t records, uint64_t perFile = uint64_t(1) << 24)
{
    mxgen::ScaleOptions options;
    options.records = records;
    options.recordsPerFile = perFile;
    return options;
}

TEST(Loader, CancelInTheFirstFileLeavesTheReportUnfilteredWithAllRows)
{
    test::ScaleFixture fixture(Scale(200000, 65536));
    // Switching on a sources filter in the first profile makes the manager open the report
    // filtered and run the hook below.
    fixture.project.FirstProfile()->FilterMgr().Filter(0).SetOn(kFilterSources, true);
    // Cancelling at 5 % of progress falls inside the first of the four files.
    CancelAtProgress progress(5);  // four files: 25 % each
    ReportOpenOptions options;
    options.progress = &progress;
    options.indexTempFolder = fixture.dir.Path();
    // The hook keeps only even record numbers. A finished filtered pass would therefore give
    // 100000 rows, so a count of 200000 proves the filter was dropped after the cancel.
    options.makeFilterHook = [](CRARepViewFilter&, CMXReportDataMgr&) {
        auto hook = std::make_unique<ScriptedHook>();
        hook->keep = [](const FilterRecordContext& c) { return c.number.Value() % 2 == 0; };
        return hook;
    };
    CMXReportDataMgr mgr;
    ASSERT_TRUE(mgr.Open(fixture.Report(), &fixture.project, options));
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(mgr.IsFiltered());
    EXPECT_EQ(mgr.Data().ViewFilter(), nullptr);
    EXPECT_EQ(mgr.Data().RowCount(), 200000u);
    // The loader's position in file 0 is below that file's 65536 records, which shows the cancel
    // came before the first file was done.
    EXPECT_LT(mgr.Data().LoaderPosition(0), 65536u);
    // With no filter, row n is record n; this is checked at the last row.
    EXPECT_EQ(mgr.Data().RowToRecord(RowNumber(199999)), RecordNumber(199999));
}

TEST(Loader, CancelTellsTheMainWindowAndAnswersZero)
{
    TempDir dir;
    test::WriteCountedReport(dir.File("R"), {100000});
    auto data = OpenData(dir.File("R"), dir.Path());
    int cancelled = 0;
    ReportDataNotifications notify;
    notify.cancelled = [&] { ++cancelled; };
    data->SetNotifications(notify);
    data->SetViewFilter(std::make_unique<KeepEveryRecordHook>(false));
    // With one file of 100000 records, cancelling at 50 % leaves about half the rows. The lower
    // bound of 49000 gives some slack on where the cancel lands.
    CancelAtProgress progress(50);
    // A cancelled load returns 0 and fires the cancelled notification exactly once. The rows
    // already loaded stay in the index.
    EXPECT_EQ(data->Load(&progress), 0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_GE(data->RowCount(), 49000u);
    EXPECT_LT(data->RowCount(), 100000u);
}

// A loader stopped between batches and run again gives exactly the rows and
// sequence of one uninterrupted pass.
TEST(Loader, StopAndResumeGiveTheRowsOfOnePass)
{
    // 150000 records at 40000 per file gives four files of 40000, 40000, 40000 and 30000.
    test::ScaleFixture fixture(Scale(150000, 40000));
    // Keeps records bound to a step whose number modulo 5 is not 1. The same predicate drives both
    // passes, so their rows can be compared.
    auto keep = [](const FilterRecordContext& c) { return c.step != nullptr && c.number.Value() % 5 != 1; };

    auto reference = OpenData(fixture.Report(), fixture.dir.Path(), &fixture.project);
    auto hook = std::make_unique<ScriptedHook>();
    hook->keep = keep;
    reference->SetViewFilter(std::move(hook));
    // A completed load returns 1. This uninterrupted pass is the reference the stopped pass must
    // match.
    ASSERT_EQ(reference->Load(nullptr), 1);
    std::vector<uint64_t> expected = test::RowRecords(*reference);
    ASSERT_GT(expected.size(), 50000u);

    auto data = OpenData(fixture.Report(), fixture.dir.Path(), &fixture.project);
    auto stopping = std::make_unique<ScriptedHook>();
    stopping->keep = keep;
    CMXReportData* raw = data.get();
    ScriptedHook* script = stopping.get();
    // Signals a stop whenever the hook's batch counter is a multiple of three. Each Load therefore
    // ends after a few batches, and the next call must resume where it stopped.
    stopping->beforeBatch = [raw, script] {
        if (script->batches % 3 == 0)
            raw->SignalStop();
    };
    data->SetViewFilter(std::move(stopping));
    int runs = 0;
    // Runs Load again until every record has been sequenced. The cap of 1000 keeps the test finite
    // if a run makes no progress. A stopped run still returns 1.
    while (data->SequenceCounter() < data->TotalRecords() && runs < 1000) {
        ASSERT_EQ(data->Load(nullptr), 1);
        ++runs;
    }
    // More than five runs shows the stops really split the pass.
    EXPECT_GT(runs, 5);
    EXPECT_EQ(data->SequenceCounter(), 150000u);
    EXPECT_EQ(test::RowRecords(*data), expected);
    // The last file holds 150000 − 3 × 40000 = 30000 records, so position 30000 means it was read
    // to its end.
    EXPECT_EQ(data->LoaderPosition(3), 30000u);
}

// A report still being recorded: a file added later (or a file that grew) is
// loaded from where the loader left off.
TEST(Loader, AddedFilesAreLoadedFromWhereTheLoaderStopped)
{
    TempDir dir;
    test::WriteCountedReport(dir.File("R"), {1000, 500});
    std::vector<std::string> files = ListDataFiles(dir.File("R"));
    ASSERT_EQ(files.size(), 2u);
    CMXReportData data;
    data.SetIndexTempFolder(dir.Path());
    // Opens with only the first of the two data files, a 1000-record file, and a window of 64.
    ASSERT_TRUE(data.OpenFiles(nullptr, dir.File("R"), {files[0]}, false, 64, nullptr));
    auto hook = std::make_unique<ScriptedHook>();
    hook->keep = [](const FilterRecordContext& c) { return c.number.Value() % 2 == 1; };
    // No project is given to the open, and the hook is set not to need binding. Records therefore
    // reach the test without step data.
    hook->needsBinding = false;
    data.SetViewFilter(std::move(hook));
    // The hook keeps odd record numbers, so the 1000 records of the first file give 500 rows.
    ASSERT_EQ(data.Load(nullptr), 1);
    EXPECT_EQ(data.RowCount(), 500u);
    data.AddFile(files[1], 200);  // only part of it recorded yet
    // Adding 200 records (1000 to 1199) adds the 100 odd ones: 500 + 100 = 600.
    EXPECT_EQ(data.RowCount(), 600u);
    data.AddFile(files[1], 500);
    // Growing the file to 500 loads only records 1200 to 1499, whose 150 odd records give 750.
    // Records 1000 to 1199 are not counted twice, which the sequence counter of 1500 confirms.
    EXPECT_EQ(data.RowCount(), 750u);
    EXPECT_EQ(data.SequenceCounter(), 1500u);
    // The last row, 749, is the last odd record, 1499. The read below checks that its bytes come
    // from the added file.
    EXPECT_EQ(data.RowToRecord(RowNumber(749)), RecordNumber(1499));
    MXRecord record;
    ASSERT_TRUE(data.ReadRow(RowNumber(749), record));
    EXPECT_EQ(record.TimeStamp(), test::CountedTime(1499));
}

TEST(Loader, RowsReadWhileTheLoaderThreadFillsTheIndex)
{
    TempDir dir;
    test::WriteCountedReport(dir.File("R"), {300000, 100000});
    auto data = OpenData(dir.File("R"), dir.Path());
    data->SetViewFilter(std::make_unique<KeepEveryRecordHook>(false));
    // The loader runs on its own thread while this thread reads rows from the index it is filling.
    data->StartLoader(nullptr);
    MXRecord record;
    uint64_t checked = 0;
    // RowCount is read again after IsLoading turns false, so rows from the final batch are still
    // checked before the loop ends.
    while (data->IsLoading() || checked < data->RowCount()) {
        uint64_t rows = data->RowCount();
        // Samples every 997th row up to the count seen this round. checked carries over, so the
        // next round continues past the last sampled row.
        for (; checked < rows; checked += 997) {
            ASSERT_EQ(data->RowToRecord(RowNumber(checked)), RecordNumber(checked));
            ASSERT_TRUE(data->ReadRow(RowNumber(checked), record));
            ASSERT_EQ(record.TimeStamp(), test::CountedTime(checked));
        }
    }
    // WaitLoader returns the same result as a completed Load, 1.
    EXPECT_EQ(data->WaitLoader(), 1);
    EXPECT_EQ(data->RowCount(), 400000u);
}

// The loader's own decisions on performance, dump and event records.
struct SpecialCase {
    const char* name;
    // The record format, 4 or 1. It selects the layouts described above the test.
    int format;
    // Applied to the hook's FilterSwitches before loading.
    std::function<void(FilterSwitches&)> switches;
    // Passed to SetExcludeDump. This is separate from the filter's own excludeDump switch.
    bool excludeDump;
    // Passed to SetProjectAnalysed. The two format-1 context cases differ only in this value.
    bool analysed;
    // The record numbers expected as rows, in row order.
    std::vector<uint64_t> rows;
};

// Lets googletest print a case by its name instead of its raw bytes.
void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }

class LoaderSpecialRecords : public ::testing::TestWithParam<SpecialCase> {};

// Format 4: 0 event 2, 1 test point, 2 dump, 3 performance at load 100,
// 4 performance at load 0, 5 event 3, 6 dump, 7 test point.
// Format 1: 0 event 2, 1 test point, 2 event 5.
TEST_P(LoaderSpecialRecords, DecideTheRows)
{
    const SpecialCase& c = GetParam();
    TempDir dir;
    // Format 1 writes 3 records and format 4 writes 8, each built by the lambda from its record
    // number n.
    test::WriteCountedReport(dir.File("R"), {c.format == 1 ? 3u : 8u}, c.format,
                             [&](const mxgen::RecordEncoder& e, uint64_t n) -> mxgen::Record {
                                 if (c.format == 1)
                                     return n == 1 ? e.TestPoint(1, 1, 20) : e.Event(n == 0 ? 2 : 5, 10 * n);
                                 switch (n) {
                                 case 0: return e.Event(2, 10);
                                 case 1: return e.TestPoint(1, 1, 20);
                                 case 2: case 6: return e.DumpChunk({1, 2, 3})[0];
                                 case 3: return e.Performance(1000, 0);
                                 case 4: return e.Performance(1000, 9995);
                                 case 5: return e.Event(3, 60);
                                 default: return e.TestPoint(1, 1, 80);
                                 }
                             });
    auto data = OpenData(dir.File("R"), dir.Path());
    auto hook = std::make_unique<ScriptedHook>();
    // Only the switches a case sets are changed; everything else stays at the hook's defaults.
    c.switches(hook->switches);
    // Context 2 passes and every other context number fails. In format 1, event 5 (record 2) drops
    // only when the project is marked analysed.
    hook->contextNumberPasses = [](int64_t n) { return n == 2; };
    data->SetExcludeDump(c.excludeDump);
    data->SetProjectAnalysed(c.analysed);
    data->SetViewFilter(std::move(hook));
    ASSERT_EQ(data->Load(nullptr), 1);
    EXPECT_EQ(test::RowRecords(*data), c.rows);
}

// Each case is checked against the layouts above. For example, excluding dumps by either route
// removes records 2 and 6, and hiding special records in format 1 leaves only the test point,
// record 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderSpecialRecords,
    ::testing::Values(
        SpecialCase{"NothingSwitchedOn", 4, [](FilterSwitches&) {}, false, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        SpecialCase{"ExcludeDump", 4, [](FilterSwitches&) {}, true, false, {0, 1, 3, 4, 5, 7}},
        SpecialCase{"ExcludeDumpFromTheFilter", 4, [](FilterSwitches& s) { s.excludeDump = true; }, false, false,
                    {0, 1, 3, 4, 5, 7}},
        SpecialCase{"LoadInsideRange", 4,
                    [](FilterSwitches& s) {
                        // With the range switched on and a low bound of 50, record 4 (load 0)
                        // drops and record 3 (load 100) stays.
                        s.performanceOn = true;
                        s.performanceLow = 50;
                    },
                    false, false, {0, 1, 2, 3, 5, 6, 7}},
        SpecialCase{"LoadOutsideRange", 4,
                    [](FilterSwitches& s) {
                        s.performanceOn = true;
                        // With mode 0 the expected rows drop record 3 and keep record 4, the
                        // reverse of the case above.
                        s.performanceMode = 0;
                        s.performanceLow = 50;
                    },
                    false, false, {0, 1, 2, 4, 5, 6, 7}},
        // Context 2 passes, 3 does not: the dump after event 3 goes, the
        // event records themselves take the record test.
        SpecialCase{"ContextNumbers", 4, [](FilterSwitches& s) { s.contextNumbersOn = true; }, false, false,
                    {0, 1, 2, 3, 4, 5, 7}},
        SpecialCase{"ContextNamesWithoutTimelineInShowOnlyMode", 4,
                    [](FilterSwitches& s) { s.contextNamesOn = true; }, false, false, {0, 1, 3, 4, 5, 7}},
        SpecialCase{"Format1HideSpecial", 1, [](FilterSwitches& s) { s.hideSpecialOn = true; }, false, true, {1}},
        SpecialCase{"Format1ContextNumbersAnalysed", 1, [](FilterSwitches&) {}, false, true, {0, 1}},
        SpecialCase{"Format1ContextNumbersBeforeAnalysis", 1, [](FilterSwitches&) {}, false, false, {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The record test sees ordinary records only, bound to their steps, with
// the context numbers while condition 23 is on.
TEST(Loader, RecordTestSeesBoundRecordsAndTheirContexts)
{
    // A single file of 30000 generated records, bound through the fixture's project.
    test::ScaleFixture fixture(Scale(30000));
    auto data = OpenData(fixture.Report(), fixture.dir.Path(), &fixture.project);
    auto hook = std::make_unique<ScriptedHook>();
    hook->switches.contextNumbersOn = true;
    uint64_t tested = 0;
    CMXReportData* raw = data.get();
    // Every record that reaches the test is decoded again and compared field by field with the
    // context the loader built for it.
    hook->keep = [&](const FilterRecordContext& c) {
        ++tested;
        DecodedRecord record;
        EXPECT_TRUE(raw->DecodeRecord(c.number, record));
        EXPECT_EQ(record.raw.bytes, c.record->bytes);
        EXPECT_NE(record.kind, RecordKind::Performance);
        EXPECT_NE(record.kind, RecordKind::Dump);
        EXPECT_EQ(c.step, record.binding.step) << c.number.Value();
        EXPECT_EQ(c.function, record.binding.function);
        EXPECT_EQ(c.source, record.binding.source);
        // An event's context is its number; a bound record's its data word.
        if (record.kind == RecordKind::Event) {
            EXPECT_EQ(c.contextNumber, record.eventNumber);
        } else if (c.function != nullptr) {
            // Only records with a bound function are checked, because unbound ones carry no data
            // word for the test to compare.
            EXPECT_EQ(c.contextNumber, int64_t(record.dataWord));
        }
        return true;
    };
    data->SetViewFilter(std::move(hook));
    ASSERT_EQ(data->Load(nullptr), 1);
    // Fewer records may reach the test than exist, yet all 30000 become rows. Records the loader
    // handles itself, such as performance and dump records, are kept without the test.
    EXPECT_GT(tested, 25000u);
    EXPECT_EQ(data->RowCount(), 30000u);
}

TEST(Loader, FeedsTheVariableBindersAndTheEventReport)
{
    test::ScaleFixture fixture(Scale(60000));
    // Taken from a one-record scale; only the first function's source number and variable step are
    // used.
    std::vector<mxgen::ScaleFunction> functions = mxgen::ScaleFunctions(Scale(1));
    auto data = OpenData(fixture.Report(), fixture.dir.Path(), &fixture.project);

    // The variable step of the first task's main loop.
    const mxgen::ScaleFunction& main = functions[0];
    // The key sets the top bit and places the source number four bits up; source 3, for example,
    // gives 0x80000030.
    SourceKey key(0x80000000u | (main.sourceNumber << 4));
    auto* step = dynamic_cast<CRAStepVarProp*>(fixture.project.FirstProfile()->FindStep(key, StepNumber(main.variableStep)));
    ASSERT_NE(step, nullptr);
    CVarReportData values(step, data->Field());
    int told = 0;
    // told counts value notifications for this step only, and must end equal to the number of
    // values stored.
    ASSERT_TRUE(values.Open(0, [&](CRAStepVarProp* s) { told += s == step; }, 256, fixture.dir.Path()));
    CVarMonitDataBinder binder;
    binder.Add(&values);
    // The first binder for the step's key is accepted.
    ASSERT_TRUE(data->RegisterBinder(&binder));
    CVarReportData again(step, data->Field());
    CVarMonitDataBinder second;
    second.Add(&again);
    EXPECT_FALSE(data->RegisterBinder(&second));  // the key is bound already
    CEventReportData events(data->Field());
    ASSERT_TRUE(events.Open(256, fixture.dir.Path()));
    // Event records go to this report as the loader passes them.
    data->SetEventReport(&events);
    ASSERT_EQ(data->Load(nullptr), 1);

    // What the records say: each variable record of the step and the value in its chunk.
    uint64_t expectedValues = 0, expectedEvents = 0;
    // Walks every record to rebuild what the consumers should have received, in sequence order.
    for (uint64_t n = 0; n < data->TotalRecords(); ++n) {
        DecodedRecord record;
        ASSERT_TRUE(data->DecodeRecord(RecordNumber(n), record));
        if (record.kind == RecordKind::Event) {
            stEventTestReport event;
            ASSERT_TRUE(events.Get(expectedEvents++, event));
            EXPECT_EQ(event.sequence, n);
            EXPECT_EQ(event.eventNumber, record.eventNumber);
            EXPECT_EQ(event.time, record.timeStamp);
        }
        if (record.kind != RecordKind::Variable || record.binding.step != step)
            continue;
        DecodedRecord dump;
        // The value of a variable record sits in the dump record that follows it.
        ASSERT_TRUE(data->DecodeRecord(RecordNumber(n + 1), dump));
        std::optional<stVarTestReport> value = values.ValueAt(expectedValues++);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->sequence, n);
        EXPECT_EQ(value->time, record.timeStamp);
        // The first four dump bytes are read as a little-endian word; bytes 01 02 03 04, for
        // example, give 0x04030201.
        uint32_t bytes = uint32_t(dump.dump.data[0]) | uint32_t(dump.dump.data[1]) << 8 |
                         uint32_t(dump.dump.data[2]) << 16 | uint32_t(dump.dump.data[3]) << 24;
        EXPECT_EQ(value->value, int64_t(bytes));
    }
    EXPECT_GT(expectedValues, 5u);
    EXPECT_EQ(values.Count(), expectedValues);
    EXPECT_EQ(told, static_cast<int>(expectedValues));
    EXPECT_EQ(events.Count(), expectedEvents);
    EXPECT_TRUE(events.Seen());
    // The generated report's events run from 1 to 4.
    EXPECT_EQ(events.SmallestEvent(), 1);
    EXPECT_EQ(events.LargestEvent(), 4);
    data->UnregisterBinder(&binder);
    // After the first binder is removed, its key is free, so the binder refused earlier is now
    // accepted.
    EXPECT_TRUE(data->RegisterBinder(&second));
}

TEST(Loader, NotificationsOfAPass)
{
    // 100000 records at 30000 per file gives files of 30000, 30000, 30000 and 10000, matching
    // expectedFiles.
    test::ScaleFixture fixture(Scale(100000, 30000));
    auto data = OpenData(fixture.Report(), fixture.dir.Path(), &fixture.project);
    std::vector<std::pair<size_t, uint64_t>> filesLoaded;
    std::vector<uint64_t> performanceSequences;
    int performance = 0, rowsTold = 0;
    ReportDataNotifications notify;
    // The parameter is handed back to rowsAvailable, and only calls that carry 42 are counted.
    notify.dataWindowParameter = 42;
    notify.rowsAvailable = [&](int64_t parameter) { rowsTold += parameter == 42; };
    notify.fileLoaded = [&](size_t file, uint64_t records) { filesLoaded.emplace_back(file, records); };
    // Counts performance notifications with a period of 100000. This must equal the number of
    // performance records reported below.
    notify.performance = [&](uint32_t, uint32_t period) { performance += period == 100000; };
    notify.performanceRecord = [&](uint64_t sequence, int core) {
        EXPECT_LE(core, 1);
        performanceSequences.push_back(sequence);
    };
    data->SetNotifications(notify);
    ASSERT_EQ(data->Load(nullptr), 1);
    std::vector<std::pair<size_t, uint64_t>> expectedFiles{{0, 30000}, {1, 30000}, {2, 30000}, {3, 10000}};
    EXPECT_EQ(filesLoaded, expectedFiles);
    EXPECT_GE(rowsTold, 1);
    ASSERT_FALSE(performanceSequences.empty());
    EXPECT_EQ(performance, static_cast<int>(performanceSequences.size()));
    for (uint64_t sequence : performanceSequences) {
        DecodedRecord record;
        // Each reported sequence is one past its performance record, so the record at sequence − 1
        // must be a performance record.
        ASSERT_TRUE(data->DecodeRecord(RecordNumber(sequence - 1), record));
        EXPECT_EQ(record.kind, RecordKind::Performance);
    }
    // Nothing new: a second run passes no file again.
    filesLoaded.clear();
    // A second load with no new data reports no file.
    ASSERT_EQ(data->Load(nullptr), 1);
    EXPECT_TRUE(filesLoaded.empty());
}

TEST(Loader, DataFileGoneEndsTheLoaderWithOneMessage)
{
    TempDir dir;
    test::WriteCountedReport(dir.File("R"), {100, 100});
    RecordingNotifier notifier;
    auto data = OpenData(dir.File("R"), dir.Path());
    data->SetNotifier(&notifier);
    data->SetViewFilter(std::make_unique<KeepEveryRecordHook>());
    // Removing the second data file after the open makes the loader fail when it reaches it.
    ASSERT_EQ(::unlink(mxgen::DataFilePath(dir.File("R"), 1).c_str()), 0);
    // The load returns 0 with a single message naming the missing file. The 100 rows of the first
    // file stay.
    EXPECT_EQ(data->Load(nullptr), 0);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("AS00000001.DAT"), std::string::npos);
    EXPECT_EQ(data->RowCount(), 100u);
}

// A data file cut short after the report was opened, in the middle of a
// record: the loader takes the whole records it can read and goes on with
// the next file at that file's own numbers.
TEST(Loader, AFileShorterThanItsRecordCountEndsWhereItCanBeRead)
{
    TempDir dir;
    test::WriteCountedReport(dir.File("R"), {100, 100});
    auto data = OpenData(dir.File("R"), dir.Path());
    data->SetViewFilter(std::make_unique<KeepEveryRecordHook>());
    // Cuts the file to 512 bytes plus sixty 16-byte units plus 8 more. The expected rows are
    // records 0 to 59, then 100 to 199 from the second file, which keeps its own numbers.
    ASSERT_EQ(::truncate(mxgen::DataFilePath(dir.File("R"), 0).c_str(), 512 + 60 * 16 + 8), 0);
    // The early end counts as a completed load and returns 1.
    EXPECT_EQ(data->Load(nullptr), 1);
    std::vector<uint64_t> expected;
    for (uint64_t n = 0; n < 200; ++n)
        if (n < 60 || n >= 100)
            expected.push_back(n);
    EXPECT_EQ(test::RowRecords(*data), expected);
}

// A read error in the middle of a data file (an I/O error) is no early
// end: the loader stops with one message naming the file and the reason,
// and the rows after the error are not counted as if the file ended there.
TEST(Loader, AReadErrorEndsTheLoaderWithOneMessage)
{
    TempDir dir;
    test::WriteCountedReport(dir.File("R"), {200000, 100});
    RecordingNotifier notifier;
    auto data = OpenData(dir.File("R"), dir.Path());
    data->SetNotifier(&notifier);
    data->SetViewFilter(std::make_unique<KeepEveryRecordHook>());
    const std::string failing = mxgen::DataFilePath(dir.File("R"), 0);
    // The first read of the first data file succeeds and every later read of it fails with EIO.
    // The counter is atomic because the callback is shared state.
    std::atomic<int> reads{0};
    {
        // The error injection lasts only for this block, so the checks below run without it.
        ScopedFileFault fault([&](FileOperation operation, const std::string& path) {
            return operation == FileOperation::Read && path == failing && ++reads > 1 ? EIO : 0;
        });
        EXPECT_EQ(data->Load(nullptr), 0);
    }
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("AS00000000.DAT"), std::string::npos) << notifier.messages[0];
    EXPECT_NE(notifier.messages[0].find(std::strerror(EIO)), std::string::npos) << notifier.messages[0];
    // Rows after the error are missing, so the count stays below the first file's 200000 records.
    EXPECT_LT(data->RowCount(), 200000u);
}

// The row index cannot be written (a full disk): the loader stops with the
// index file's message, and no work file is left in the temporary folder.
TEST(Loader, AFullDiskForTheRowIndexEndsTheLoaderAndLeavesNoFile)
{
    TempDir dir;
    test::WriteCountedReport(dir.File("R"), {300000});
    // A separate temp folder holds only the loader's work files, so an empty folder means none
    // were left behind.
    const std::string temp = dir.File("temp");
    std::filesystem::create_directories(temp);
    RecordingNotifier notifier;
    auto data = OpenData(dir.File("R"), temp);
    data->SetNotifier(&notifier);
    data->SetViewFilter(std::make_unique<KeepEveryRecordHook>());
    {
        // Only writes to the loader's work files fail, with ENOSPC. Reading the report still
        // succeeds.
        ScopedFileFault full([](FileOperation operation, const std::string& path) {
            return operation == FileOperation::Write && path.find("_MX70_WORK_") != std::string::npos ? ENOSPC : 0;
        });
        EXPECT_EQ(data->Load(nullptr), 0);
    }
    ASSERT_FALSE(notifier.messages.empty());
    EXPECT_NE(notifier.messages[0].find(std::strerror(ENOSPC)), std::string::npos) << notifier.messages[0];
    // The work file is removed even though the load failed.
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}

}  // namespace
}  // namespace lumo
