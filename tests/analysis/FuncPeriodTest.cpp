// Function-data tables: the record layout, finds by step key, enumeration of
// selected keys, and the per-function index with its sort.

#include "analysis/CFuncPeriodData.h"
#include "analysis/CFuncPeriodIdx.h"
#include "analysis/FuncTableNames.h"
#include "analysis/PeriodSummary.h"
#include "platform/IProgress.h"

#include "support/HexFixture.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace lumo {
namespace {

using test::TempDir;

// The source key that every record in these tests carries.
constexpr uint32_t kSource = 0x80000123;

// A report field with only its format type set, given to a table as its descriptor.
CMXReportField Format(int formatType)
{
    CMXReportField field;
    field.SetFormatType(formatType);
    return field;
}

// Counts the progress calls and cancels from a given call on.
class CountingProgress : public NullProgress {
public:
    // A negative cancelAtCall never cancels.
    explicit CountingProgress(int cancelAtCall = -1) : m_cancelAt(cancelAtCall) {}
    // Counts the call first, then refuses on the cancel call and on every call after it. With
    // cancelAt 2: call 1 goes on, calls 2 and 3 cancel. With cancelAt -1 every call goes on.
    bool Report(int) override { return ++calls != m_cancelAt && (m_cancelAt < 0 || calls < m_cancelAt); }
    int calls = 0;

private:
    int m_cancelAt;
};

class FuncPeriodTest : public ::testing::Test {
protected:
    void SetUp() override { Open(m_table); }
    void Open(CFuncPeriodData& table)
    {
        // The temp folder is set before Open, so the table's file lands in the test folder.
        table.SetTempFolder(m_dir.Path());
        ASSERT_TRUE(table.Open("$$_MX_FUNC_$$.idx"));
        table.SetDescriptor(Format(4));
    }
    // Adds one record per step number, the record number being its position.
    void AddSteps(const std::vector<uint16_t>& numbers)
    {
        for (uint16_t number : numbers) {
            // Each record's record number, start record and value (ten times the position) come
            // from its position. WalkKey uses this to check that a found record is the one at the
            // returned position.
            uint32_t position = static_cast<uint32_t>(m_table.Count());
            ASSERT_TRUE(m_table.AddRecord(position, 10 * position, kSource, number, position, false));
        }
    }
    std::vector<int64_t> WalkKey(uint16_t number, int64_t offset = 0, int64_t advance = 1)
    {
        std::vector<int64_t> found;
        stFuncPeriod record;
        // FindFirst starts the walk for one key, and FindNext continues it until it returns -1.
        for (int64_t p = m_table.FindFirst(kSource, number, record, offset, advance); p >= 0;
             p = m_table.FindNext(kSource, number, record, offset, advance)) {
            EXPECT_EQ(record.recordNumber, uint32_t(p));
            found.push_back(p);
        }
        return found;
    }

    TempDir m_dir;
    CFuncPeriodData m_table;
};

TEST_F(FuncPeriodTest, RecordBytesMatchTheHandBuiltFixture)
{
    // The fixture holds two raw stFuncPeriod records: a format 4 record with a negative value, and
    // a format 1 record whose value 10000000000 does not fit in 32 bits. The two are compared byte
    // for byte with what the tables read back.
    const std::vector<uint8_t> expected = test::LoadHexFixture("func_period_record.hex");
    ASSERT_EQ(expected.size(), 2 * sizeof(stFuncPeriod));
    CFuncPeriodData format1;
    Open(format1);
    format1.SetDescriptor(Format(1));
    ASSERT_TRUE(m_table.AddRecord(0x11223344, -2, 0x80000123, 0x0105, 7, true));
    ASSERT_TRUE(format1.AddRecord(0xFFFFFFFF, 10000000000, 0x80000123, 0x0105, 0xFFFFFFFE, false));
    stFuncPeriod records[2];
    ASSERT_TRUE(m_table.ReadRecord(0, records[0]));
    ASSERT_TRUE(format1.ReadRecord(0, records[1]));
    std::vector<uint8_t> bytes(sizeof records);
    std::memcpy(bytes.data(), records, sizeof records);
    EXPECT_EQ(bytes, expected);
}

TEST_F(FuncPeriodTest, FindWalksOneKeyInTableOrderAndForgetsItAtTheEnd)
{
    // Key 1 sits at positions 0, 2 and 4, key 2 at 1 and 5, and key 3 at 3.
    AddSteps({1, 2, 1, 3, 1, 2});
    EXPECT_EQ(WalkKey(1), (std::vector<int64_t>{0, 2, 4}));
    EXPECT_EQ(WalkKey(2), (std::vector<int64_t>{1, 5}));
    EXPECT_EQ(WalkKey(9), std::vector<int64_t>{});
    stFuncPeriod record;
    EXPECT_EQ(m_table.FindNext(kSource, 1, record), -1) << "the walk's end forgot the key";
    EXPECT_EQ(m_table.FindNext(kSource, 3, record), -1) << "never looked up with Find first";
    // FindFirst refuses an offset that is not below the advance.
    EXPECT_EQ(m_table.FindFirst(kSource, 1, record, 1, 1), -1) << "offset not below advance";
    EXPECT_EQ(m_table.FindFirst(kSource, 1, record, 0, 0), -1) << "an advance of 0 never moves on";
}

TEST_F(FuncPeriodTest, FindWithOffsetTakesTheRecordAfterAMatchOfTheSameKey)
{
    // Pairs of key 1 at 0-1 and 3-4; key 2 between them.
    AddSteps({1, 1, 2, 1, 1, 2, 1});
    // Key 1 sits at 0, 1, 3, 4 and 6. The match at 0 gives record 1 and the match at 3 gives
    // record 4. The match at 6 would give record 7, which does not exist, so the walk ends.
    EXPECT_EQ(WalkKey(1, 1, 2), (std::vector<int64_t>{1, 4}));
    // Offset 1 from position 6 would read 7, which does not exist.
    stFuncPeriod record;
    // Key 2 at positions 2 and 5 is followed by key 1 at 3 and 6, so no record qualifies.
    EXPECT_EQ(m_table.FindFirst(kSource, 2, record, 1, 2), -1) << "the record after 2 has another key";
}

TEST_F(FuncPeriodTest, EnumerationMergesSelectedKeysAndForgetsTheSelectionAtTheEnd)
{
    AddSteps({1, 2, 3, 2, 1, 3});
    // SelectKey returns how many keys are selected. Selecting key 3 a second time leaves the count
    // at 2, so a duplicate is not added.
    EXPECT_EQ(m_table.SelectKey(kSource, 1), 1u);
    EXPECT_EQ(m_table.SelectKey(kSource, 3), 2u);
    EXPECT_EQ(m_table.SelectKey(kSource, 3), 2u);
    std::vector<int64_t> found;
    stFuncPeriod record;
    for (int64_t p = m_table.EnumerateFirst(record); p >= 0; p = m_table.EnumerateNext(record))
        found.push_back(p);
    // Keys 1 and 3 merged in table order: positions 0 and 4 for key 1, positions 2 and 5 for key
    // 3.
    EXPECT_EQ(found, (std::vector<int64_t>{0, 2, 4, 5}));
    EXPECT_EQ(m_table.SelectKey(kSource, 2), 1u) << "the end of the table cleared the selection";
}

TEST_F(FuncPeriodTest, AddingFailsOnAClosedTableAndWhenTheFileCannotBeCreated)
{
    CFuncPeriodData closed;
    EXPECT_FALSE(closed.AddRecord(1, 1, kSource, 1, 0, false));
    stFuncPeriod record;
    // m_table holds no records yet, so position 0 lies past its end.
    EXPECT_FALSE(m_table.ReadRecord(0, record)) << "beyond the records";

    test::RecordingNotifier notifier;
    CFuncPeriodData table;
    // The folder does not exist. Open still succeeds, because the file is made only when the first
    // full block is written.
    table.SetTempFolder(m_dir.File("missing/folder"));
    table.SetNotifier(&notifier);
    ASSERT_TRUE(table.Open("$$_MX_FUNC_TIME_$$.idx")) << "the file is made with the first full block";
    // A whole block fits in memory. The next record needs the file, that fails, and the notifier
    // gets exactly one message.
    for (uint32_t n = 0; n < CFuncPeriodData::kBlockSize; ++n)
        ASSERT_TRUE(table.AddRecord(n, n, kSource, 1, 0, false));
    EXPECT_FALSE(table.AddRecord(0, 0, kSource, 1, 0, false));
    EXPECT_EQ(notifier.messages.size(), 1u);
}

TEST_F(FuncPeriodTest, AWalkSpansBlocksOnDisk)
{
    // Key 1 every 1000 records, over three blocks.
    for (uint32_t n = 0; n < 3 * CFuncPeriodData::kBlockSize; ++n)
        ASSERT_TRUE(m_table.AddRecord(n, n, kSource, n % 1000 == 0 ? 1 : 2, n, false));
    // Key 1 sits at every position that is a multiple of 1000, so matches fall in all three
    // blocks.
    std::vector<int64_t> expected;
    for (int64_t n = 0; n < int64_t(3 * CFuncPeriodData::kBlockSize); n += 1000)
        expected.push_back(n);
    EXPECT_EQ(WalkKey(1), expected);
}

class FuncPeriodIdxTest : public FuncPeriodTest {
protected:
    // Measurements of step 1 with these (value, start record) pairs, with
    // measurements of step 2 between them.
    void AddMeasurements(const std::vector<std::pair<int64_t, uint32_t>>& values)
    {
        // Step 1 measurements take the even positions. Step 2 records with the negated value take
        // the odd positions, and the index of step 1 must pass over them.
        for (auto [value, start] : values) {
            uint32_t n = static_cast<uint32_t>(m_table.Count());
            ASSERT_TRUE(m_table.AddRecord(n, value, kSource, 1, start, false));
            ASSERT_TRUE(m_table.AddRecord(n + 1, -value, kSource, 2, start, false));
        }
    }
    void Build()
    {
        m_index.SetTempFolder(m_dir.Path());
        ASSERT_TRUE(m_index.Build(m_table, "$$_MX_FUNC_IDX_$$.idx", kSource, 1));
    }
    std::vector<int64_t> Rows()
    {
        // Table positions of the index rows, in the order the index shows them.
        std::vector<int64_t> rows;
        for (uint64_t p = 0; p < m_index.Count(); ++p)
            rows.push_back(m_index.RecordPositionOfItem(p));
        return rows;
    }

    CFuncPeriodIdx m_index;
};

TEST_F(FuncPeriodIdxTest, SortsByValueKeepingRecordOrderForTiesAndReverses)
{
    // Positions 0, 2, 4, 6, 8 with values 30, 10, 20, 10, 5.
    AddMeasurements({{30, 9}, {10, 8}, {20, 7}, {10, 6}, {5, 5}});
    Build();
    EXPECT_EQ(Rows(), (std::vector<int64_t>{0, 2, 4, 6, 8}));
    ASSERT_TRUE(m_index.SetSortMode(CFuncPeriodIdx::kSortByValue));
    // Ascending by value: 5 (8), 10 (2), 10 (6), 20 (4), 30 (0). The two tens keep table order.
    EXPECT_EQ(Rows(), (std::vector<int64_t>{8, 2, 6, 4, 0}));
    m_index.SetReverse(true);
    // Reverse turns the whole list around, so the tied tens also swap, with 6 now before 2.
    EXPECT_EQ(Rows(), (std::vector<int64_t>{0, 4, 6, 2, 8}));
    stFuncPeriod record;
    // ReadItem returns the table position of the row, here position 0, which holds the value 30.
    // Row 5 lies past the five rows and gives -1.
    EXPECT_EQ(m_index.ReadItem(0, record), 0);
    EXPECT_EQ(record.value, 30);
    EXPECT_EQ(m_index.ReadItem(5, record), -1);
}

TEST_F(FuncPeriodIdxTest, SortsByStartRecordUnsigned)
{
    AddMeasurements({{1, 0xFFFFFFF0}, {2, 7}, {3, 7}, {4, 0}});
    Build();
    ASSERT_TRUE(m_index.SetSortMode(CFuncPeriodIdx::kSortByStartRecord));
    // Start records are compared unsigned, so 0xFFFFFFF0 sorts last. The two sevens keep table
    // order: 0 (6), 7 (2), 7 (4), then 0xFFFFFFF0 (0).
    EXPECT_EQ(Rows(), (std::vector<int64_t>{6, 2, 4, 0}));
}

TEST_F(FuncPeriodIdxTest, ChronologicalPositionFindsTheRowInTableOrder)
{
    AddMeasurements({{30, 0}, {10, 0}, {20, 0}});
    Build();
    m_index.SetReverse(true);
    EXPECT_EQ(m_index.ChronologicalPosition(0), 2) << "reversed, row 0 shows the last measurement";
    m_index.SetReverse(false);
    ASSERT_TRUE(m_index.SetSortMode(CFuncPeriodIdx::kSortByValue));
    // Rows by value: 10 (chronological 1), 20 (2), 30 (0).
    EXPECT_EQ(m_index.ChronologicalPosition(0), 1);
    EXPECT_EQ(m_index.ChronologicalPosition(1), 2);
    EXPECT_EQ(m_index.ChronologicalPosition(2), 0);
    m_index.SetReverse(true);
    // Reversed by value, row 0 shows 30, the first measurement.
    EXPECT_EQ(m_index.ChronologicalPosition(0), 0);
    // Row 3 lies past the three rows.
    EXPECT_EQ(m_index.ChronologicalPosition(3), -1);
}

TEST_F(FuncPeriodIdxTest, SettingTheActiveModeDoesNothingAndModeZeroDropsTheSort)
{
    AddMeasurements({{3, 0}, {1, 0}, {2, 0}});
    Build();
    CountingProgress progress;
    ASSERT_TRUE(m_index.SetSortMode(CFuncPeriodIdx::kSortByValue, &progress));
    int calls = progress.calls;
    EXPECT_GT(calls, 0);
    ASSERT_TRUE(m_index.SetSortMode(CFuncPeriodIdx::kSortByValue, &progress));
    // Asking for the mode already active does no sort and makes no progress call.
    EXPECT_EQ(progress.calls, calls) << "no second sort";
    ASSERT_TRUE(m_index.SetSortMode(CFuncPeriodIdx::kSortNone));
    EXPECT_EQ(Rows(), (std::vector<int64_t>{0, 2, 4}));
    // An unknown mode is refused and the mode stays as it was.
    EXPECT_FALSE(m_index.SetSortMode(7));
    EXPECT_EQ(m_index.GetSortMode(), CFuncPeriodIdx::kSortNone);
}

TEST_F(FuncPeriodIdxTest, RebuildingResetsSortAndReverse)
{
    AddMeasurements({{3, 0}, {1, 0}});
    Build();
    ASSERT_TRUE(m_index.SetSortMode(CFuncPeriodIdx::kSortByValue));
    m_index.SetReverse(true);
    // Building again returns the index to no sort and no reverse.
    Build();
    EXPECT_EQ(m_index.GetSortMode(), CFuncPeriodIdx::kSortNone);
    EXPECT_FALSE(m_index.IsReverse());
    EXPECT_EQ(Rows(), (std::vector<int64_t>{0, 2}));
}

TEST_F(FuncPeriodIdxTest, CancellingTheSortFallsBackToTableOrder)
{
    std::vector<std::pair<int64_t, uint32_t>> values;
    for (int n = 0; n < 300; ++n)
        values.push_back({300 - n, 0});
    AddMeasurements(values);
    Build();
    CountingProgress cancelAtSecond(2);  // the build asks every 100 items
    EXPECT_FALSE(m_index.SetSortMode(CFuncPeriodIdx::kSortByValue, &cancelAtSecond));
    EXPECT_EQ(m_index.GetSortMode(), CFuncPeriodIdx::kSortNone);
    // After the cancel the mode is none, and row 0 maps back to position 0 in table order.
    EXPECT_EQ(m_index.RecordPositionOfItem(0), 0);
}

TEST_F(FuncPeriodIdxTest, AFunctionWithoutMeasurementsIsAnEmptyListWithoutSortWork)
{
    AddMeasurements({{1, 0}});
    m_index.SetTempFolder(m_dir.Path());
    // Step 5 has no records, so the index is built with zero rows.
    ASSERT_TRUE(m_index.Build(m_table, "$$_MX_FUNC_IDX_$$.idx", kSource, 5));
    EXPECT_TRUE(m_index.IsBuilt());
    EXPECT_EQ(m_index.Count(), 0u);
    CountingProgress progress;
    EXPECT_TRUE(m_index.SetSortMode(CFuncPeriodIdx::kSortByValue, &progress));
    EXPECT_EQ(progress.calls, 0);
    // A row of an empty index maps to -1.
    EXPECT_EQ(m_index.RecordPositionOfItem(0), -1);
}

TEST_F(FuncPeriodIdxTest, BuildFailsWhenTheIndexCannotBeCreated)
{
    AddMeasurements({{1, 0}});
    // No temp folder was set on this index before this call.
    EXPECT_FALSE(m_index.Build(m_table, "$$_MX_FUNC_IDX_$$.idx", kSource, 1, 0, 1, nullptr, 0, 0));
    EXPECT_FALSE(m_index.IsBuilt());
    EXPECT_EQ(m_index.Count(), 0u);
}

TEST_F(FuncPeriodIdxTest, BuildForKeysMergesTheFunctionsExitsInTableOrder)
{
    AddSteps({1, 4, 2, 4, 3, 2});
    m_index.SetTempFolder(m_dir.Path());
    CountingProgress progress;
    // Both exits of the function are merged in table order: step 4 at 1 and 3, step 2 at 2 and 5.
    ASSERT_TRUE(m_index.BuildForKeys(m_table, "$$_MX_FUNC_TIME_IDX_$$.idx", kSource, {2, 4}, &progress, 4));
    EXPECT_EQ(Rows(), (std::vector<int64_t>{1, 2, 3, 5}));
    // Each of the four records found makes one progress call.
    EXPECT_EQ(progress.calls, 4) << "once per record found";
}

// Large lists sort on the file: small limits make every range above eight
// items partition through three-item blocks; the result must equal an
// in-memory sort, for both orders, with many equal values.
TEST_F(FuncPeriodIdxTest, SortOnTheFileEqualsASortInMemory)
{
    // A fixed seed keeps the data the same on every run. There are 50 values and 40 start records
    // for 2000 items, so ties are many.
    std::mt19937 random(7);
    std::vector<std::pair<int64_t, uint32_t>> values;
    for (int n = 0; n < 2000; ++n)
        values.push_back({int64_t(random() % 50) - 25, uint32_t(random() % 40)});
    AddMeasurements(values);
    Build();
    m_index.SetSortLimits(8, 3);
    for (int mode : {CFuncPeriodIdx::kSortByValue, CFuncPeriodIdx::kSortByStartRecord}) {
        std::vector<int64_t> expected;
        // Measurement i sits at table position 2 * i. A stable sort keeps ties in table order, as
        // the index does.
        for (size_t i = 0; i < values.size(); ++i)
            expected.push_back(int64_t(2 * i));
        std::stable_sort(expected.begin(), expected.end(), [&](int64_t a, int64_t b) {
            auto& va = values[size_t(a / 2)];
            auto& vb = values[size_t(b / 2)];
            return mode == CFuncPeriodIdx::kSortByValue ? va.first < vb.first : va.second < vb.second;
        });
        ASSERT_TRUE(m_index.SetSortMode(mode)) << mode;
        EXPECT_EQ(Rows(), expected) << mode;
        for (uint64_t p = 0; p < m_index.Count(); p += 97)
            EXPECT_EQ(m_index.ChronologicalPosition(p), expected[p] / 2) << p;
    }
    // Cancelled in the middle of the on-file sort (the build of the sort
    // file asks 20 times, once per 100 items).
    ASSERT_TRUE(m_index.SetSortMode(CFuncPeriodIdx::kSortNone));
    CountingProgress cancel(30);
    // Call 30 falls after the 20 build calls, so the cancel comes inside the sort itself.
    EXPECT_FALSE(m_index.SetSortMode(CFuncPeriodIdx::kSortByValue, &cancel));
    EXPECT_EQ(cancel.calls, 30);
    EXPECT_EQ(m_index.GetSortMode(), CFuncPeriodIdx::kSortNone);
    // After the cancel, table order is back: row 1 is position 2.
    EXPECT_EQ(m_index.RecordPositionOfItem(1), 2);
}

// Report #2's table names carry "2" before ".idx"; every table has its own
// name and creation error text.
TEST(FuncPeriodTableNamesTest, SecondReportNamesAndErrorTextsAreDistinct)
{
    std::set<std::string> names, texts;
    for (int t = 0; t < kFuncTableCount; ++t) {
        auto table = static_cast<FuncTable>(t);
        std::string first = FuncTableFileName(table, false);
        std::string second = FuncTableFileName(table, true);
        // A name longer than 4 characters keeps the substr that strips ".idx" from underflowing.
        ASSERT_GT(first.size(), 4u);
        EXPECT_EQ(second, first.substr(0, first.size() - 4) + "2.idx") << first;
        // rfind with position 0 can only match at the start, so this checks the prefix.
        EXPECT_EQ(first.rfind("$$_MX_", 0), 0u) << first;
        names.insert(first);
        names.insert(second);
        texts.insert(FuncTableCreateErrorText(table));
    }
    EXPECT_EQ(names.size(), size_t(2 * kFuncTableCount));
    EXPECT_EQ(texts.size(), size_t(kFuncTableCount));
    EXPECT_EQ(FuncTableFileName(FuncTable::StepExecTime, true), "$$_MX_STEP_TIME_$$2.idx");
}

TEST(FuncPeriodSummaryTest, SummarizesThePeriodsOfAStep)
{
    struct Case {
        PeriodFigures figures;
        int64_t reference;
        PeriodSummary expected;
    };
    // PeriodFigures holds count, sum, minimum and maximum. Average is sum / count, truncated: 300
    // / 3 = 100 and 10 / 3 = 3. Ratio is reference * 100 / average: 150 * 100 / 100 = 150 and 6 *
    // 100 / 3 = 200. A reference of -1 gives no ratio, and an average of 0 gives the zero-average
    // state. A never-measured step's -1 minimum and maximum come out as 0.
    const Case cases[] = {
        {{0, 0, -1, -1}, 150, {0, 0, 0, 0, PeriodSummary::kNoData, 0}},       // never measured
        {{3, 300, 90, 110}, -1, {90, 110, 100, 0, PeriodSummary::kNoData, 3}},  // no reference
        {{3, 300, 90, 110}, 150, {90, 110, 100, 150.0, PeriodSummary::kRatio, 3}},
        {{3, 10, 3, 4}, 6, {3, 4, 3, 200.0, PeriodSummary::kRatio, 3}},        // average truncated
        {{2, 1, 0, 1}, 5, {0, 1, 0, 0, PeriodSummary::kZeroAverage, 2}},
    };
    for (const Case& c : cases) {
        PeriodSummary s = SummarizePeriods(c.figures, c.reference);
        EXPECT_EQ(s.minimum, c.expected.minimum);
        EXPECT_EQ(s.maximum, c.expected.maximum);
        EXPECT_EQ(s.average, c.expected.average);
        EXPECT_DOUBLE_EQ(s.ratio, c.expected.ratio);
        EXPECT_EQ(s.state, c.expected.state);
        EXPECT_EQ(s.count, c.expected.count);
    }
}

}  // namespace
}  // namespace lumo
