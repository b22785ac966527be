// The diff engine: results on small sequences, the path's tie rule, progress
// and cancel, and the line comparison of text streams.

#include "compare/CDiffEngine.h"
#include "compare/DiffEngineTestSupport.h"
#include "platform/ResourceTexts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lumo {
namespace {

using test::CharDiffEngine;
using test::Describe;

// Runs the key engine with merging and returns its items as Describe text. In the cases below each
// item reads kind(position in first, position in second, count in first, count in second), with
// 1-based positions.
std::string MergedDiff(const std::string& first, const std::string& second)
{
    CDiffKeyEngine<char> engine(first, second);
    EXPECT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kFinished);
    return Describe(engine.Items());
}

TEST(DiffEngine, MergedResultsOfSmallSequences)
{
    struct Case {
        const char* first;
        const char* second;
        const char* expected;
    };
    // Kind 3 is a change, 2 a run only in the second, 1 a run only in the first. Identical inputs
    // give no items at all. An insertion after "ab" sits at position 3, and an empty side puts the
    // whole other side at position 1.
    const Case cases[] = {
        {"abc", "abc", ""},
        {"abc", "axc", "3(2,2,1,1)"},
        {"ab", "abc", "2(3,3,0,1)"},
        {"abc", "ab", "1(3,3,1,0)"},  // the first is longer: the engine swaps internally
        {"xabc", "abc", "1(1,1,1,0)"},
        {"a", "b", "3(1,1,1,1)"},
        {"abcdef", "abXdeYYf", "3(3,3,1,1) 2(6,6,0,2)"},
        {"", "", ""},
        // An empty side: the whole other side is one difference.
        {"", "abc", "2(1,1,0,3)"},
        {"abc", "", "1(1,1,3,0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergedDiff(c.first, c.second), c.expected) << c.first << " / " << c.second;
}

TEST(DiffEngine, UnmergedResultKeepsRunsAndSingleSteps)
{
    struct Case {
        const char* first;
        const char* second;
        const char* expected;
    };
    // Without merging, equal runs appear as kind 0 items, and each insert or delete step stays
    // separate. For "abc"/"axc" the change becomes a second-only step followed by a first-only
    // step, framed by the equal items.
    const Case cases[] = {
        // One start node and one run node: one equal item naming the run's last pair.
        {"abc", "abc", "0(3,3,1,1)"},
        // Equal lengths: A is the second sequence. On the tie at diagonal 0
        // the path comes from above, so the step into the end consumes the
        // first's element after the second's.
        {"a", "b", "2(1,1,0,1) 1(1,2,1,0)"},
        {"abc", "axc", "0(1,1,1,1) 2(2,2,0,1) 1(2,3,1,0) 0(3,3,1,1)"},
        {"", "ab", "2(1,1,0,1) 2(1,2,0,1)"},
    };
    for (const Case& c : cases) {
        CDiffKeyEngine<char> engine(std::string_view(c.first), std::string_view(c.second));
        ASSERT_EQ(engine.Run(nullptr, false), CDiffEngineBase::kFinished);
        EXPECT_EQ(Describe(engine.Items()), c.expected) << c.first << " / " << c.second;
    }
}

// CharDiffEngine compares through the virtual Compare, while CDiffKeyEngine compares stored keys.
// In both merge modes the two must produce identical items.
TEST(DiffEngine, VirtualComparisonGivesTheSameItemsAsKeys)
{
    const std::string first = "the quick brown fox jumps over the lazy dog";
    const std::string second = "the quick red fox jumped over a lazy dog!";
    for (bool merge : {false, true}) {
        CharDiffEngine virtualEngine(first, second);
        CDiffKeyEngine<char> keyEngine(first, second);
        ASSERT_EQ(virtualEngine.Run(nullptr, merge), CDiffEngineBase::kFinished);
        ASSERT_EQ(keyEngine.Run(nullptr, merge), CDiffEngineBase::kFinished);
        EXPECT_EQ(virtualEngine.Items(), keyEngine.Items());
    }
}

// An engine whose inputs were never given.
class NoInputEngine : public CDiffEngineBase {
protected:
    bool HasFirstSequence() const override { return true; }
    // Reporting the second sequence as absent is enough for Run to refuse; the zero counts and
    // constant Compare are never needed.
    bool HasSecondSequence() const override { return false; }
    int64_t GetFirstCount() const override { return 0; }
    int64_t GetSecondCount() const override { return 0; }
    int Compare(int64_t, int64_t) override { return 0; }
};

TEST(DiffEngine, MissingInputIsReportedAndLeavesTheResult)
{
    NoInputEngine engine;
    // Run stops with kInputMissing and the fixed message, and no items are produced.
    EXPECT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kInputMissing);
    EXPECT_EQ(engine.GetErrorMessage(), "Internal Error! File not found.");
    EXPECT_EQ(engine.GetItemCount(), 0);

    CDiffKeyEngine<char> reset(std::string_view("a"), std::string_view("b"));
    // Reset drops the sequences given to the constructor, so the next Run finds no input.
    reset.Reset();
    EXPECT_EQ(reset.Run(nullptr, true), CDiffEngineBase::kInputMissing);
}

// Records every percentage; answers false from the given call on.
class RecordingProgress : public IProgress {
public:
    // A negative value never cancels. With n, calls 1 to n-1 answer true and call n and every
    // later one answer false; n = 1 cancels on the very first report.
    explicit RecordingProgress(int cancelAtCall = -1) : m_cancelAtCall(cancelAtCall) {}
    void SetTitle(const std::string&) override {}
    void SetText(const std::string&) override {}
    bool Report(int percent) override
    {
        percents.push_back(percent);
        return m_cancelAtCall < 0 || static_cast<int>(percents.size()) < m_cancelAtCall;
    }
    std::vector<int> percents;

private:
    int m_cancelAtCall;
};

// Periodic sequences with scattered changes, as loops in a trace look.
std::vector<uint32_t> Periodic(size_t length, uint32_t period, size_t changeEvery, uint32_t seed)
{
    // Key i is i mod period. Every changeEvery-th index from seed mod changeEvery is then
    // overwritten with 1000 + i, which is unique and, with periods below 1000, equals no periodic
    // key. For period 7, changeEvery 97 and seed 1, indices 1, 98, 195 become 1001, 1098, 1195.
    std::vector<uint32_t> keys(length);
    for (size_t i = 0; i < length; ++i)
        keys[i] = static_cast<uint32_t>(i % period);
    for (size_t i = seed % changeEvery; i < length; i += changeEvery)
        keys[i] = 1000 + static_cast<uint32_t>(i);
    return keys;
}

TEST(DiffEngine, ReportsRisingPercentagesUpTo100)
{
    const auto first = Periodic(4000, 7, 97, 1);
    const auto second = Periodic(4100, 7, 89, 5);
    // Progress must rise both when the whole path is kept and when a budget of 500 nodes forces
    // splitting.
    for (int64_t budget : {CDiffEngineBase::kDefaultNodeBudget, int64_t{500}}) {
        RecordingProgress progress;
        CDiffKeyEngine<uint32_t> engine(first, second);
        engine.SetNodeBudget(budget);
        ASSERT_EQ(engine.Run(&progress, true), CDiffEngineBase::kFinished);
        ASSERT_FALSE(progress.percents.empty());
        EXPECT_EQ(progress.percents.front(), 0);  // the first check reports at once
        EXPECT_EQ(progress.percents.back(), 100);
        // Equal consecutive percentages are allowed; only a fall fails.
        for (size_t i = 1; i < progress.percents.size(); ++i)
            EXPECT_GE(progress.percents[i], progress.percents[i - 1]);
    }
}

TEST(DiffEngine, RunWithoutProgressIsNeverCancelled)
{
    const auto first = Periodic(3000, 5, 50, 2);
    const auto second = Periodic(3000, 5, 60, 3);
    CDiffKeyEngine<uint32_t> engine(first, second);
    // With no progress object there is nothing to ask about cancelling, so the run always
    // finishes.
    EXPECT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kFinished);
    EXPECT_GT(engine.GetItemCount(), 0);
}

TEST(DiffEngine, CancelKeepsTheEarlierResult)
{
    const auto first = Periodic(3000, 5, 50, 2);
    const auto second = Periodic(3000, 5, 60, 3);
    for (int64_t budget : {CDiffEngineBase::kDefaultNodeBudget, int64_t{200}}) {
        for (int cancelAtCall : {1, 3}) {
            CDiffKeyEngine<uint32_t> engine(first, second);
            engine.SetNodeBudget(budget);
            RecordingProgress cancelling(cancelAtCall);
            // Cancelling on the first or the third report stops the run with kCancelled and the
            // resource text as its message.
            EXPECT_EQ(engine.Run(&cancelling, true), CDiffEngineBase::kCancelled);
            EXPECT_EQ(engine.GetErrorMessage(), ResText(20355));
            EXPECT_EQ(engine.GetItemCount(), 0);  // a fresh engine had none

            // After a finished run, a cancelled run must leave the earlier items untouched, not
            // cleared or partly rebuilt.
            ASSERT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kFinished);
            const std::vector<CDiffItem> before = engine.Items();
            RecordingProgress again(cancelAtCall);
            EXPECT_EQ(engine.Run(&again, true), CDiffEngineBase::kCancelled);
            EXPECT_EQ(engine.Items(), before);
        }
    }
}

TEST(DiffEngine, ReadsItemsByIndexAndCopiesThem)
{
    CDiffKeyEngine<char> engine(std::string_view("abcdef"), std::string_view("abXdeYYf"));
    ASSERT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kFinished);
    ASSERT_EQ(engine.GetItemCount(), 2);
    CDiffItem item;
    // GetItem takes a 0-based index and answers false for any index outside 0 to count-1. Index 1
    // here is the insertion "2(6,6,0,2)".
    EXPECT_TRUE(engine.GetItem(1, item));
    EXPECT_EQ(item, engine.Items()[1]);
    EXPECT_FALSE(engine.GetItem(2, item));
    EXPECT_FALSE(engine.GetItem(-1, item));
    // The target starts with five default items and must end equal to the two result items, so
    // CopyResult replaces the target's contents.
    std::vector<CDiffItem> copy(5);
    engine.CopyResult(copy);
    EXPECT_EQ(copy, engine.Items());
}

TEST(DiffEngine, SplitSearchKeepsThePathWithinTheNodeBudget)
{
    const auto first = Periodic(20000, 11, 101, 4);
    const auto second = Periodic(20000, 11, 103, 9);
    CDiffKeyEngine<uint32_t> whole(first, second);
    ASSERT_EQ(whole.Run(nullptr, true), CDiffEngineBase::kFinished);
    // With the default budget the whole path fits in memory, so no split happens.
    EXPECT_EQ(whole.Stats().splits, 0);

    CDiffKeyEngine<uint32_t> bounded(first, second);
    // A budget of 2000 nodes forces splits. The script may differ from the unsplit one, but its
    // edit distance must be the same.
    bounded.SetNodeBudget(2000);
    ASSERT_EQ(bounded.Run(nullptr, true), CDiffEngineBase::kFinished);
    EXPECT_GT(bounded.Stats().splits, 0);
    EXPECT_GT(bounded.Stats().thinnings, 0);  // the checkpoint pool outgrew its share of the budget
    EXPECT_LE(bounded.Stats().peakNodes, 2002);  // the budget, passed by one extension at most
    EXPECT_EQ(test::CheckMergedScript(first, second, bounded.Items()), "");
    EXPECT_EQ(test::EditDistance(bounded.Items()), test::EditDistance(whole.Items()));
}

TEST(CDiffItem, StoredFormIsKindThenFourInt32)
{
    // The kind is a single byte followed by four little-endian int32 fields. 70000 is 0x11170,
    // stored as 70 11 01 00.
    CDiffItem item{CDiffItem::kChanged, 2, 3, 1, 70000};
    ArchiveWriter out;
    item.Serialize(out);
    const std::vector<uint8_t> expected = {3, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0x70, 0x11, 0x01, 0x00};
    EXPECT_EQ(out.Bytes(), expected);
    ArchiveReader in(out.Bytes(), "item");
    CDiffItem read;
    read.Serialize(in);
    EXPECT_EQ(read, item);
    // A position of 2^40 does not fit an int32, so Serialize throws rather than writing a
    // truncated value.
    CDiffItem tooLarge{CDiffItem::kFirstOnly, int64_t{1} << 40, 1, 1, 0};
    ArchiveWriter refused;
    EXPECT_THROW(tooLarge.Serialize(refused), InvalidArgumentException);
}

// Lines held in memory.
class LineStream : public IMXTextStream {
public:
    // GetLine clears the output line and answers false for any index out of range. indexBuilds
    // counts BuildIndex calls, so the test can check that SetSequences builds each index once.
    explicit LineStream(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    void BuildIndex() override { ++indexBuilds; }
    bool GetLine(int64_t index, std::string& line) override
    {
        line.clear();
        if (index < 0 || index >= static_cast<int64_t>(m_lines.size()))
            return false;
        line = m_lines[static_cast<size_t>(index)];
        return true;
    }
    int64_t GetLineCount() const override { return static_cast<int64_t>(m_lines.size()); }
    int indexBuilds = 0;

private:
    std::vector<std::string> m_lines;
};

TEST(CDiffEngine, TestPointLinesAreEqualWhenTheCallStartsInTheSameColumn)
{
    LineStream first({"int f() {", "    __MxTestPoint(0x10, 1);", "    a = 1;",
                      "    MxTestPointDriver.MxTestPoint(3);", "}"});
    LineStream second({"int f() {", "    __MxTestPoint(0x22, 7);", "    a = 1;",
                       "    MxTestPointDriver.MxTestPoint(9);", "}"});
    CDiffEngine engine;
    // With false, the plain __MxTestPoint lines compare equal despite different arguments, while
    // the object-oriented calls are compared as text. True reverses which call form counts as
    // equal.
    engine.SetSequences(&first, &second, false);
    EXPECT_EQ(first.indexBuilds, 1);
    EXPECT_EQ(second.indexBuilds, 1);
    ASSERT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kFinished);
    EXPECT_EQ(Describe(engine.Items()), "3(4,4,1,1)");  // the object-oriented call counts as text here

    engine.SetSequences(&first, &second, true);
    ASSERT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kFinished);
    EXPECT_EQ(Describe(engine.Items()), "3(2,2,1,1)");  // and the plain call here

    LineStream shifted({"int f() {", "  __MxTestPoint(0x10, 1);", "    a = 1;",
                        "    MxTestPointDriver.MxTestPoint(3);", "}"});
    LineStream wide({"int f() {", "\xC3\xA9 __MxTestPoint(0x10, 1);", "    a = 1;",
                     "    MxTestPointDriver.MxTestPoint(3);", "}"});
    engine.SetSequences(&shifted, &wide, false);  // both calls in UTF-16 column 2
    ASSERT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kFinished);
    EXPECT_EQ(engine.GetItemCount(), 0);
    // The call in first starts in column 4 and the one in shifted in column 2. So the line differs
    // even though the text after the indentation is identical.
    engine.SetSequences(&first, &shifted, false);
    ASSERT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kFinished);
    EXPECT_EQ(Describe(engine.Items()), "3(2,2,1,1)");
}

TEST(CDiffEngine, MissingStreamAndReset)
{
    LineStream lines({"a"});
    CDiffEngine engine;
    // A fresh engine has no streams, and one null stream counts as missing too. The same stream on
    // both sides is accepted, and Reset drops the streams again.
    EXPECT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kInputMissing);
    engine.SetSequences(&lines, nullptr, false);
    EXPECT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kInputMissing);
    engine.SetSequences(&lines, &lines, false);
    EXPECT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kFinished);
    engine.Reset();
    EXPECT_EQ(engine.Run(nullptr, true), CDiffEngineBase::kInputMissing);
}

}  // namespace
}  // namespace lumo
