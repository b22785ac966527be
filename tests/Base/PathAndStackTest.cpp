// The path helpers and the lock-guarded stack.

#include "Base/CPLKException.h"
#include "Base/CPLKStack.h"
#include "Base/IO/PLKPathUtils.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace lumo {
namespace {

TEST(PLKPathUtils, IsAbsolute)
{
    struct Case {
        const char16_t* path;
        bool absolute;
    };
    // In these cases a leading '/' makes a path absolute, and so does a colon anywhere, even
    // mid-path as in dir/C:x. A leading backslash, UNC form included, does not.
    const Case cases[] = {
        {u"/usr/lib", true}, {u"C:", true},     {u"C:\\dir", true}, {u"dir/C:x", true},
        {u"\\\\server\\share", false},          {u"\\dir", false},  {u"a/b", false},
        {u"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLKIsAbsolutePath(c.path), c.absolute) << std::u16string(c.path).size();
}

TEST(PLKPathUtils, DirectoryPart)
{
    struct Case {
        const char16_t* path;
        const char16_t* directory;
    };
    // The directory is everything before the last '/' or '\'. After a drive letter the separator
    // is kept, so C:\file gives C:\, and a bare drive stays as it is. A single leading '/' gives
    // an empty string, and a trailing separator is dropped.
    const Case cases[] = {
        {u"C:", u"C:"},          {u"C:\\file", u"C:\\"},   {u"C:/file", u"C:/"},
        {u"file", u""},          {u"a/b/c", u"a/b"},       {u"a\\b/c", u"a\\b"},
        {u"C:\\dir\\f", u"C:\\dir"}, {u"/file", u""},      {u"dir\\", u"dir"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLKDirectoryPart(c.path), c.directory);
}

TEST(PLKPathUtils, Combine)
{
    struct Case {
        const char16_t* base;
        const char16_t* relative;
        const char16_t* combined;
    };
    // An absolute relative part replaces the base whole. Otherwise a backslash joins the two, and
    // it is added only when the base does not already end in one.
    const Case cases[] = {
        {u"C:\\dir", u"f.c", u"C:\\dir\\f.c"},
        {u"C:\\dir\\", u"f.c", u"C:\\dir\\f.c"},
        {u"C:\\dir", u"D:\\other\\f.c", u"D:\\other\\f.c"},
        {u"C:\\dir", u"/abs/f.c", u"/abs/f.c"},
        {u"rel", u"sub\\f.c", u"rel\\sub\\f.c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLKCombinePath(c.base, c.relative), c.combined);
}

TEST(PLKPathUtils, NullPathsAreRefused)
{
    // Each path argument is checked for null, and both sides of a combine are checked.
    EXPECT_THROW(PLKIsAbsolutePath(nullptr), CPLKArgumentException);
    EXPECT_THROW(PLKDirectoryPart(nullptr), CPLKArgumentException);
    EXPECT_THROW(PLKCombinePath(nullptr, u"a"), CPLKArgumentException);
    EXPECT_THROW(PLKCombinePath(u"a", nullptr), CPLKArgumentException);
}

TEST(CPLKStack, PushPopPeekBottomAndContains)
{
    CPLKStack<int> stack;
    int value = 0;
    // The second argument chooses pop (true) or peek (false). On an empty stack PopOrPeek returns
    // false.
    EXPECT_FALSE(stack.PopOrPeek(value, false));
    stack.Push(1);
    stack.Push(2);
    // PushBottom puts 0 under 1 and 2, so the top stays 2 and the count becomes 3.
    stack.PushBottom(0);
    EXPECT_EQ(stack.GetCount(), 3);
    EXPECT_TRUE(stack.PopOrPeek(value, false));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(stack.GetCount(), 3);

    EXPECT_TRUE(stack.Contains(0, false));
    EXPECT_FALSE(stack.Contains(7, false));
    EXPECT_EQ(stack.GetCount(), 3);
    // With true, Contains pushes a missing value on top, which is why 7 pops first.
    EXPECT_TRUE(stack.Contains(7, true));  // added on top
    std::vector<int> popped;
    while (stack.PopOrPeek(value, true))
        popped.push_back(value);
    EXPECT_EQ(popped, (std::vector<int>{7, 2, 1, 0}));
}

TEST(CPLKStack, PushUnderTheCallersLock)
{
    CPLKStack<int> stack;
    stack.Lock();
    // The true argument tells Push that the caller already holds the lock.
    stack.Push(5, true);  // would deadlock if it took the lock again
    stack.Unlock();
    int value = 0;
    EXPECT_TRUE(stack.PopOrPeek(value, true));
    EXPECT_EQ(value, 5);
}

TEST(CPLKStack, LockedPushesFromThreadsAllArrive)
{
    CPLKStack<int> stack;
    std::vector<std::thread> threads;
    // Contains with true checks and pushes as one locked step. All 20000 distinct values from the
    // four threads must therefore arrive.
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
    // With the lock switched off, Lock and Unlock do nothing, so nested calls on one thread do not
    // block.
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
