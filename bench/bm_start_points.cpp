// Per-hit costs of the analysis building blocks: start-point lookups per
// execution context, the event-trigger sample, appends to a function-data
// table and a route item list, the section lookup and a task registration.
// Each iteration is one hit of a step drawn from a few thousand steps on
// four cores, so the tables are of a realistic size and the steps come in no
// useful order.

#include "analysis/CEventTriggerArray.h"
#include "analysis/CFuncPeriodData.h"
#include "analysis/CMeasStartPointManager.h"
#include "analysis/StepSectionLookup.h"
#include "project/CRAFuncProp.h"
#include "project/CRAStepExecManager.h"
#include "project/CRAStepProp.h"
#include "routing/CRoutedItemList.h"
#include "routing/CRoutedProcData.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace lumo;

constexpr size_t kSteps = 4096;
constexpr size_t kHits = 1 << 16;

struct Hits {
    std::vector<std::unique_ptr<CRAStepProp>> steps;
    std::vector<std::pair<const CRAStepSimple*, ExecContext>> hits;

    explicit Hits(size_t stepCount)
    {
        // All kSteps steps are made whatever stepCount is, so both sets hold 4096 steps; stepCount
        // only limits which of them the hits pick.
        for (size_t i = 0; i < kSteps; ++i)
            steps.push_back(std::make_unique<CRAStepProp>());
        // The fixed seed gives every run the same 65536 hits: with stepCount 64 they fall on
        // steps[0..63] only, and each context's core is drawn from 0 to 3.
        std::mt19937 random(1);
        for (size_t i = 0; i < kHits; ++i)
            hits.push_back({steps[random() % stepCount].get(), ExecContext{int(random() % 4), -1}});
    }
};

// Hits spread over all steps (the tables outgrow the first-level caches)
// or over 64 steps (a hot loop).
const Hits& TheHits(size_t stepCount = kSteps)
{
    // Both sets are built on the first call, whichever one is asked for, and are then shared by
    // every benchmark; any count other than 64 yields the wide set.
    static Hits wide(kSteps);
    static Hits hot(64);
    return stepCount == 64 ? hot : wide;
}

void BM_PeriodExchange(benchmark::State& state)
{
    // Arg 64 or kSteps picks the hot or the wide hit set.
    const Hits& h = TheHits(size_t(state.range(0)));
    CMSPPeriodPointStocker stocker;
    size_t i = 0;
    for (auto _ : state) {
        // kHits is a power of two, so the mask wraps the counter: i = 65536 reads hits[0] again.
        auto& [step, context] = h.hits[i++ & (kHits - 1)];
        // Both fields of the point come from the counter, so each call stores a new value.
        benchmark::DoNotOptimize(stocker.Exchange(step, context, {uint32_t(i), int64_t(i)}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PeriodExchange)->Arg(64)->Arg(kSteps);

// The same hits through an ordered map of steps to arrays of contexts, the
// layout the stockers replace, for comparison.
void BM_PeriodOrderedMapReference(benchmark::State& state)
{
    const Hits& h = TheHits(size_t(state.range(0)));
    struct Item {
        ExecContext context;
        StockPoint point;
    };
    std::map<const CRAStepSimple*, std::vector<Item>> stocker;
    size_t i = 0;
    for (auto _ : state) {
        auto& [step, context] = h.hits[i++ & (kHits - 1)];
        // operator[] inserts an empty vector on a step's first hit; later hits walk the tree to
        // it.
        auto& items = stocker[step];
        // A linear scan: at most four cores are generated, all with the same second field, so a
        // step's vector stays short.
        auto it = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.context == context; });
        if (it == items.end())
            items.push_back({context, {uint32_t(i), int64_t(i)}});
        else
            it->point = {uint32_t(i), int64_t(i)};
        // Keeps the vector's writes from being dropped as unused.
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PeriodOrderedMapReference)->Arg(64)->Arg(kSteps);

void BM_ExecTimeStoreAndTake(benchmark::State& state)
{
    const Hits& h = TheHits(size_t(state.range(0)));
    CMSPExecTimePointStocker stocker;
    // All stores and takes use the same end step, steps[0], so only the start step and the context
    // vary.
    const CRAStepSimple* end = h.steps[0].get();
    size_t i = 0;
    StockPoint point;
    for (auto _ : state) {
        auto& [step, context] = h.hits[i++ & (kHits - 1)];
        stocker.Store(end, step, context, {uint32_t(i), int64_t(i)});
        // i is already incremented; multiplying by the odd 7 and masking maps the 65536 counter
        // values one-to-one onto the hits, so a take reads a scattered hit other than the one just
        // stored, e.g. i = 1 stores hits[0] and takes hits[7].
        auto& [other, otherContext] = h.hits[(i * 7) & (kHits - 1)];
        benchmark::DoNotOptimize(stocker.Take(end, other, otherContext, point));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExecTimeStoreAndTake)->Arg(64)->Arg(kSteps);

void BM_CountIncrementAndRestart(benchmark::State& state)
{
    const Hits& h = TheHits(size_t(state.range(0)));
    CMSPCountPointStocker stocker;
    // One boundary step for every count, as with the end step above.
    const CRAStepSimple* boundary = h.steps[0].get();
    size_t i = 0;
    for (auto _ : state) {
        auto& [step, context] = h.hits[i++ & (kHits - 1)];
        stocker.Increment(boundary, step, context, uint32_t(i));
        auto& [other, otherContext] = h.hits[(i * 7) & (kHits - 1)];
        benchmark::DoNotOptimize(stocker.Restart(boundary, other, otherContext, uint32_t(i)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CountIncrementAndRestart)->Arg(64)->Arg(kSteps);

void BM_EventTriggerStore(benchmark::State& state)
{
    // 2^24 records, a power of two so that the mask below wraps the record number.
    constexpr uint64_t kRecords = uint64_t(1) << 24;
    CEventTriggerArray triggers;
    triggers.Reset(kRecords);
    triggers.Store(RecordNumber(0), 3);  // sizes the array
    uint64_t g = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(triggers.Store(RecordNumber(g++ & (kRecords - 1)), 3));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventTriggerStore);

// One section per pair of neighbouring steps: step 2k starts, step 2k+1 ends.
void AddSections(const Hits& h, CRAStepExecManager& manager)
{
    // i + 1 < kSteps keeps each pair inside the 4096 steps, giving 2048 sections: steps 0 and 1, 2
    // and 3, and so on.
    for (size_t i = 0; i + 1 < kSteps; i += 2) {
        // The reason for a refused Add is not looked at.
        CRAStepExecManager::Reason reason;
        manager.Add({"", h.steps[i].get(), h.steps[i + 1].get(), 0}, reason);
    }
}

void BM_SectionLookup(benchmark::State& state)
{
    const Hits& h = TheHits();
    CRAStepExecManager manager;
    AddSections(h, manager);
    StepSectionLookup lookup;
    // Built once from the filled manager, outside the timed loop, so only Find is measured.
    lookup.Build(manager);
    size_t i = 0;
    for (auto _ : state) {
        const CRAStepSimple* start = h.hits[i++ & (kHits - 1)].first;
        // A start and an end from the wide set: a pair is one of AddSections' sections only when
        // start is step 2k and end step 2k+1, so most lookups ask for a pair that has no section.
        benchmark::DoNotOptimize(lookup.Find(h.hits[(i * 7) & (kHits - 1)].first, start));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectionLookup);

void BM_ManagerFind(benchmark::State& state)
{
    const Hits& h = TheHits();
    CRAStepExecManager manager;
    AddSections(h, manager);
    size_t i = 0;
    for (auto _ : state) {
        // The cast holds because every step in Hits was made as a CRAStepProp; the i sequence
        // gives the same pairs as BM_SectionLookup, so the two figures compare the lookup with the
        // manager's own Find.
        auto* start = static_cast<const CRAStepProp*>(h.hits[i++ & (kHits - 1)].first);
        auto* end = static_cast<const CRAStepProp*>(h.hits[(i * 7) & (kHits - 1)].first);
        benchmark::DoNotOptimize(manager.Find(end, start));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ManagerFind);

void BM_FuncPeriodAdd(benchmark::State& state)
{
    CFuncPeriodData table;
    table.SetTempFolder(std::filesystem::temp_directory_path().string());
    table.Open("$$_MX_BENCH_$$.idx");
    uint32_t n = 0;
    for (auto _ : state) {
        // The first, second and fifth arguments rise with n while the fourth cycles through 0 to
        // 255.
        benchmark::DoNotOptimize(table.AddRecord(n, n, 0x80000010, uint16_t(n & 0xFF), n, false));
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FuncPeriodAdd);

void BM_RouteItemAdd(benchmark::State& state)
{
    const Hits& h = TheHits();
    std::vector<std::unique_ptr<CRAFuncProp>> functions(64);
    for (auto& f : functions)
        f = std::make_unique<CRAFuncProp>();
    CRoutedItemList list;
    list.SetTempFolder(std::filesystem::temp_directory_path().string());
    list.Open("$$_MX_BENCH_ROUTE_$$.idx");
    uint32_t n = 0;
    for (auto _ : state) {
        // Every 16th item (n = 0, 16, 32, ...) has no function; the rest take one of the 64
        // functions by n % 64.
        const CRAFuncProp* function = (n % 16 == 0) ? nullptr : functions[n % 64].get();
        // The core comes from the hit list, so it ranges from 0 to 3 in the same order as in the
        // other benchmarks.
        benchmark::DoNotOptimize(list.Add(n, function, n, uint32_t(h.hits[n & (kHits - 1)].second.core), 0));
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RouteItemAdd);

void BM_TaskRegisterKnown(benchmark::State& state)
{
    CRoutedProcData table;
    // All 64 tasks exist before timing, so each timed Register meets a task id and name it already
    // has.
    for (uint32_t t = 0; t < 64; ++t)
        table.Register(t, t, std::to_string(t), false);
    uint32_t n = 0;
    for (auto _ : state) {
        uint32_t t = n++ & 63;
        // The name string is built inside the loop, so its cost is part of each iteration's
        // figure.
        benchmark::DoNotOptimize(table.Register(t, t, std::to_string(t), false));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TaskRegisterKnown);

}  // namespace

BENCHMARK_MAIN();
