// The call stacks of the route pass (per core key and task, made on first
// use), the per-core task timeline with its lookups and the loader's walk
// through it, and the per-core last-record memory.

#include "project/CRAFuncProp.h"
#include "routing/CRoutedCallStack.h"
#include "routing/CRoutedCoreProcTable.h"
#include "routing/CRoutedLastFunc.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>


namespace lumo {
namespace {

// Stacks are keyed by core key and then by task. A stack appears on its first Push. Contains, even
// with add set, makes no stack for a key or task not used yet.
TEST(CallStackTest, StacksAreKeptPerCoreKeyAndTask)
{
    CRAFuncProp a, b, c;
    CRoutedCallStack stacks;
    const CRAFuncProp* top = nullptr;
    EXPECT_FALSE(stacks.PopOrPeek(0, 1, top, false)) << "a key not used yet";
    EXPECT_FALSE(stacks.Contains(0, 1, &a, true)) << "contains never adds to a key not used yet";

    stacks.Push(3, 1, &a);
    stacks.Push(3, 1, &b);
    stacks.Push(3, 2, &c);
    stacks.Push(0, 1, &c);
    // KeyCount counts core keys, 3 and 0, not tasks: it is 2 after four pushes into three stacks.
    EXPECT_EQ(stacks.KeyCount(), 2u);

    ASSERT_TRUE(stacks.PopOrPeek(3, 1, top, false));
    EXPECT_EQ(top, &b);
    ASSERT_TRUE(stacks.PopOrPeek(3, 2, top, false));
    EXPECT_EQ(top, &c);
    EXPECT_FALSE(stacks.PopOrPeek(3, 7, top, false)) << "a task without a stack";
    EXPECT_FALSE(stacks.Contains(3, 7, &a, true));

    // &a sits lowest in (3, 1), so Contains looks through the whole stack and not just the top. &c
    // is missing there, so it is added only when add is true.
    EXPECT_TRUE(stacks.Contains(3, 1, &a, false));
    EXPECT_FALSE(stacks.Contains(3, 1, &c, false));
    EXPECT_TRUE(stacks.Contains(3, 1, &c, true)) << "added on top";
    ASSERT_TRUE(stacks.PopOrPeek(3, 1, top, true));
    EXPECT_EQ(top, &c);
    ASSERT_TRUE(stacks.PopOrPeek(3, 1, top, true));
    EXPECT_EQ(top, &b);
    ASSERT_TRUE(stacks.PopOrPeek(3, 1, top, true));
    EXPECT_EQ(top, &a);
    EXPECT_FALSE(stacks.PopOrPeek(3, 1, top, true)) << "empty";

    // The pointer from Stack stays valid after another task's stack is added under the same key.
    RoutedFuncStack* kept = stacks.Stack(3, 2, false);
    ASSERT_NE(kept, nullptr);
    stacks.Push(3, 9, &a);  // more stacks never move the ones there
    EXPECT_EQ(stacks.Stack(3, 2, false), kept);

    // Clear drops every key with its stacks, so a later peek finds nothing.
    stacks.Clear();
    EXPECT_EQ(stacks.KeyCount(), 0u);
    EXPECT_FALSE(stacks.PopOrPeek(0, 1, top, false));
}

// CRoutedStackCore holds the stacks of one core key, one per task. PushBottom on the stack it
// hands out puts &b under &a, so pops give a and then b.
TEST(CallStackTest, StackCorePushBottomGoesBelowAll)
{
    CRAFuncProp a, b;
    CRoutedStackCore core;
    core.Push(4, &a);
    core.Stack(4, false)->PushBottom(&b);
    const CRAFuncProp* top = nullptr;
    ASSERT_TRUE(core.PopOrPeek(4, top, true));
    EXPECT_EQ(top, &a);
    ASSERT_TRUE(core.PopOrPeek(4, top, true));
    EXPECT_EQ(top, &b);
}

// Each test gets a fresh temporary folder. CreateFiles must succeed before Append can store items.
class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_timeline.SetTempFolder(m_dir.Path());
        ASSERT_TRUE(m_timeline.CreateFiles());
    }
    test::TempDir m_dir;
    CRoutedCoreProcTable m_timeline;
};

// FindByTime gives the last item at or before the asked time. 199 gives the item at 100 with task
// 0, and 50 comes before the first switch, so nothing is found. Core 64 is accepted by Append but
// stored nowhere.
TEST_F(TimelineTest, FindByTimeNamesTheTaskInForce)
{
    ASSERT_TRUE(m_timeline.Append(2, 0, 100));
    ASSERT_TRUE(m_timeline.Append(2, 5, 200));
    ASSERT_TRUE(m_timeline.Append(2, 7, 300));
    EXPECT_TRUE(m_timeline.Append(64, 1, 100)) << "cores above 63 are ignored";
    EXPECT_EQ(m_timeline.Count(2), 3u);

    struct Case {
        uint64_t time;
        bool found;
        uint64_t itemTime;
        int32_t task;
    };
    const Case cases[] = {{50, false, 0, 0}, {100, true, 100, 0}, {199, true, 100, 0},
                          {200, true, 200, 5}, {1000, true, 300, 7}};
    for (const Case& c : cases) {
        uint64_t itemTime = 0;
        int32_t task = -2;
        EXPECT_EQ(m_timeline.FindByTime(2, c.time, itemTime, task), c.found) << c.time;
        if (c.found) {
            EXPECT_EQ(itemTime, c.itemTime) << c.time;
            EXPECT_EQ(task, c.task) << c.time;
        }
    }
    uint64_t time = 0;
    int32_t task = 0;
    EXPECT_FALSE(m_timeline.FindByTime(3, 1000, time, task)) << "a core without items";
    EXPECT_FALSE(m_timeline.FindByTime(64, 1000, time, task));
    // ReadItem takes an index within the core's list. Index 1 is (200, task 5), and index 3 is
    // past the count of 3.
    ASSERT_TRUE(m_timeline.ReadItem(2, 1, time, task));
    EXPECT_EQ(time, 200u);
    EXPECT_EQ(task, 5);
    EXPECT_FALSE(m_timeline.ReadItem(2, 3, time, task));
}

// AdvanceTo gives the task in force on the core at the given time, or -1 before the core's first
// switch and for cores with no items or above 63.
TEST_F(TimelineTest, TheLoaderWalkKeepsTheTaskInForceAfterTheLastSwitch)
{
    ASSERT_TRUE(m_timeline.Append(0, 0, 10));
    ASSERT_TRUE(m_timeline.Append(0, 4, 20));
    ASSERT_TRUE(m_timeline.Append(1, 6, 15));
    m_timeline.Rewind();
    EXPECT_EQ(m_timeline.AdvanceTo(0, 5), -1) << "before the core's first switch";
    EXPECT_EQ(m_timeline.AdvanceTo(1, 5), -1);
    EXPECT_EQ(m_timeline.AdvanceTo(0, 10), 0);
    EXPECT_EQ(m_timeline.AdvanceTo(0, 19), 0);
    EXPECT_EQ(m_timeline.AdvanceTo(1, 16), 6);
    EXPECT_EQ(m_timeline.AdvanceTo(0, 25), 4);
    EXPECT_EQ(m_timeline.AdvanceTo(0, 99), 4) << "the last task stays in force";
    EXPECT_EQ(m_timeline.AdvanceTo(2, 99), -1) << "a core without items";
    EXPECT_EQ(m_timeline.AdvanceTo(70, 99), -1);
    // Rewind resets each core's walk, so time 12 gives task 0 again even though the walk had
    // passed 20.
    m_timeline.Rewind();
    EXPECT_EQ(m_timeline.AdvanceTo(0, 12), 0) << "a new pass starts from the first switch";
}

TEST_F(TimelineTest, ClearEmptiesEveryListAndTheFilledFlag)
{
    ASSERT_TRUE(m_timeline.Append(5, 1, 10));
    m_timeline.SetFilled(true);
    m_timeline.Clear();
    EXPECT_FALSE(m_timeline.IsFilled());
    EXPECT_EQ(m_timeline.Count(5), 0u);
    // Clear also drops the files, so Append fails until CreateFiles runs again.
    EXPECT_FALSE(m_timeline.Append(5, 1, 10)) << "no file until the files are made again";
    ASSERT_TRUE(m_timeline.CreateFiles());
    EXPECT_TRUE(m_timeline.Append(5, 1, 10));
}

TEST(LastFuncTest, EntriesStartEmptyAndIgnoreCoresAbove63)
{
    CRAFuncProp f;
    CRoutedLastFunc last;
    // An entry starts with task -1 and no function.
    EXPECT_EQ(last.Entry(63).task, -1);
    EXPECT_EQ(last.Entry(63).function, nullptr);
    last.Set(63, {2, &f, 100, 7});
    // Core 64 is outside the table, so this Set changes nothing. Record is the initializer's
    // fourth field, read back as 7.
    last.Set(64, {3, &f, 200, 8});
    EXPECT_EQ(last.Entry(63).record, 7u);
    last.Reset();
    EXPECT_EQ(last.Entry(63).function, nullptr);
}

}  // namespace
}  // namespace lumo
