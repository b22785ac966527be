// The file-backed index templates: appending in blocks, the three pages in
// both modes, write-back of changed elements, searches, temporary files.

#include "report/CMXIndex.h"
#include "report/CMXTimeIndex.h"

#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <unistd.h>

namespace lumo {
namespace {

using test::TempDir;

// A 16-byte element for the index templates. value serves value searches, time serves time
// searches via IndexTime, and payload identifies the element in the checks.
struct Element {
    uint32_t value;
    uint32_t payload;
    uint64_t time;
    uint64_t IndexTime() const { return time; }
};
static_assert(sizeof(Element) == 16);

// The element for position n has value 2n, payload n and time 10n, so a read's payload identifies
// its position and value and time searches have a predictable answer.
Element Make(uint64_t n)
{
    return {static_cast<uint32_t>(n * 2), static_cast<uint32_t>(n), n * 10};
}

class IndexFileTest : public ::testing::Test {
protected:
    // Points the index's temporary files at the test folder, then creates it with a name, a page
    // or block size in elements, and mode 0 or 1.
    template <typename Index>
    void Prepare(Index& index, uint64_t pageSize, int mode = 0)
    {
        index.SetTempFolder(m_dir.Path());
        ASSERT_TRUE(index.Create("$$_MX_TEST_$$.idx", pageSize, mode));
    }
    // An index whose temporary folder does not exist: its first block
    // write fails, with its message to the notifier.
    void PrepareUnwritable(CMXBaseIndex<Element>& index, uint64_t blockSize)
    {
        // The folder is never created, so Create succeeds but the first write of a full block
        // fails.
        index.SetTempFolder(m_dir.File("no-such-folder"));
        index.SetNotifier(&m_notifier);
        ASSERT_TRUE(index.Create("$$_MX_TEST_$$.idx", blockSize));
    }
    // Counts directory entries in the test folder, to show that an index's files leave no name
    // behind.
    size_t FilesInFolder() const
    {
        size_t count = 0;
        for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            ++count;
        return count;
    }

    TempDir m_dir;
    test::RecordingNotifier m_notifier;
};

TEST_F(IndexFileTest, NothingReachesTheDiskUntilABlockIsFull)
{
    CMXTimeIndex<Element> index;
    Prepare(index, 8);
    for (uint64_t n = 0; n < 8; ++n)
        ASSERT_TRUE(index.Append(Make(n)));
    // Eight appends exactly fill the block, but nothing is written until the next append, so no
    // file exists yet.
    EXPECT_TRUE(index.FilePath().empty());
    EXPECT_EQ(FilesInFolder(), 0u);
    // Elements still in the writer's block are read without any file.
    Element element{};
    // An element still in the in-memory block is read from that block directly, with no file
    // involved.
    EXPECT_GE(index.Get(5, element), 0);
    EXPECT_EQ(element.payload, 5u);
    ASSERT_TRUE(index.Append(Make(8)));
    // The ninth append writes the full block to a new work file named with a counter and the index
    // name. FileSize then counts those 8 elements, and FinishWriting adds the ninth.
    EXPECT_EQ(index.FilePath(), m_dir.File("_MX70_WORK_0$$_MX_TEST_$$.idx"));
    EXPECT_EQ(index.FileSize(), 8 * sizeof(Element));
    ASSERT_TRUE(index.FinishWriting());
    EXPECT_EQ(index.FileSize(), 9 * sizeof(Element));
    // The file's name is removed right after it is opened, so the folder stays empty while the
    // index still uses the open file.
    EXPECT_EQ(FilesInFolder(), 0u) << "the file's name is removed as soon as it is made";
    index.Close();
    EXPECT_EQ(FilesInFolder(), 0u);
}

TEST_F(IndexFileTest, FinishingAShortIndexCreatesItsFile)
{
    CMXBaseIndex<Element> index;
    Prepare(index, 8);
    index.Append(Make(0));
    // FinishWriting writes even a partial block. After that the index is read-only: Append fails
    // and Get past the length returns -1.
    ASSERT_TRUE(index.FinishWriting());
    EXPECT_EQ(index.FileSize(), sizeof(Element));
    EXPECT_FALSE(index.Append(Make(1)));  // read-only now
    Element element{};
    EXPECT_EQ(index.Get(1, element), -1);
}

// Each index has a file of its own, though both were made under the same
// name (it is free again as soon as a file has been made).
TEST_F(IndexFileTest, TwoIndexesGetTheirOwnFilesAndCreateDeletesTheOld)
{
    CMXBaseIndex<Element> first, second;
    Prepare(first, 2);
    Prepare(second, 2);
    for (uint64_t n = 0; n < 3; ++n) {
        first.Append(Make(n));
        second.Append(Make(n + 100));
    }
    // Both files take counter 0 under the same name, because the first file's name was removed as
    // soon as it was made, freeing the name for the second.
    EXPECT_EQ(first.FilePath(), m_dir.File("_MX70_WORK_0$$_MX_TEST_$$.idx"));
    EXPECT_EQ(second.FilePath(), m_dir.File("_MX70_WORK_0$$_MX_TEST_$$.idx"));
    ASSERT_TRUE(first.FinishWriting());
    ASSERT_TRUE(second.FinishWriting());
    Element element{};
    ASSERT_GE(first.Get(2, element), 0);
    EXPECT_EQ(element.payload, 2u);
    ASSERT_GE(second.Get(2, element), 0);
    EXPECT_EQ(element.payload, 102u);
    // Create on an index already in use drops its old file and resets its length to zero. An empty
    // name gives the work file the suffix "_.tmp".
    ASSERT_TRUE(first.Create("", 2));
    EXPECT_EQ(FilesInFolder(), 0u);
    EXPECT_EQ(first.Length(), 0u);
    for (uint64_t n = 0; n < 3; ++n)
        first.Append(Make(n));
    EXPECT_EQ(first.FilePath(), m_dir.File("_MX70_WORK_0_.tmp"));  // an index without a name
}

TEST_F(IndexFileTest, PlantedLinkIsNeverFollowed)
{
    std::string target = m_dir.File("victim");
    test::WriteFileBytes(target, "keep");
    // The link takes the name the index would pick with counter 0.
    ASSERT_EQ(::symlink(target.c_str(), m_dir.File("_MX70_WORK_0$$_MX_TEST_$$.idx").c_str()), 0);
    CMXBaseIndex<Element> index;
    Prepare(index, 2);
    for (uint64_t n = 0; n < 5; ++n)
        index.Append(Make(n));
    // The index does not open through an existing name; it moves on to counter 1, and the file the
    // link points to keeps its content.
    EXPECT_EQ(index.FilePath(), m_dir.File("_MX70_WORK_1$$_MX_TEST_$$.idx"));
    EXPECT_EQ(test::ReadFileBytes(target), "keep");
}

TEST_F(IndexFileTest, SetSurvivesReplacementOfItsPage)
{
    for (int mode : {0, 1}) {
        CMXBaseIndex<Element> index;
        Prepare(index, 16, mode);
        for (uint64_t n = 0; n < 1000; ++n)
            index.Append(Make(n));
        ASSERT_TRUE(index.FinishWriting());
        Element changed = Make(5000);
        // The index holds 1000 elements in pages of 16. After Set on element 37, reads at six
        // distant positions cycle other pages through memory, so reading 37 again shows whether
        // its change was written back, in both modes.
        ASSERT_TRUE(index.Set(37, changed));
        Element element{};
        for (uint64_t far : {500u, 900u, 700u, 300u, 999u, 100u})
            ASSERT_GE(index.Get(far, element), 0);
        ASSERT_GE(index.Get(37, element), 0);
        EXPECT_EQ(element.payload, 5000u) << "mode " << mode;
        // Set accepts only positions below the length; 1000 is one past the last element.
        EXPECT_FALSE(index.Set(1000, changed));
    }
}

TEST_F(IndexFileTest, SetInTheBlockBeingFilledIsKeptWhenTheBlockIsWritten)
{
    CMXBaseIndex<Element> index;
    Prepare(index, 8);
    // With blocks of 8, eleven appends leave elements 8 to 10 in the writer's block, not yet on
    // disk.
    for (uint64_t n = 0; n < 11; ++n)
        index.Append(Make(n));
    ASSERT_TRUE(index.Set(9, Make(777)));  // element 9 is in the writer's block
    for (uint64_t n = 11; n < 40; ++n)
        index.Append(Make(n));
    Element element{};
    // Reading far positions brings other pages in, so element 9 has to be read from the file,
    // where the Set value must have been kept.
    for (uint64_t far : {39u, 0u, 30u})
        index.Get(far, element);
    ASSERT_GE(index.Get(9, element), 0);
    EXPECT_EQ(element.payload, 777u);
}

// Random reads, writes and appends in both modes against a plain array.
TEST_F(IndexFileTest, AgreesWithAnArray)
{
    for (int mode : {0, 1}) {
        CMXBaseIndex<Element> index;
        Prepare(index, 64, mode);
        std::vector<Element> model;
        std::mt19937_64 random(mode + 7);
        // Actions 0 to 2, or any action while the model is empty, append one element. Action 8
        // occasionally appends a batch. Actions 3 and 4 set an element that exists. Action 9 reads
        // a range. Anything else reads a single element.
        for (int step = 0; step < 20000; ++step) {
            uint64_t action = random() % 10;
            if (action < 3 || model.empty()) {
                model.push_back(Make(model.size()));
                ASSERT_TRUE(index.Append(model.back()));
                continue;
            }
            if (action == 8 && random() % 4 == 0) {  // a batch over block borders
                std::vector<Element> batch(random() % 150);
                for (size_t i = 0; i < batch.size(); ++i)
                    batch[i] = Make(model.size() + i);
                ASSERT_EQ(index.AppendRange(batch.data(), batch.size()), batch.size());
                model.insert(model.end(), batch.begin(), batch.end());
                continue;
            }
            // The position can run up to four past the end, so out-of-range sets, reads and ranges
            // are exercised as well.
            uint64_t n = random() % (model.size() + 5);
            Element element{};
            if (action < 5 && n < model.size()) {
                model[n].payload = static_cast<uint32_t>(random());
                ASSERT_TRUE(index.Set(n, model[n]));
            } else if (action == 9) {  // a range over page borders and past the end
                std::vector<Element> range(random() % 200);
                const uint64_t got = index.GetRange(n, range.data(), range.size());
                // GetRange returns how many elements it copied: the requested count capped at the
                // elements left after n, or zero when n is at or past the end.
                ASSERT_EQ(got, n < model.size() ? std::min<uint64_t>(range.size(), model.size() - n) : 0);
                for (uint64_t i = 0; i < got; ++i)
                    ASSERT_EQ(range[i].payload, model[n + i].payload) << "mode " << mode << " range at " << n;
            } else if (n < model.size()) {
                ASSERT_GE(index.Get(n, element), 0) << "mode " << mode << " element " << n;
                ASSERT_EQ(element.payload, model[n].payload) << "mode " << mode << " element " << n;
            } else {
                ASSERT_EQ(index.Get(n, element), -1);
            }
        }
        ASSERT_TRUE(index.FinishWriting());
        // After FinishWriting, every element is read back from last to first, so page replacement
        // is checked in the reverse direction too.
        for (uint64_t n = model.size(); n-- > 0;) {
            Element element{};
            ASSERT_GE(index.Get(n, element), 0);
            ASSERT_EQ(element.payload, model[n].payload) << "mode " << mode << " element " << n;
        }
    }
}

TEST_F(IndexFileTest, FindByTime)
{
    CMXTimeIndex<Element> index;
    Prepare(index, 4);
    // An empty index has no answer for any time.
    EXPECT_EQ(index.FindByTime(100), std::nullopt);
    for (uint64_t n = 1; n <= 50; ++n)
        index.Append(Make(n));  // times 10..500
    struct Case {
        uint64_t time;
        uint64_t expected;
    };
    // FindByTime returns the last element whose time is at or before the given time, and element 0
    // when the time precedes all of them. For example, 255 lands on element 24 with time 250, and
    // 15 lands on element 0 with time 10.
    for (Case c : {Case{0, 0}, {9, 0}, {10, 0}, {15, 0}, {20, 1}, {255, 24}, {500, 49}, {100000, 49}})
        EXPECT_EQ(index.FindByTime(c.time), c.expected) << c.time;
    ASSERT_TRUE(index.FinishWriting());
    EXPECT_EQ(index.FindByTime(255), 24u);
}

TEST_F(IndexFileTest, FindByValue)
{
    CMXIndex<Element> index;
    Prepare(index, 4);
    for (uint64_t n = 0; n < 30; ++n)
        index.Append(Make(n));  // values 0, 2, 4, ...
    // Values are 2n, so 28 is found at element 14. The missing 29 reports element 15, the first
    // element with a larger value.
    IndexSearchResult hit = index.FindByValue(28);
    EXPECT_TRUE(hit.found);
    EXPECT_EQ(hit.element, 14u);
    IndexSearchResult miss = index.FindByValue(29);
    EXPECT_FALSE(miss.found);
    EXPECT_EQ(miss.element, 15u);
    EXPECT_FALSE(index.FindByValue(1000).found);
    EXPECT_EQ(index.ValueOf(3), 6u);
}

TEST_F(IndexFileTest, BufferBeyondFourGigabytesIsRefused)
{
    CMXBaseIndex<Element> index;
    index.SetTempFolder(m_dir.Path());
    // The requested block size is one element over 4 GiB of buffer, (4 << 30) / 16 + 1 elements,
    // and is refused, as is a block size of zero.
    EXPECT_FALSE(index.Create("$$_MX_BIG_$$.idx", (4ull << 30) / sizeof(Element) + 1));
    EXPECT_FALSE(index.Create("$$_MX_ZERO_$$.idx", 0));
}

TEST_F(IndexFileTest, FileErrorFailsTheAppendWithOneMessage)
{
    CMXBaseIndex<Element> index;
    PrepareUnwritable(index, 2);
    // With blocks of 2, the first two appends stay in memory and succeed. The third needs the
    // block written to the missing folder, so it fails with one message naming the folder, and the
    // length stays at 2.
    EXPECT_TRUE(index.Append(Make(0)));
    EXPECT_TRUE(index.Append(Make(1)));
    EXPECT_FALSE(index.Append(Make(2)));
    ASSERT_EQ(m_notifier.messages.size(), 1u);
    EXPECT_NE(m_notifier.messages[0].find("no-such-folder"), std::string::npos);
    EXPECT_EQ(index.Length(), 2u);
}

TEST_F(IndexFileTest, FileErrorStopsABatchAfterWhatFitsInTheBlock)
{
    CMXBaseIndex<Element> index;
    PrepareUnwritable(index, 3);
    const std::vector<Element> batch{Make(0), Make(1), Make(2), Make(3), Make(4)};
    // A batch of five fills the three-element block, then the block write fails, so only those
    // three elements count and exactly one message is posted.
    EXPECT_EQ(index.AppendRange(batch.data(), batch.size()), 3u);
    EXPECT_EQ(index.Length(), 3u);
    EXPECT_EQ(m_notifier.messages.size(), 1u);
}

TEST_F(IndexFileTest, ReaderAndLoaderThreadsUnderTheLock)
{
    CMXIndex<Element> index;
    Prepare(index, 32);
    std::mutex lock;
    constexpr uint64_t kCount = 20000;
    // The loader appends under the shared mutex, which Append takes when given it.
    std::thread loader([&] {
        for (uint64_t n = 0; n < kCount; ++n)
            index.Append(Make(n), &lock);
    });
    uint64_t checked = 0;
    while (checked < 2000) {
        uint64_t length;
        {
            // The length is read under the same mutex so that it never reflects an append still in
            // progress.
            std::lock_guard guard(lock);
            length = index.Length();
        }
        if (length == 0)
            continue;
        // Stepping by 7919 modulo the current length spreads the reads over the whole index rather
        // than just its newest elements.
        uint64_t n = (checked * 7919) % length;
        Element element{};
        // Get takes the same mutex, so a read never interleaves with an append; each payload must
        // equal its position.
        ASSERT_GE(index.Get(n, element, &lock), 0);
        ASSERT_EQ(element.payload, n);
        ++checked;
    }
    loader.join();
    // After the join, every append has completed, so the length must equal the full count.
    EXPECT_EQ(index.Length(), kCount);
}

}  // namespace
}  // namespace lumo
