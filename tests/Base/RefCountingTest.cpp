// Reference counting, buffers, the allocation helpers and the locks.

#include "Base/CPLKAtomic.h"
#include "Base/CPLKException.h"
#include "Base/CPLKMutex.h"
#include "Base/CPLKRefBuffer.h"
#include "Base/CPLKRefObject.h"
#include "Base/CPLKRefPtr.h"
#include "Base/PLKMemory.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace lumo {
namespace {

// Counts its deletions in a counter that outlives it.
class Tracked : public CPLKRefObject {
public:
    // Keeps a reference to a counter owned by the test, so the deletion can be checked after the
    // object is gone.
    explicit Tracked(int& deletions) : m_deletions(deletions) {}

protected:
    // The destructor is protected, so these objects cannot be deleted from outside and go only
    // through Release.
    ~Tracked() override { ++m_deletions; }

private:
    int& m_deletions;
};

TEST(CPLKRefObject, ReleasingTheLastReferenceDeletesExactlyOnce)
{
    int deletions = 0;
    // A new object starts with one reference, which belongs to whoever called new.
    auto* object = new Tracked(deletions);
    EXPECT_EQ(object->GetRefCount(), 1);
    EXPECT_EQ(object->AddRef(), 2);
    EXPECT_EQ(object->Release(), 1);
    EXPECT_EQ(deletions, 0);
    // Release returns the remaining count. Dropping to 0 deletes the object, and it is not touched
    // afterwards.
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(deletions, 1);
}

TEST(CPLKRefPtr, AdoptsSharesAndReleases)
{
    int deletions = 0;
    {
        // Constructing from a raw pointer adopts the first reference without adding one. A copy
        // adds one, and a move transfers it and leaves the source empty.
        CPLKRefPtr<Tracked> first(new Tracked(deletions));
        EXPECT_EQ(first->GetRefCount(), 1);
        CPLKRefPtr<Tracked> copy = first;
        EXPECT_EQ(first->GetRefCount(), 2);
        CPLKRefPtr<Tracked> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(first->GetRefCount(), 2);
        // Converting to a base-class pointer shares the same count, raising it to 3.
        CPLKRefPtr<CPLKRefObject> base = first;
        EXPECT_EQ(base->GetRefCount(), 3);
        moved.Reset();
        base = CPLKRefPtr<CPLKRefObject>();
        EXPECT_EQ(first->GetRefCount(), 1);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(CPLKRefPtr, ShareAddsAReferenceAndDetachHandsItOver)
{
    int deletions = 0;
    auto* object = new Tracked(deletions);
    {
        // Share adds a reference instead of adopting one, so the object survives when the shared
        // pointer goes out of scope.
        auto shared = CPLKRefPtr<Tracked>::Share(object);
        EXPECT_EQ(object->GetRefCount(), 2);
    }
    EXPECT_EQ(object->GetRefCount(), 1);
    CPLKRefPtr<Tracked> holder(object);
    // Detach gives up the reference without releasing it. The caller must then release it by hand.
    Tracked* raw = holder.Detach();
    EXPECT_EQ(raw->Release(), 0);
    EXPECT_EQ(deletions, 1);
}

TEST(CPLKRefBuffer, AllocatesZeroFillsAndAddresses)
{
    CPLKRefPtr<CPLKRefBuffer> buffer(new CPLKRefBuffer);
    // A fresh buffer has no data, so PointerAt(0) is null.
    EXPECT_EQ(buffer->PointerAt(0), nullptr);
    buffer->ZeroFill();  // no data: nothing to do
    buffer->Allocate(16);
    EXPECT_TRUE(buffer->OwnsData());
    EXPECT_EQ(buffer->GetLength(), 16u);
    buffer->ZeroFill();
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(*buffer->PointerAt(i), 0);
    *buffer->PointerAt(3) = 7;
    // After reallocating, the length is 4 and PointerAt addresses consecutive bytes from the new
    // start.
    buffer->Allocate(4);  // replaces the earlier data
    EXPECT_EQ(buffer->GetLength(), 4u);
    EXPECT_EQ(buffer->PointerAt(2), buffer->PointerAt(0) + 2);
}

TEST(CPLKRefBuffer, AViewLeavesForeignMemoryAlone)
{
    uint8_t foreign[4] = {1, 2, 3, 4};
    {
        // With false the buffer only views foreign, which must outlive it. ZeroFill clears just
        // the first SetLength bytes.
        CPLKRefPtr<CPLKRefBuffer> view(new CPLKRefBuffer(foreign, sizeof foreign, false));
        view->SetLength(2);
        view->ZeroFill();
        EXPECT_FALSE(view->OwnsData());
    }
    EXPECT_EQ(foreign[0], 0);
    EXPECT_EQ(foreign[1], 0);
    EXPECT_EQ(foreign[2], 3);  // beyond the length
}

TEST(PLKMemory, FailedAllocationThrowsOutOfMemoryAtTheCaller)
{
    // The exception records the caller's file and line, so the expected line is the call two lines
    // below.
    const int line = __LINE__ + 2;
    try {
        PLKAllocateArray(std::numeric_limits<size_t>::max());
        FAIL() << "no exception";
    } catch (const CPLKOutOfMemoryException& error) {
        EXPECT_EQ(error.SourceLine(), line);
        const std::u16string file = error.SourceFile();
        EXPECT_NE(file.find(u"RefCountingTest.cpp"), std::u16string::npos);
    }
    // Object allocation fails the same way. Small allocations must be freed with the matching free
    // helper.
    EXPECT_THROW(PLKAllocateObject(std::numeric_limits<size_t>::max()), CPLKOutOfMemoryException);
    uint8_t* data = PLKAllocateArray(8);
    PLKFreeArray(data);
    PLKFreeObject(PLKAllocateObject(8));
}

TEST(CPLKAtomicAndMutex, CountersHoldUnderContention)
{
    CPLKAtomic atomic;
    CPLKMutex mutex;
    int64_t guarded = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Four threads each add 20000 through the atomic and through the mutex-guarded integer, so
        // both must reach 80000.
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                atomic.Increment();
                // CPLKMutex meets std::lock_guard's requirements, so it offers lock and unlock.
                std::lock_guard<CPLKMutex> lock(mutex);
                ++guarded;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(atomic.Get(), 80000);
    EXPECT_EQ(guarded, 80000);
    // Decrement returns the new value.
    EXPECT_EQ(atomic.Decrement(), 79999);
}

}  // namespace
}  // namespace lumo
