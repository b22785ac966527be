// Start points per execution context: periods, pending execution-time starts
// and running counts, and the hash table behind them.

#include "analysis/CMeasStartPointManager.h"
#include "analysis/ContextSlots.h"
#include "project/CRAStepProp.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <tuple>

namespace lumo {
namespace {

// The fixture's three step accessors point at distinct elements of one array, so each gives a
// different step pointer. The fourth element is never used here. One manager holds the period,
// execution-time and count stockers, and gtest builds a fresh fixture for every test, so no points
// carry over between tests.
class StartPointTest : public ::testing::Test {
protected:
    std::array<CRAStepProp, 4> m_steps;
    const CRAStepSimple* FuncIn() const { return &m_steps[0]; }
    const CRAStepSimple* FuncOut() const { return &m_steps[1]; }
    const CRAStepSimple* Other() const { return &m_steps[2]; }
    CMeasStartPointManager m_manager;
};

// Every pair of these must be kept apart: cores, tasks and "no task".
const std::array<ExecContext, 6> kContexts{{{0, -1}, {1, -1}, {63, -1}, {0, 0}, {1, 0}, {0, 7}}};

// Each context gets its own point under the same step: record i and value 100 + i. If any two
// contexts shared an entry, a later Store would overwrite an earlier one, and the read-back or the
// final Size of six would fail.
TEST_F(StartPointTest, PeriodPointsOfOneStepNeverMeetAcrossContexts)
{
    auto& stocker = m_manager.PeriodStocker();
    StockPoint point;
    EXPECT_FALSE(stocker.Get(FuncIn(), kContexts[0], point)) << "never stored";
    for (size_t i = 0; i < kContexts.size(); ++i)
        ASSERT_TRUE(stocker.Store(FuncIn(), kContexts[i], {uint32_t(i), int64_t(100 + i)}));
    for (size_t i = 0; i < kContexts.size(); ++i) {
        ASSERT_TRUE(stocker.Get(FuncIn(), kContexts[i], point)) << i;
        EXPECT_EQ(point, (StockPoint{uint32_t(i), int64_t(100 + i)})) << i;
    }
    EXPECT_FALSE(stocker.Get(Other(), kContexts[0], point)) << "another step";
    // A repeated Get on context 0 still succeeds, so Get reads a point without removing it.
    EXPECT_TRUE(stocker.Get(FuncIn(), kContexts[0], point)) << "Get leaves the point";
    EXPECT_EQ(stocker.Size(), kContexts.size());
}

// Exchange stores the new point and returns the one it replaced, for that step and context only.
// Core 0's first call returns nothing, and its second call at record 12 returns {10, 1000}. Core
// 1's {11, 1005} is untouched by core 0's exchange and comes back on core 1's second call.
TEST_F(StartPointTest, ExchangeHandsOutThePreviousHitOfTheContextOnly)
{
    auto& stocker = m_manager.PeriodStocker();
    // First hit in each context: no period.
    EXPECT_FALSE(stocker.Exchange(FuncIn(), {0, -1}, {10, 1000}).has_value());
    EXPECT_FALSE(stocker.Exchange(FuncIn(), {1, -1}, {11, 1005}).has_value());
    auto previous = stocker.Exchange(FuncIn(), {0, -1}, {12, 1300});
    ASSERT_TRUE(previous.has_value());
    EXPECT_EQ(*previous, (StockPoint{10, 1000}));
    previous = stocker.Exchange(FuncIn(), {1, -1}, {13, 1400});
    ASSERT_TRUE(previous.has_value());
    EXPECT_EQ(*previous, (StockPoint{11, 1005}));
    // A null step is refused: Exchange returns no previous point and Store returns false.
    EXPECT_FALSE(stocker.Exchange(nullptr, {0, -1}, {1, 1}).has_value());
    EXPECT_FALSE(stocker.Store(nullptr, {0, -1}, {1, 1}));
}

// Execution-time points are keyed on an ordered pair (end step, start step) plus the context. Take
// hands the point out and removes it.
TEST_F(StartPointTest, TakeConsumesThePendingStartOfItsContext)
{
    auto& stocker = m_manager.ExecTimeStocker();
    StockPoint point;
    EXPECT_FALSE(stocker.Take(FuncOut(), FuncIn(), {0, -1}, point)) << "no pending start";
    ASSERT_TRUE(stocker.Store(FuncOut(), FuncIn(), {0, -1}, {5, 500}));
    ASSERT_TRUE(stocker.Store(FuncOut(), FuncIn(), {1, -1}, {6, 600}));
    ASSERT_TRUE(stocker.Store(FuncOut(), FuncIn(), {0, 3}, {7, 700}));
    EXPECT_FALSE(stocker.Take(FuncIn(), FuncOut(), {0, -1}, point)) << "the pair is ordered";
    EXPECT_FALSE(stocker.Take(FuncOut(), Other(), {0, -1}, point)) << "another start step";

    ASSERT_TRUE(stocker.Take(FuncOut(), FuncIn(), {1, -1}, point));
    EXPECT_EQ(point, (StockPoint{6, 600}));
    EXPECT_FALSE(stocker.Take(FuncOut(), FuncIn(), {1, -1}, point)) << "taken once";
    ASSERT_TRUE(stocker.Take(FuncOut(), FuncIn(), {0, -1}, point));
    EXPECT_EQ(point, (StockPoint{5, 500}));
    ASSERT_TRUE(stocker.Take(FuncOut(), FuncIn(), {0, 3}, point));
    EXPECT_EQ(point, (StockPoint{7, 700}));
    // After three takes the size is back to 0, so Take removes entries rather than marking them.
    EXPECT_EQ(stocker.Size(), 0u);
}

// FuncIn, FuncIn (recursion), FuncOut, FuncOut in one context: one execution
// time, from the second FuncIn; the second FuncOut finds nothing.
TEST_F(StartPointTest, RecursionKeepsOnlyTheLatestStart)
{
    // A second Store in the same context replaces the first, so only the start at record 2 remains
    // and one Take empties it.
    auto& stocker = m_manager.ExecTimeStocker();
    ASSERT_TRUE(stocker.Store(FuncOut(), FuncIn(), {0, 2}, {1, 100}));
    ASSERT_TRUE(stocker.Store(FuncOut(), FuncIn(), {0, 2}, {2, 150}));
    StockPoint point;
    ASSERT_TRUE(stocker.Take(FuncOut(), FuncIn(), {0, 2}, point));
    EXPECT_EQ(point, (StockPoint{2, 150}));
    EXPECT_FALSE(stocker.Take(FuncOut(), FuncIn(), {0, 2}, point));
}

// Increment counts hits of the counted step per context and keeps the smallest record number seen.
// Restart returns {first record, count} and starts a fresh counter at the boundary record. In
// context {0, 1}, hits at 40 and 30 give {30, 2}. The later hit at 70 after the restart at 60
// gives {60, 1}.
TEST_F(StartPointTest, CountsRunPerContextAndKeepTheirFirstRecord)
{
    auto& stocker = m_manager.CountStocker();
    const CRAStepSimple* boundary = FuncOut();
    const CRAStepSimple* counted = Other();
    ASSERT_TRUE(stocker.Increment(boundary, counted, {0, 1}, 40));
    ASSERT_TRUE(stocker.Increment(boundary, counted, {0, 1}, 30));  // smaller record lowers it
    ASSERT_TRUE(stocker.Increment(boundary, counted, {0, 2}, 35));
    ASSERT_TRUE(stocker.Increment(boundary, counted, {0, 2}, 50));  // larger record leaves it

    auto count = stocker.Restart(boundary, counted, {0, 1}, 60);
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(*count, (StockPoint{30, 2}));
    count = stocker.Restart(boundary, counted, {0, 2}, 61);
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(*count, (StockPoint{35, 2}));

    // The fresh counter starts at 0 from the boundary hit.
    ASSERT_TRUE(stocker.Increment(boundary, counted, {0, 1}, 70));
    StockPoint point;
    ASSERT_TRUE(stocker.Take(boundary, counted, {0, 1}, point));
    EXPECT_EQ(point, (StockPoint{60, 1}));

    // First boundary hit with nothing counted: no counter (count 0).
    EXPECT_FALSE(stocker.Restart(boundary, FuncIn(), {0, 1}, 80).has_value());
    ASSERT_TRUE(stocker.Take(boundary, FuncIn(), {0, 1}, point));
    EXPECT_EQ(point, (StockPoint{80, 0}));
}

// Clear empties all three stockers in one call; each Get or Take below checks one of them.
TEST_F(StartPointTest, ClearDropsEveryStore)
{
    ASSERT_TRUE(m_manager.PeriodStocker().Store(FuncIn(), {0, -1}, {1, 1}));
    ASSERT_TRUE(m_manager.ExecTimeStocker().Store(FuncOut(), FuncIn(), {0, -1}, {1, 1}));
    ASSERT_TRUE(m_manager.CountStocker().Increment(FuncOut(), Other(), {0, -1}, 1));
    m_manager.Clear();
    StockPoint point;
    EXPECT_FALSE(m_manager.PeriodStocker().Get(FuncIn(), {0, -1}, point));
    EXPECT_FALSE(m_manager.ExecTimeStocker().Take(FuncOut(), FuncIn(), {0, -1}, point));
    EXPECT_FALSE(m_manager.CountStocker().Take(FuncOut(), Other(), {0, -1}, point));
    // Usable again after clearing.
    EXPECT_TRUE(m_manager.PeriodStocker().Store(FuncIn(), {0, -1}, {2, 2}));
}

// The table against an ordered map over many random stores and takes: growth
// and the shifting back on removal must never lose or invent a point.
TEST(StartPointTableTest, AgreesWithAMapOverRandomStoresAndTakes)
{
    // Sixteen steps give 256 ordered (end, start) pairs. Contexts span 4 cores and tasks -1 to 7,
    // so many keys collide in the hash table and it has to grow.
    std::array<CRAStepProp, 16> steps;
    CMSPExecTimePointStocker stocker;
    std::map<std::tuple<int, int, int, int>, StockPoint> model;
    std::mt19937 random(12345);
    // About two rounds in three store, overwriting in the table just as model[key] does; the rest
    // take. Comparing sizes every round exposes a lost or duplicated entry at the round where it
    // happens.
    for (int round = 0; round < 200000; ++round) {
        int end = int(random() % steps.size());
        int start = int(random() % steps.size());
        ExecContext context{int(random() % 4), int(random() % 9) - 1};
        auto key = std::make_tuple(end, start, context.core, context.task);
        if (random() % 3 != 0) {
            StockPoint point{uint32_t(round), int64_t(random())};
            ASSERT_TRUE(stocker.Store(&steps[end], &steps[start], context, point));
            model[key] = point;
        } else {
            StockPoint point;
            bool taken = stocker.Take(&steps[end], &steps[start], context, point);
            auto it = model.find(key);
            ASSERT_EQ(taken, it != model.end()) << "round " << round;
            if (taken) {
                ASSERT_EQ(point, it->second) << "round " << round;
                model.erase(it);
            }
        }
        ASSERT_EQ(stocker.Size(), model.size());
    }
    // The remaining entries are drained one by one, so points that survived many growths and
    // removals are checked too.
    for (auto& [key, expected] : model) {
        auto [end, start, core, task] = key;
        StockPoint point;
        ASSERT_TRUE(stocker.Take(&steps[end], &steps[start], {core, task}, point));
        EXPECT_EQ(point, expected);
    }
    EXPECT_EQ(stocker.Size(), 0u);
}

// The few slots in front of a stocker against a plain map over random
// stores, exchanges and takes in more contexts than there are slots: a
// context's point must live in one place only, whichever one took it first.
TEST(ContextSlotsTest, SlotsInFrontOfTheStockerAgreeWithAMap)
{
    CRAStepProp end;
    CRAStepProp start;
    // With 2 cores and 2, 3, 4 or 9 task values there are 4, 6, 8 or 18 contexts, always more than
    // the 3 slots. Points must therefore move between the slots and the stocker.
    for (const int contexts : {2, 3, 4, 9}) {
        ContextSlots<3> slots;
        CMSPExecTimePointStocker stocker;
        std::map<uint64_t, StockPoint> model;
        std::mt19937 random{uint32_t(contexts)};
        for (int round = 0; round < 20000; ++round) {
            const ExecContext context{int(random() % 2), int(random() % uint32_t(contexts)) - 1};
            const uint64_t packed = context.Packed();
            const StockPoint point{uint32_t(round), int64_t(random() % 1000)};
            switch (random() % 3) {
            case 0:
                // The lambda lets the slots hand the point to the stocker. The model keeps only
                // the latest point per packed context, wherever it ends up.
                slots.Store(packed, point, [&] { stocker.Store(&end, &start, context, point); });
                model[packed] = point;
                break;
            case 1: {
                // The fallback builds an exchange on the stocker from Take then Store. It returns
                // the old point only if the stocker held one.
                const std::optional<StockPoint> previous = slots.Exchange(packed, point, [&] {
                    std::optional<StockPoint> out;
                    StockPoint old;
                    if (stocker.Take(&end, &start, context, old))
                        out = old;
                    stocker.Store(&end, &start, context, point);
                    return out;
                });
                const auto it = model.find(packed);
                // A previous point must come back exactly when the model had one for the context.
                // Otherwise a context's point would have been lost or left in two places.
                ASSERT_EQ(previous.has_value(), it != model.end()) << contexts << " round " << round;
                if (previous) {
                    ASSERT_EQ(*previous, it->second) << contexts << " round " << round;
                }
                model[packed] = point;
                break;
            }
            default: {
                StockPoint taken;
                const bool found =
                    slots.Take(packed, taken, [&] { return stocker.Take(&end, &start, context, taken); });
                const auto it = model.find(packed);
                ASSERT_EQ(found, it != model.end()) << contexts << " round " << round;
                if (found) {
                    ASSERT_EQ(taken, it->second) << contexts << " round " << round;
                    model.erase(it);
                }
            }
            }
        }
    }
}

}  // namespace
}  // namespace lumo
