// The route item list: the item layout, pending items per core and task and
// their back-fill, items on disk, time lookups and a file that cannot be made.

#include "project/CRAFuncProp.h"
#include "routing/CRoutedItemList.h"

#include "support/HexFixture.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lumo {
namespace {

class RouteItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_list.SetTempFolder(m_dir.Path());
        ASSERT_TRUE(m_list.Open("$$_MX_ROUTE_$$.idx"));
    }
    void Add(const CRAFuncProp* function, uint32_t core, int32_t task)
    {
        uint32_t n = static_cast<uint32_t>(m_list.Count());
        ASSERT_TRUE(m_list.Add(n, function, 100 * uint64_t(n), core, task));
    }
    const CRAFuncProp* FunctionAt(uint64_t position)
    {
        stRoutedItem item;
        EXPECT_TRUE(m_list.Read(position, item)) << position;
        return m_list.Function(item.function);
    }

    test::TempDir m_dir;
    CRoutedItemList m_list;
    CRAFuncProp m_caller, m_callee;
};

TEST_F(RouteItemTest, ItemBytesMatchTheHandBuiltFixture)
{
    const std::vector<uint8_t> expected = test::LoadHexFixture("routed_item.hex");
    ASSERT_EQ(m_list.FunctionId(&m_caller), 1u);
    stRoutedItem item;
    item.recordNumber = 16;
    item.function = m_list.FunctionId(&m_caller);
    item.time = 0x123456789ABC;
    item.core = 65;
    item.task = 2;
    std::vector<uint8_t> bytes(sizeof item);
    std::memcpy(bytes.data(), &item, sizeof item);
    EXPECT_EQ(bytes, expected);
    ASSERT_TRUE(m_list.Add(item));
    EXPECT_EQ(m_list.PendingList(1).Flag(2), false) << "core 65 is core 1; the item has a function";
}

// Items without function at 3 and 5, with one at 4 between them (same core
// and task): the item at 4 clears the pending flag, the item at 5 sets it
// again, and the back-fill reaches both 3 and 5.
TEST_F(RouteItemTest, BackFillReachesEveryPendingItemOfItsCoreAndTask)
{
    Add(&m_caller, 0, 1);  // 0
    Add(&m_caller, 0, 1);  // 1
    Add(&m_caller, 0, 1);  // 2
    Add(nullptr, 0, 1);    // 3
    EXPECT_TRUE(m_list.IsPending(0, 1));
    Add(&m_callee, 0, 1);  // 4
    EXPECT_FALSE(m_list.IsPending(0, 1));
    Add(nullptr, 0, 1);  // 5
    EXPECT_TRUE(m_list.IsPending(0, 1));
    EXPECT_EQ(m_list.PendingList(0).Count(1), 2u);

    ASSERT_TRUE(m_list.BackFill(0, 1, &m_caller));
    EXPECT_EQ(FunctionAt(3), &m_caller);
    EXPECT_EQ(FunctionAt(4), &m_callee);
    EXPECT_EQ(FunctionAt(5), &m_caller);
    EXPECT_FALSE(m_list.IsPending(0, 1));
    EXPECT_EQ(m_list.PendingList(0).Count(1), 0u);
}

TEST_F(RouteItemTest, PendingItemsOfOtherCoresAndTasksStayPending)
{
    Add(nullptr, 0, 1);   // 0
    Add(nullptr, 1, 1);   // 1
    Add(nullptr, 0, 2);   // 2
    Add(nullptr, 0, -1);  // 3: no task table
    Add(nullptr, 64, 1);  // 4: core 64 is core 0
    ASSERT_TRUE(m_list.BackFill(0, 1, &m_callee));
    EXPECT_EQ(FunctionAt(0), &m_callee);
    EXPECT_EQ(FunctionAt(4), &m_callee);
    for (uint64_t p : {1, 2, 3})
        EXPECT_EQ(FunctionAt(p), nullptr) << p;
    EXPECT_TRUE(m_list.IsPending(1, 1));
    EXPECT_TRUE(m_list.IsPending(0, 2));
    EXPECT_TRUE(m_list.IsPending(0, -1));
    EXPECT_FALSE(m_list.IsPending(0, 7)) << "a task never seen";
    ASSERT_TRUE(m_list.BackFill(0, -1, &m_caller));
    EXPECT_EQ(FunctionAt(3), &m_caller);
}

TEST_F(RouteItemTest, BackFillOutsideTheCoresReportsFalse)
{
    Add(nullptr, 0, 1);
    EXPECT_FALSE(m_list.BackFill(64, 1, &m_caller));
    EXPECT_FALSE(m_list.BackFill(-1, 1, &m_caller));
    EXPECT_TRUE(m_list.IsPending(0, 1));
    EXPECT_TRUE(m_list.BackFill(0, 9, &m_caller)) << "nothing pending is no failure";
    EXPECT_FALSE(m_list.Add(0, nullptr, 0, 0, -2)) << "not a task index";
}

// A batch lands as items added one by one would: pending positions counted
// from the items already there, and a batch stops before an item that names
// no task index, keeping the items in front of it.
TEST_F(RouteItemTest, BatchNotesPendingItemsAtTheirPositionsAndStopsAtABadTask)
{
    Add(&m_callee, 0, 1);
    const uint32_t callee = m_list.FunctionId(&m_callee);
    // Items at positions 1 to 4; those at 1, 3 and 4 have no function.
    std::vector<stRoutedItem> batch{
        {1, 0, 100, 0, 1}, {2, callee, 200, 0, 1}, {3, 0, 300, 0, 1}, {4, 0, 400, 0, 1}};
    ASSERT_TRUE(m_list.AddBatch(batch.data(), batch.size()));
    ASSERT_EQ(m_list.PendingList(0).Count(1), 3u);
    EXPECT_EQ(m_list.PendingList(0).Position(1, 0), 1u);
    EXPECT_EQ(m_list.PendingList(0).Position(1, 2), 4u);
    ASSERT_TRUE(m_list.BackFill(0, 1, &m_caller));
    EXPECT_EQ(FunctionAt(4), &m_caller);
    EXPECT_EQ(FunctionAt(2), &m_callee);

    batch[1].task = -2;
    EXPECT_FALSE(m_list.AddBatch(batch.data(), batch.size()));
    EXPECT_EQ(m_list.Count(), 6u) << "the item in front of the bad one is kept";
}

TEST_F(RouteItemTest, BackFillRewritesItemsAlreadyOnDisk)
{
    Add(nullptr, 3, 0);
    const uint64_t total = 2 * CRoutedItemList::kBlockSize + 10;
    while (m_list.Count() < total - 1)
        Add(&m_callee, 3, 1);
    Add(nullptr, 3, 0);
    ASSERT_TRUE(m_list.BackFill(3, 0, &m_caller));
    EXPECT_EQ(FunctionAt(0), &m_caller);
    EXPECT_EQ(FunctionAt(total - 1), &m_caller);
    EXPECT_EQ(FunctionAt(CRoutedItemList::kBlockSize), &m_callee);
    // Read the first item again after its page was replaced.
    EXPECT_EQ(FunctionAt(total / 2), &m_callee);
    EXPECT_EQ(FunctionAt(0), &m_caller);
    EXPECT_EQ(m_list.FindByTime(100 * 5 + 50), 5u);
}

TEST_F(RouteItemTest, OpenStartsAnEmptyListWithNothingPending)
{
    Add(nullptr, 0, 1);
    ASSERT_TRUE(m_list.Open("$$_MX_ROUTE_$$.idx"));
    EXPECT_EQ(m_list.Count(), 0u);
    EXPECT_FALSE(m_list.IsPending(0, 1));
    EXPECT_EQ(m_list.PendingList(0).Count(1), 0u);
    EXPECT_FALSE(m_list.FindByTime(0).has_value());
    EXPECT_EQ(m_list.Function(1), nullptr) << "function ids belong to one run";
}

TEST_F(RouteItemTest, AddFailsOnceTheFileCannotBeMade)
{
    test::RecordingNotifier notifier;
    CRoutedItemList list;
    list.SetTempFolder(m_dir.File("missing"));
    list.SetNotifier(&notifier);
    ASSERT_TRUE(list.Open("$$_MX_ROUTE_$$.idx"));
    for (uint64_t n = 0; n < CRoutedItemList::kBlockSize; ++n)
        ASSERT_TRUE(list.Add(uint32_t(n), &m_caller, n, 0, 0));
    EXPECT_FALSE(list.Add(0, &m_caller, 0, 0, 0));
    EXPECT_EQ(notifier.messages.size(), 1u);
}

}  // namespace
}  // namespace lumo
