// The record difference of two reports: which records differ by meaning
// (steps matched by the step attacher, data that follow a step, performance
// and unbound records), checked on hand-laid report pairs and against an
// edit distance worked out pair by pair; its work files, cancel and a work
// folder that cannot be made.

#include "ReportDiffTestSupport.h"

#include "compare/CMXTestReportDiff.h"
#include "platform/Exceptions.h"
#include "platform/FileIo.h"
#include "platform/IProgress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace lumo {

void PrintTo(const CDiffItem& item, std::ostream* out)
{
    *out << "{kind " << int(item.kind) << ", pos " << item.position1 << "/" << item.position2 << ", count "
         << item.count1 << "/" << item.count2 << "}";
}

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

CDiffItem Block(uint8_t kind, int64_t position1, int64_t position2, int64_t count1, int64_t count2)
{
    CDiffItem item;
    item.kind = kind;
    item.position1 = position1;
    item.position2 = position2;
    item.count1 = count1;
    item.count2 = count2;
    return item;
}

// Runs the difference of the pair's two whole reports; the class table
// limit 0 leaves every class unconfirmed, so that each equal key is checked
// record by record.
std::vector<CDiffItem> RunDiff(ReportPair& pair, size_t classTableLimit = RecordClassTable::kDefaultByteLimit)
{
    CMXTestReportDiff diff;
    diff.SetWorkFolder(pair.WorkFolder());
    diff.SetClassTableLimit(classTableLimit);
    diff.SetInputs(&pair.projects[0], &pair.data[0], 0, -1, &pair.projects[1], &pair.data[1], 0, -1);
    EXPECT_EQ(diff.Run(nullptr, true), CDiffEngineBase::kFinished);
    return diff.Items();
}

struct DiffCase {
    const char* name;
    Records first;
    Records second;
    std::vector<CDiffItem> blocks;
};

void PrintTo(const DiffCase& c, std::ostream* out) { *out << c.name; }

Records Loop(RecordList list, int times)
{
    for (int i = 0; i < times; ++i)
        list.Steps({kFuncIn, kStatement2, kStatement3, kFuncOut});
    return list.Get();
}

std::vector<DiffCase> DiffCases()
{
    std::vector<DiffCase> cases;
    const Records loop = Loop(RecordList(), 3);
    cases.push_back({"identical reports", loop, loop, {}});
    {
        Records second = loop;
        second.insert(second.begin() + 5, RecordList().Step(kNoStep).Get()[0]);
        cases.push_back({"one extra record on the right", loop, second, {Block(2, 5, 5, 0, 1)}});
        cases.push_back({"one extra record on the left", second, loop, {Block(1, 5, 5, 1, 0)}});
    }
    cases.push_back({"steps compare by meaning, not time", loop, Loop(RecordList(5000), 3), {}});
    cases.push_back({"performance records are all alike",
                     RecordList().Step(kFuncIn).Performance(100).Step(kFuncOut).Get(),
                     RecordList().Step(kFuncIn).Performance(7777).Step(kFuncOut).Get(), {}});
    {
        const mxgen::RecordEncoder encoder(4);
        const mxgen::Record unbound = encoder.TestPoint(1, kNoStep, 40);
        const mxgen::Record otherUnbound = encoder.TestPoint(1, kNoStep, 50);
        cases.push_back({"records naming no step: alike with the same bytes",
                         RecordList().Step(kFuncIn).Raw(unbound).Step(kFuncOut).Get(),
                         RecordList().Step(kFuncIn).Raw(unbound).Step(kFuncOut).Get(), {}});
        cases.push_back({"records naming no step: different bytes differ",
                         RecordList().Step(kFuncIn).Raw(unbound).Step(kFuncOut).Get(),
                         RecordList().Step(kFuncIn).Raw(otherUnbound).Step(kFuncOut).Get(),
                         {Block(3, 1, 1, 1, 1)}});
    }
    const std::vector<uint8_t> value(20, 0x11);
    std::vector<uint8_t> lastChanged = value;
    lastChanged.back() = 0x12;
    for (uint16_t step : {kVariable, kDecision}) {
        const bool variable = step == kVariable;
        // Records: in, step, three dump records, out.
        cases.push_back({variable ? "variable: same data" : "decision: same data",
                         RecordList().Step(kFuncIn).WithData(step, value).Step(kFuncOut).Get(),
                         RecordList().Step(kFuncIn).WithData(step, value).Step(kFuncOut).Get(), {}});
        cases.push_back({variable ? "variable: a changed byte in its last dump record"
                                  : "decision: a changed byte in its last dump record",
                         RecordList().Step(kFuncIn).WithData(step, value).Step(kFuncOut).Get(),
                         RecordList().Step(kFuncIn).WithData(step, lastChanged).Step(kFuncOut).Get(),
                         {Block(3, 1, 1, 1, 1), Block(3, 4, 4, 1, 1)}});
    }
    {
        // A performance record between a step and its data is passed over.
        RecordList first;
        first.Step(kFuncIn).Step(kVariable).Performance(100);
        for (const mxgen::Record& record : first.Encoder().DumpChunk(value))
            first.Raw(record);
        first.Step(kFuncOut);
        cases.push_back({"performance records inside the following data are passed over", first.Get(),
                         RecordList().Step(kFuncIn).WithData(kVariable, value).Step(kFuncOut).Get(),
                         {Block(1, 2, 2, 1, 0)}});
    }
    // The data of a step end with its chunk: the next step's data do not count.
    cases.push_back({"following data end with the chunk",
                     RecordList().WithData(kVariable, {1, 2}).WithData(kDecision, {3}).Get(),
                     RecordList().WithData(kVariable, {1, 2}).WithData(kDecision, {4}).Get(),
                     {Block(3, 2, 2, 2, 2)}});
    cases.push_back({"an empty report against records", {}, loop, {Block(2, 0, 0, 0, 12)}});
    cases.push_back({"two empty reports", {}, {}, {}});
    return cases;
}

class ReportDiffCaseTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(ReportDiffCaseTest, FindsTheBlocksWhereTheReportsDiffer)
{
    const DiffCase& c = GetParam();
    ReportPair pair(c.first, c.second);
    EXPECT_THAT(RunDiff(pair), ::testing::ElementsAreArray(c.blocks));
    EXPECT_THAT(RunDiff(pair, 0), ::testing::ElementsAreArray(c.blocks)) << "with unconfirmed keys";
    EXPECT_THAT(FilesIn(pair.WorkFolder()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportDiffCaseTest, ::testing::ValuesIn(DiffCases()),
                         [](const ::testing::TestParamInfo<DiffCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(ReportDiffTest, CompareFollowingLooksAtTheDataUpToTheEndOfTheChunk)
{
    // Records: in(0), variable(1), its data (2, 3), decision(4), its data (5).
    ReportPair pair(RecordList().Step(kFuncIn).WithData(kVariable, std::vector<uint8_t>(16, 1)).WithData(kDecision, {7}).Get(),
                    RecordList().Step(kFuncIn).WithData(kVariable, std::vector<uint8_t>(16, 1)).WithData(kDecision, {8}).Get());
    CMXTestReportDiff diff;
    diff.SetInputs(&pair.projects[0], &pair.data[0], 0, -1, &pair.projects[1], &pair.data[1], 0, -1);
    EXPECT_EQ(diff.CompareFollowing(1, 1), 0);
    EXPECT_EQ(diff.CompareFollowing(4, 4), 1);
    EXPECT_EQ(diff.CompareRecords(1, 1), 0);
    EXPECT_EQ(diff.CompareRecords(4, 4), 1);
    EXPECT_EQ(diff.CompareRecords(0, 0), 0);
    EXPECT_EQ(diff.CompareRecords(0, 1), 1);
}

TEST(ReportDiffTest, RangesAreComparedWithPositionsRelativeToThem)
{
    const Records loop = Loop(RecordList(), 4);
    Records second = loop;
    second[9] = RecordList().Step(kNoStep).Get()[0];
    ReportPair pair(loop, second);
    CMXTestReportDiff diff;
    diff.SetWorkFolder(pair.WorkFolder());
    // Records 8.. of the first report (an end past the report means its last
    // record) against records 4..11 of the second.
    diff.SetInputs(&pair.projects[0], &pair.data[0], 8, 1000, &pair.projects[1], &pair.data[1], 4, 11);
    EXPECT_EQ(diff.FirstCount(), 8);
    EXPECT_EQ(diff.SecondCount(), 8);
    ASSERT_EQ(diff.Run(nullptr, true), CDiffEngineBase::kFinished);
    EXPECT_THAT(diff.Items(), ElementsAre(Block(3, 5, 5, 1, 1)));
}

TEST(ReportDiffTest, AsksBeforeComparingMoreThan131072Records)
{
    EXPECT_FALSE(CMXTestReportDiff::NeedsConfirmation(65536, 65536));
    EXPECT_FALSE(CMXTestReportDiff::NeedsConfirmation(0, 131072));
    EXPECT_TRUE(CMXTestReportDiff::NeedsConfirmation(65536, 65537));
    EXPECT_TRUE(CMXTestReportDiff::NeedsConfirmation(70000, 70000));
}

// Random records of every kind the comparison tells apart.
void AddRandomRecords(RecordList& list, int count, std::mt19937& random)
{
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int i = 0; i < count; ++i) {
        switch (pick(6)) {
        case 0: list.Performance(static_cast<uint32_t>(pick(3))); break;
        case 1: list.WithData(pick(2) ? kVariable : kDecision, {static_cast<uint8_t>(pick(2))}); break;
        case 2: list.Raw(list.Encoder().TestPoint(1, kNoStep, static_cast<uint64_t>(pick(2)))); break;
        default: list.Step(static_cast<uint16_t>(kFuncIn + pick(3))); break;
        }
    }
}

// Random report pairs: the blocks must make a shortest edit script under the
// record comparison, worked out here pair by pair.
TEST(ReportDiffTest, BlocksMakeAShortestEditScriptOfRandomReports)
{
    std::mt19937 random(11);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto randomRecords = [&](RecordList& list, int count) { AddRandomRecords(list, count, random); };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RecordList first;
        RecordList second;
        randomRecords(first, 10 + pick(20));
        // The second report: the first with a few records dropped, added or changed.
        Records changed = first.Get();
        for (int edits = pick(6); edits > 0 && !changed.empty(); --edits) {
            RecordList extra;
            randomRecords(extra, 1);
            const auto at = changed.begin() + pick(static_cast<int>(changed.size()));
            switch (pick(3)) {
            case 0: changed.erase(at); break;
            case 1: changed.insert(at, extra.Get().begin(), extra.Get().end()); break;
            default: *at = extra.Get().back(); break;
            }
        }
        ReportPair pair(first.Get(), changed);
        CMXTestReportDiff diff;
        diff.SetInputs(&pair.projects[0], &pair.data[0], 0, -1, &pair.projects[1], &pair.data[1], 0, -1);
        const int64_t n1 = diff.FirstCount();
        const int64_t n2 = diff.SecondCount();
        // Longest common subsequence under CompareRecords.
        std::vector<std::vector<int64_t>> lcs(n1 + 1, std::vector<int64_t>(n2 + 1, 0));
        for (int64_t i = n1 - 1; i >= 0; --i)
            for (int64_t j = n2 - 1; j >= 0; --j)
                lcs[i][j] = diff.CompareRecords(i, j) == 0 ? lcs[i + 1][j + 1] + 1
                                                            : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        for (size_t limit : {RecordClassTable::kDefaultByteLimit, size_t{0}}) {
            const std::vector<CDiffItem> blocks = RunDiff(pair, limit);
            int64_t edits = 0;
            int64_t i = 0;
            int64_t j = 0;
            for (const CDiffItem& block : blocks) {
                // Between blocks the records are equal pair by pair.
                ASSERT_EQ(block.position1 - i, block.position2 - j);
                for (; i < block.position1; ++i, ++j)
                    ASSERT_EQ(diff.CompareRecords(i, j), 0) << i << "/" << j;
                i += block.count1;
                j += block.count2;
                edits += block.count1 + block.count2;
            }
            ASSERT_EQ(n1 - i, n2 - j);
            for (; i < n1; ++i, ++j)
                ASSERT_EQ(diff.CompareRecords(i, j), 0) << i << "/" << j;
            EXPECT_EQ(edits, n1 + n2 - 2 * lcs[0][0]);
        }
    }
}

// With a view filter in force on one side or both, the difference aligns
// the rows the lists show: it equals the difference of two unfiltered
// reports that hold only those rows' records.
TEST(ReportDiffTest, FilteredRowsCompareAsReportsOfOnlyThoseRecords)
{
    std::mt19937 random(23);
    for (int round = 0; round < 8; ++round) {
        RecordList first;
        AddRandomRecords(first, 30 + static_cast<int>(random() % 30), random);
        RecordList second;
        AddRandomRecords(second, 5, random);
        Records secondRecords = second.Get();
        secondRecords.insert(secondRecords.end(), first.Get().begin() + 4, first.Get().end());
        const Records written[2] = {first.Get(), secondRecords};
        // Each side hides its own random third of the records the record test sees.
        std::vector<bool> hidden[2];
        for (int side = 0; side < 2; ++side)
            for (size_t i = 0; i < written[side].size(); ++i)
                hidden[side].push_back(random() % 3 == 0);
        for (const bool filtered0 : {false, true}) {
            for (const bool filtered1 : {false, true}) {
                if (!filtered0 && !filtered1)
                    continue;
                SCOPED_TRACE("round " + std::to_string(round) + (filtered0 ? ", #1 filtered" : "") +
                             (filtered1 ? ", #2 filtered" : ""));
                ReportPair pair(written[0], written[1]);
                const bool filtered[2] = {filtered0, filtered1};
                for (int side = 0; side < 2; ++side)
                    if (filtered[side])
                        pair.Filter(side, [&hidden, side](uint64_t record) { return !hidden[side][record]; });
                ReportPair shown(pair.Shown(0, written[0]), pair.Shown(1, written[1]));
                ASSERT_LT(pair.data[filtered0 ? 0 : 1].RowCount(), written[filtered0 ? 0 : 1].size());
                const std::vector<CDiffItem> expected = RunDiff(shown);
                EXPECT_THAT(RunDiff(pair), ::testing::ElementsAreArray(expected));
                EXPECT_THAT(RunDiff(pair, 0), ::testing::ElementsAreArray(expected)) << "with unconfirmed keys";
                EXPECT_THAT(FilesIn(pair.WorkFolder()), IsEmpty());
            }
        }
    }
}

// A filter that shows a few rows at both ends of a long report: the key pass
// jumps over the stretch between them and still keys every row.
TEST(ReportDiffTest, ASparseFilterKeysTheRowsOnBothSidesOfALongGap)
{
    constexpr uint64_t kGap = 300000;
    auto report = [&](uint8_t lastValue) {
        RecordList list;
        list.Step(kFuncIn).WithData(kVariable, {1, 2, 3});
        for (uint64_t i = 0; i < kGap; ++i)
            list.Step(kStatement2);
        list.Step(kStatement3).WithData(kVariable, {lastValue}).Step(kFuncOut);
        return list.Get();
    };
    const Records written[2] = {report(7), report(8)};
    ReportPair pair(written[0], written[1]);
    constexpr uint64_t kHead = 3;  // in, variable, its one dump record
    for (int side = 0; side < 2; ++side)
        pair.Filter(side, [](uint64_t record) { return record < kHead || record >= kHead + kGap; });
    ASSERT_EQ(pair.data[0].RowCount(), 7u);
    EXPECT_THAT(RunDiff(pair), ElementsAre(Block(3, 4, 4, 2, 2)));
    ReportPair shown(pair.Shown(0, written[0]), pair.Shown(1, written[1]));
    EXPECT_THAT(RunDiff(shown), ElementsAre(Block(3, 4, 4, 2, 2)));
}

// A step's value is the data that follow its record in the report, also
// when the filter shows no dump record: the steps' rows then differ.
TEST(ReportDiffTest, StepsCompareTheirDataWhenTheFilterHidesTheDumpRecords)
{
    const Records first = RecordList().Step(kFuncIn).WithData(kVariable, {1, 2}).Step(kFuncOut).Get();
    const Records second = RecordList().Step(kFuncIn).WithData(kVariable, {1, 9}).Step(kFuncOut).Get();
    ReportPair pair(first, second);
    for (int side = 0; side < 2; ++side)
        pair.Filter(side, [](uint64_t) { return true; }, true);
    ASSERT_EQ(pair.data[0].RowCount(), 3u);
    EXPECT_THAT(RunDiff(pair), ElementsAre(Block(3, 1, 1, 1, 1)));
    EXPECT_THAT(RunDiff(pair, 0), ElementsAre(Block(3, 1, 1, 1, 1)));
}

// A progress sink that notes, each time it is told about, the files in the
// work folder and the work files held open in it.
class WatchingProgress : public IProgress {
public:
    explicit WatchingProgress(std::string folder, int cancelAt = 101) : m_folder(std::move(folder)), m_cancelAt(cancelAt) {}
    void SetTitle(const std::string&) override {}
    void SetText(const std::string&) override {}
    bool Report(int percent) override
    {
        for (const std::string& name : FilesIn(m_folder))
            if (std::find(named.begin(), named.end(), name) == named.end())
                named.push_back(name);
        for (const std::string& name : UnnamedOpenFiles(m_folder))
            if (std::find(open.begin(), open.end(), name) == open.end())
                open.push_back(name);
        return percent < m_cancelAt;
    }
    std::vector<std::string> named;
    std::vector<std::string> open;

private:
    std::string m_folder;
    int m_cancelAt;
};

// The work files are made under their names and unnamed at once: the run
// holds them open, the folder never shows them, so even a killed run leaves
// nothing behind.
TEST(ReportDiffTest, WorkFilesLiveOnlyInTheRunAndNeverHaveANameInTheFolder)
{
    ReportPair pair(Loop(RecordList(), 50), Loop(RecordList().Step(kNoStep), 50));
    CMXTestReportDiff diff;
    diff.SetWorkFolder(pair.WorkFolder());
    diff.SetInputs(&pair.projects[0], &pair.data[0], 0, -1, &pair.projects[1], &pair.data[1], 0, -1);
    WatchingProgress progress(pair.WorkFolder());
    ASSERT_EQ(diff.Run(&progress, true), CDiffEngineBase::kFinished);
    EXPECT_THAT(diff.Items(), ElementsAre(Block(2, 0, 0, 0, 1)));
    EXPECT_THAT(progress.open, UnorderedElementsAre("_MX70_WORK_0LUMO0.tmp", "_MX70_WORK_0LUMO1.tmp"));
    EXPECT_THAT(progress.named, IsEmpty());
    EXPECT_THAT(UnnamedOpenFiles(pair.WorkFolder()), IsEmpty());
    EXPECT_THAT(FilesIn(pair.WorkFolder()), IsEmpty());
}

TEST(ReportDiffTest, TheSmallestFreeNumberNamesTheWorkFiles)
{
    ReportPair pair(Loop(RecordList(), 2), Loop(RecordList(), 2));
    std::filesystem::create_directories(pair.WorkFolder());
    std::ofstream(pair.WorkFolder() + "/_MX70_WORK_0LUMO0.tmp") << "someone else's";
    CMXTestReportDiff diff;
    diff.SetWorkFolder(pair.WorkFolder());
    diff.SetInputs(&pair.projects[0], &pair.data[0], 0, -1, &pair.projects[1], &pair.data[1], 0, -1);
    WatchingProgress progress(pair.WorkFolder());
    ASSERT_EQ(diff.Run(&progress, true), CDiffEngineBase::kFinished);
    EXPECT_THAT(progress.open, UnorderedElementsAre("_MX70_WORK_1LUMO0.tmp", "_MX70_WORK_0LUMO1.tmp"));
    EXPECT_THAT(FilesIn(pair.WorkFolder()), ElementsAre("_MX70_WORK_0LUMO0.tmp"));
    EXPECT_EQ(test::ReadFileBytes(pair.WorkFolder() + "/_MX70_WORK_0LUMO0.tmp"), "someone else's");
}

// A disk too full for a work file fails the run before any record is read,
// naming the file and the reason; nothing is left and no block is kept.
TEST(ReportDiffTest, AFullDiskFailsTheRunNamingTheWorkFile)
{
    ReportPair pair(Loop(RecordList(), 50), Loop(RecordList().Step(kNoStep), 50));
    std::filesystem::create_directories(pair.WorkFolder());
    CMXTestReportDiff diff;
    diff.SetWorkFolder(pair.WorkFolder());
    diff.SetInputs(&pair.projects[0], &pair.data[0], 0, -1, &pair.projects[1], &pair.data[1], 0, -1);
    {
        ScopedFileFault full([](FileOperation operation, const std::string& path) {
            return operation == FileOperation::Write && path.find("LUMO1") != std::string::npos ? ENOSPC : 0;
        });
        try {
            diff.Run(nullptr, true);
            ADD_FAILURE() << "no error";
        } catch (const FileException& error) {
            EXPECT_EQ(std::string(error.what()),
                      pair.WorkFolder() + "/_MX70_WORK_0LUMO1.tmp: " + std::strerror(ENOSPC));
        }
    }
    EXPECT_THAT(diff.Items(), IsEmpty());
    EXPECT_THAT(UnnamedOpenFiles(pair.WorkFolder()), IsEmpty());
    EXPECT_THAT(FilesIn(pair.WorkFolder()), IsEmpty());
    EXPECT_EQ(diff.Run(nullptr, true), CDiffEngineBase::kFinished);
}

TEST(ReportDiffTest, ACancelEndsTheRunWithoutBlocksOrWorkFiles)
{
    ReportPair pair(Loop(RecordList(), 50), Loop(RecordList().Step(kNoStep), 50));
    for (int cancelAt : {0, 30, 70}) {
        SCOPED_TRACE(cancelAt);
        CMXTestReportDiff diff;
        diff.SetWorkFolder(pair.WorkFolder());
        diff.SetInputs(&pair.projects[0], &pair.data[0], 0, -1, &pair.projects[1], &pair.data[1], 0, -1);
        WatchingProgress progress(pair.WorkFolder(), cancelAt);
        EXPECT_EQ(diff.Run(&progress, true), CDiffEngineBase::kCancelled);
        EXPECT_THAT(diff.Items(), IsEmpty());
        EXPECT_FALSE(diff.GetErrorMessage().empty());
        EXPECT_THAT(FilesIn(pair.WorkFolder()), IsEmpty());
    }
}

TEST(ReportDiffTest, AWorkFolderThatCannotBeMadeFailsTheRunWithItsPath)
{
    ReportPair pair(Loop(RecordList(), 2), Loop(RecordList().Step(kNoStep), 2));
    const std::string blocker = pair.WorkFolder();
    std::ofstream(blocker) << "a file where the folder should be";
    CMXTestReportDiff diff;
    diff.SetWorkFolder(blocker + "/work");
    diff.SetInputs(&pair.projects[0], &pair.data[0], 0, -1, &pair.projects[1], &pair.data[1], 0, -1);
    try {
        diff.Run(nullptr, true);
        ADD_FAILURE() << "no error";
    } catch (const FileException& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(blocker));
    }
    EXPECT_THAT(diff.Items(), IsEmpty());
    // The run can be repeated once the folder can be made.
    std::filesystem::remove(blocker);
    std::filesystem::create_directories(blocker + "/work");
    EXPECT_EQ(diff.Run(nullptr, true), CDiffEngineBase::kFinished);
    EXPECT_THAT(diff.Items(), ElementsAre(Block(2, 0, 0, 0, 1)));
    EXPECT_THAT(FilesIn(blocker + "/work"), IsEmpty());
}

}  // namespace
}  // namespace test
}  // namespace lumo
