// The measurement thread's queue: chunks are worked through in the order
// given while the caller goes on, a caller can wait until a chunk it wants
// to reuse is done, and a failure skips every later chunk.

#include "analysis/MeasurementThread.h"
#include "analysis/Measurements.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace lumo {
namespace {

using ::testing::ElementsAre;

// Records the chunks it is given (by their size) and holds each one until
// the test lets it go; a chunk of failSize hits fails its table write.
class GatedMeasurement : public IMeasurement {
public:
    void Process(const HitChunk& hits) override
    {
        std::unique_lock lock(m_mutex);
        m_seen.push_back(hits.size());
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_released >= m_seen.size(); });
        if (hits.size() == failSize)
            throw TableWriteError(3);
    }
    void Release(size_t count)
    {
        std::lock_guard guard(m_mutex);
        m_released = count;
        m_changed.notify_all();
    }
    void WaitSeen(size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_seen.size() >= count; });
    }
    std::vector<size_t> Seen()
    {
        std::lock_guard guard(m_mutex);
        return m_seen;
    }
    size_t failSize = SIZE_MAX;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<size_t> m_seen;
    size_t m_released = 0;
};

std::vector<HitChunk> ChunksOfSizes(std::initializer_list<size_t> sizes)
{
    std::vector<HitChunk> chunks(sizes.size());
    size_t i = 0;
    for (size_t size : sizes) {
        for (size_t k = 0; k < size; ++k)
            chunks[i].Add();
        ++i;
    }
    return chunks;
}

TEST(MeasurementThreadQueue, WorksThroughQueuedChunksInOrderWhileTheCallerWaitsOnlyForReuse)
{
    GatedMeasurement gate;
    MeasurementThread thread({&gate});
    thread.Start();
    std::vector<HitChunk> chunks = ChunksOfSizes({1, 2, 3, 4});
    for (const HitChunk& chunk : chunks)
        thread.Go(chunk);  // none of these waits
    gate.WaitSeen(1);
    gate.Release(2);  // the first two chunks are done, the third is in work
    thread.WaitOutstandingBelow(3);
    gate.Release(4);
    thread.WaitDone();
    EXPECT_THAT(gate.Seen(), ElementsAre(1u, 2u, 3u, 4u));
    EXPECT_FALSE(thread.Failed());
    thread.Stop();
}

TEST(MeasurementThreadQueue, AFailedChunkSkipsTheRestAndNamesItsTable)
{
    GatedMeasurement gate;
    gate.failSize = 2;
    gate.Release(100);
    MeasurementThread thread({&gate});
    thread.Start();
    std::vector<HitChunk> chunks = ChunksOfSizes({1, 2, 3});
    for (const HitChunk& chunk : chunks)
        thread.Go(chunk);
    thread.WaitDone();
    EXPECT_THAT(gate.Seen(), ElementsAre(1u, 2u));
    EXPECT_TRUE(thread.Failed());
    EXPECT_EQ(thread.FailedTable(), 3);
}

TEST(MeasurementThreadQueue, StopWorksThroughWhatWasQueued)
{
    GatedMeasurement gate;
    gate.Release(100);
    MeasurementThread thread({&gate});
    thread.Start();
    std::vector<HitChunk> chunks = ChunksOfSizes({5, 6});
    for (const HitChunk& chunk : chunks)
        thread.Go(chunk);
    thread.Stop();
    EXPECT_THAT(gate.Seen(), ElementsAre(5u, 6u));
}

}  // namespace
}  // namespace lumo
