// The task table: item 0, keys by name or by ids, context numbers per
// (thread id, process id) pair, clearing, and registration from many threads.

#include "platform/Exceptions.h"
#include "routing/CRoutedProcData.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace lumo {
namespace {

// ContextOf maps the item's context number back to its (thread, process) pair. The test fails if
// the number is unknown.
std::pair<uint32_t, uint32_t> ContextOf(const CRoutedProcData& table, int32_t index)
{
    uint32_t thread = 0, process = 0;
    EXPECT_TRUE(table.Context(table.Item(index).contextNumber, thread, process));
    return {thread, process};
}

// Item 0 is "<Unknown>", with kNoTaskId for both ids. Item and ItemName throw for any other index
// on a new table, and Context returns false for unknown numbers.
TEST(TaskTableTest, ANewTableHoldsOnlyTheUnknownTask)
{
    CRoutedProcData table;
    ASSERT_EQ(table.Count(), 1u);
    EXPECT_EQ(table.ItemName(0), "<Unknown>");
    EXPECT_EQ(ContextOf(table, 0), std::make_pair(kNoTaskId, kNoTaskId));
    EXPECT_FALSE(table.IsFilled());
    EXPECT_THROW(table.Item(1), InvalidArgumentException);
    EXPECT_THROW(table.ItemName(-1), InvalidArgumentException);
    uint32_t thread = 0, process = 0;
    EXPECT_FALSE(table.Context(1, thread, process));
    EXPECT_FALSE(table.Context(-1, thread, process));
}

// Register takes the process id first, then the thread id. Keyed by name, "worker" is always item
// 1, and each new process appends its pair. Process 20 with thread 201 adds no pair, but the
// item's context becomes (201, 20).
TEST(TaskTableTest, TheSameNameWithAnotherProcessAddsThePairToTheOneItem)
{
    CRoutedProcData table;
    EXPECT_EQ(table.Register(10, 100, "worker", false), 1);
    EXPECT_EQ(table.Register(20, 200, "worker", false), 1);
    EXPECT_EQ(table.Register(20, 201, "worker", false), 1) << "a known process adds no pair";
    ASSERT_EQ(table.Count(), 2u);
    CRoutedProcItem item = table.Item(1);
    EXPECT_EQ(item.processIds, (std::vector<uint32_t>{10, 20}));
    EXPECT_EQ(item.threadIds, (std::vector<uint32_t>{100, 200}));
    EXPECT_EQ(ContextOf(table, 1), std::make_pair(201u, 20u)) << "the last pair's context";
    // Four contexts: item 0's, plus (100, 10), (200, 20) and (201, 20).
    EXPECT_EQ(table.ContextCount(), 4u);
}

// Keyed by ids, other ids give a new item even with the same name, and repeated ids give the old
// index back. "other" with the same ids gets item 3.
TEST(TaskTableTest, KeyedByIdsTheSameNameWithOtherIdsIsAnotherItem)
{
    CRoutedProcData table;
    EXPECT_EQ(table.Register(10, 100, "worker", true), 1);
    EXPECT_EQ(table.Register(20, 200, "worker", true), 2);
    EXPECT_EQ(table.Register(10, 100, "worker", true), 1);
    EXPECT_EQ(table.Register(10, 100, "other", true), 3);
    EXPECT_EQ(table.Count(), 4u);
    EXPECT_EQ(table.ItemName(2), "worker");
    // Items 1 and 3 share the context of (100, 10).
    EXPECT_EQ(table.Item(1).contextNumber, table.Item(3).contextNumber);
    // Context numbers belong to the (thread, process) pair and not to the item.
    EXPECT_NE(table.Item(1).contextNumber, table.Item(2).contextNumber);
}

// Clear keeps item 0 and its context, so both counts are 1, and the next Register gets index 1
// again.
TEST(TaskTableTest, ClearLeavesItemZeroAndDropsTheFilledFlag)
{
    CRoutedProcData table;
    table.Register(1, 1, "a", false);
    table.Register(2, 2, "b", false);
    table.SetFilled(true);
    table.Clear();
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(table.ContextCount(), 1u);
    EXPECT_EQ(table.ItemName(0), "<Unknown>");
    EXPECT_FALSE(table.IsFilled());
    EXPECT_EQ(table.Register(2, 2, "b", false), 1);
}

// Four threads register the same 50 tasks 20 times each. Each name gets one index, seen alike by
// all threads, so the count is 51 with item 0.
TEST(TaskTableTest, ThreadsRegisteringTheSameTasksGetTheSameIndexes)
{
    CRoutedProcData table;
    constexpr int kTasks = 50;
    std::vector<std::vector<int32_t>> seen(4, std::vector<int32_t>(kTasks));
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (int n = 0; n < kTasks; ++n)
                    seen[t][size_t(n)] = table.Register(uint32_t(n), uint32_t(n), std::to_string(n), false);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(table.Count(), size_t(kTasks + 1));
    for (size_t t = 1; t < seen.size(); ++t)
        EXPECT_EQ(seen[t], seen[0]);
    for (int n = 0; n < kTasks; ++n)
        EXPECT_EQ(table.ItemName(seen[0][size_t(n)]), std::to_string(n));
}

}  // namespace
}  // namespace lumo
