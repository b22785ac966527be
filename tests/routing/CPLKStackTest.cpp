// The lock-guarded stack under the call stacks.

#include "routing/CPLKStack.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace lumo {
namespace {

// PopOrPeek with false only reads the top, so the count stays 3. Contains with true pushes a
// missing value on top.
TEST(CPLKStack, PushPopPeekBottomAndContains)
{
    CPLKStack<int> stack;
    int value = 0;
    EXPECT_FALSE(stack.PopOrPeek(value, false));
    stack.Push(1);
    stack.Push(2);
    stack.PushBottom(0);
    EXPECT_EQ(stack.GetCount(), 3);
    EXPECT_TRUE(stack.PopOrPeek(value, false));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(stack.GetCount(), 3);

    EXPECT_TRUE(stack.Contains(0, false));
    EXPECT_FALSE(stack.Contains(7, false));
    EXPECT_EQ(stack.GetCount(), 3);
    EXPECT_TRUE(stack.Contains(7, true));  // added on top
    std::vector<int> popped;
    while (stack.PopOrPeek(value, true))
        popped.push_back(value);
    // PushBottom put 0 under 1 and 2, and Contains put 7 above all, so a full pop gives 7, 2, 1,
    // 0.
    EXPECT_EQ(popped, (std::vector<int>{7, 2, 1, 0}));
}

TEST(CPLKStack, PushUnderTheCallersLock)
{
    CPLKStack<int> stack;
    stack.Lock();
    // The second argument true tells Push that the caller already holds the lock.
    stack.Push(5, true);  // would deadlock if it took the lock again
    stack.Unlock();
    int value = 0;
    EXPECT_TRUE(stack.PopOrPeek(value, true));
    EXPECT_EQ(value, 5);
}

// Four threads add distinct values through Contains: 4 × 5000 makes 20000 entries, and the count
// shows none was lost.
TEST(CPLKStack, LockedPushesFromThreadsAllArrive)
{
    CPLKStack<int> stack;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&stack, t] {
            for (int i = 0; i < 5000; ++i)
                stack.Contains(t * 5000 + i, true);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(stack.GetCount(), 20000);
}

TEST(CPLKStack, WithoutTheLockASingleThreadStillWorks)
{
    CPLKStack<const char*> stack;
    // With the lock switched off, Lock and Unlock do nothing, so two Locks in a row return at
    // once.
    stack.SetUseLock(false);
    stack.Lock();  // no lock taken: a second Lock() does not block
    stack.Lock();
    stack.Push("f");
    const char* value = nullptr;
    EXPECT_TRUE(stack.PopOrPeek(value, true));
    EXPECT_STREQ(value, "f");
    stack.Unlock();
    stack.Unlock();
}

}  // namespace
}  // namespace lumo
