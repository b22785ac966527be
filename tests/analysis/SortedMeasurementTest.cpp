// Measurements read in value order from where they are stored: a
// per-function index sorted on its file, and the sorted groups of the
// comparison list, both against a brute-force sort of values known by
// construction; percentiles and the rank test from the files equal those of
// the values held in memory.

#include "analysis/CFuncPeriodData.h"
#include "analysis/CFuncPeriodIdx.h"
#include "analysis/FuncIdxSortedValues.h"
#include "analysis/Percentiles.h"
#include "analysis/RadixSort.h"
#include "analysis/SampleComparison.h"
#include "analysis/SortedMeasurementGroups.h"
#include "platform/IProgress.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace lumo {
namespace {

constexpr uint32_t kSource = 0x80000010;

std::vector<int64_t> ReadAll(ISortedValues& values)
{
    std::vector<int64_t> all(static_cast<size_t>(values.Count()));
    EXPECT_EQ(values.Read(0, all.data(), all.size()), all.size());
    return all;
}

class SortedMeasurementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_table.SetTempFolder(m_dir.Path());
        ASSERT_TRUE(m_table.Open("$$_MX_FUNC_TIME_$$.idx"));
        CMXReportField field;
        field.SetFormatType(4);
        m_table.SetDescriptor(field);
    }

    // Interleaves the measurements of step numbers 1..steps: step s gets
    // `count` values with many repeats (a few hundred distinct times around
    // 1000 * s), in an order unrelated to their size.
    void Fill(uint16_t steps, size_t count)
    {
        std::mt19937_64 random(17);
        for (size_t i = 0; i < count; ++i) {
            for (uint16_t step = 1; step <= steps; ++step) {
                const int64_t value = 1000 * step + int64_t(random() % 400) - (i % 97 == 0 ? 900 : 0);
                const uint32_t record = uint32_t(m_table.Count());
                ASSERT_TRUE(m_table.AddRecord(record, value, kSource, step, record, false));
                m_values[step].push_back(value);
            }
        }
        for (auto& [step, values] : m_values)
            std::sort(values.begin(), values.end());
    }

    test::TempDir m_dir;
    CFuncPeriodData m_table;
    std::map<uint16_t, std::vector<int64_t>> m_values;  // sorted, by step
};

TEST_F(SortedMeasurementTest, PaneIndexSortedOnFileGivesTheBruteForceOrder)
{
    Fill(3, 5000);
    CFuncPeriodIdx index;
    index.SetTempFolder(m_dir.Path());
    // Small sort limits: the sort runs on the file, not in one memory buffer.
    index.SetSortLimits(256, 64);
    ASSERT_TRUE(index.BuildForKeys(m_table, "$$_MX_FUNC_IDX_$$2.idx", kSource, {1, 3}));
    index.SetReverse(true);  // the pane's direction does not change the sample
    FuncIdxSortedValues values;
    ASSERT_TRUE(values.Attach(index));
    EXPECT_EQ(index.GetSortMode(), CFuncPeriodIdx::kSortByValue);

    std::vector<int64_t> expected = m_values[1];
    expected.insert(expected.end(), m_values[3].begin(), m_values[3].end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ReadAll(values), expected);

    VectorSortedValues memory(expected);
    EXPECT_EQ(SummarizePercentiles(values), SummarizePercentiles(memory));
    EXPECT_EQ(SummarizePercentiles(values).p50, expected[expected.size() / 2 - 1]);  // 10000 values: rank 5000

    // The pane sorted by start record: its sort file is no longer in value order.
    ASSERT_TRUE(index.SetSortMode(CFuncPeriodIdx::kSortByStartRecord));
    EXPECT_EQ(values.Count(), 0u);
}

TEST_F(SortedMeasurementTest, AnEmptyIndexIsAnEmptySample)
{
    Fill(1, 10);
    CFuncPeriodIdx index;
    index.SetTempFolder(m_dir.Path());
    ASSERT_TRUE(index.Build(m_table, "$$_MX_FUNC_IDX_$$.idx", kSource, 9));
    FuncIdxSortedValues values;
    ASSERT_TRUE(values.Attach(index));
    EXPECT_EQ(values.Count(), 0u);
    EXPECT_EQ(SummarizePercentiles(values).count, 0u);
}

TEST_F(SortedMeasurementTest, GroupsFromOnePassEqualTheBruteForceSort)
{
    Fill(4, 3000);
    // Groups: step 1 alone, steps 2 and 4 together; step 3 belongs to none.
    SortedMeasurementGroups::GroupOfKey groups{{m_table.Key(kSource, 1), 0}, {m_table.Key(kSource, 2), 1},
                                               {m_table.Key(kSource, 4), 1}};
    std::vector<int64_t> joint = m_values[2];
    joint.insert(joint.end(), m_values[4].begin(), m_values[4].end());
    std::sort(joint.begin(), joint.end());

    // In memory, with a merge of 24 runs, and with runs of two items.
    for (uint64_t buffer : {SortedMeasurementGroups::kDefaultBufferBytes, uint64_t(8000), uint64_t(16)}) {
        SCOPED_TRACE(buffer);
        SortedMeasurementGroups sorted;
        sorted.SetTempFolder(m_dir.Path());
        sorted.SetBufferBytes(buffer);
        ASSERT_TRUE(sorted.Build(m_table, groups, 3));
        ASSERT_EQ(sorted.GroupCount(), 3u);
        SortedMeasurementGroups::Group first = sorted.Values(0);
        SortedMeasurementGroups::Group second = sorted.Values(1);
        EXPECT_EQ(ReadAll(first), m_values[1]);
        EXPECT_EQ(ReadAll(second), joint);
        EXPECT_EQ(sorted.Count(2), 0u);  // a group without measurements

        VectorSortedValues memoryFirst(m_values[1]);
        VectorSortedValues memorySecond(joint);
        const SampleComparison fromFiles = CompareSamples(first, second);
        const SampleComparison fromMemory = CompareSamples(memoryFirst, memorySecond);
        EXPECT_EQ(fromFiles.sides, fromMemory.sides);
        EXPECT_EQ(fromFiles.test, fromMemory.test);
        EXPECT_GT(fromFiles.test.cliffsDelta, 0.9);  // steps 2 and 4 take longer than step 1
    }
}

// Values outside [0, 2^48) (a damaged table) need the wide item form; the
// first of them comes late, after runs of the narrow form were written.
TEST_F(SortedMeasurementTest, ValuesOfAnySignAndSizeSortToo)
{
    Fill(2, 2000);
    const std::vector<int64_t> odd = {-5, int64_t(1) << 50, -(int64_t(1) << 62), 0, int64_t(1) << 48};
    for (int64_t value : odd) {
        const uint32_t record = uint32_t(m_table.Count());
        ASSERT_TRUE(m_table.AddRecord(record, value, kSource, 2, record, false));
        m_values[2].push_back(value);
    }
    std::sort(m_values[2].begin(), m_values[2].end());
    for (uint64_t buffer : {SortedMeasurementGroups::kDefaultBufferBytes, uint64_t(4000)}) {
        SCOPED_TRACE(buffer);
        SortedMeasurementGroups sorted;
        sorted.SetTempFolder(m_dir.Path());
        sorted.SetBufferBytes(buffer);
        ASSERT_TRUE(sorted.Build(m_table, {{m_table.Key(kSource, 1), 0}, {m_table.Key(kSource, 2), 1}}, 2));
        SortedMeasurementGroups::Group first = sorted.Values(0);
        SortedMeasurementGroups::Group second = sorted.Values(1);
        EXPECT_EQ(ReadAll(first), m_values[1]);
        EXPECT_EQ(ReadAll(second), m_values[2]);
    }
}

TEST(RadixSort, EqualsTheStandardSort)
{
    std::mt19937_64 random(23);
    // Keys that differ in every byte, in a few bytes only, and not at all.
    for (uint64_t mask : {~uint64_t(0), uint64_t(0xFF00000000FF00FF), uint64_t(0)}) {
        for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(1000), size_t(70000)}) {
            std::vector<uint64_t> keys;
            for (size_t i = 0; i < n; ++i)
                keys.push_back((random() & mask) | 0x0000420000000000);
            std::vector<uint64_t> expected = keys;
            std::sort(expected.begin(), expected.end());
            std::vector<uint64_t> scratch(n);
            RadixSort(keys.data(), n, scratch.data());
            EXPECT_EQ(keys, expected) << std::hex << mask << " " << n;
        }
    }
}

TEST_F(SortedMeasurementTest, CancelledGroupsKeepNothing)
{
    Fill(2, 70000);
    SortedMeasurementGroups sorted;
    sorted.SetTempFolder(m_dir.Path());
    sorted.SetBufferBytes(80000);
    CancelAtProgress cancel(10);
    EXPECT_FALSE(sorted.Build(m_table, {{m_table.Key(kSource, 1), 0}}, 1, &cancel));
    EXPECT_TRUE(cancel.Cancelled());
    EXPECT_EQ(sorted.GroupCount(), 0u);
    EXPECT_EQ(sorted.Count(0), 0u);
    EXPECT_EQ(sorted.Values(0).Count(), 0u);
}

}  // namespace
}  // namespace lumo
