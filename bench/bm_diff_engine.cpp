// The diff engine on periodic sequences (a loop that calls the same functions
// again and again), 1 M elements, with 0.1 % and 1 % of the elements changed.
// Counters: items (merged blocks), extensions (diagonal steps), the most path
// nodes or checkpoints held at once, and how often the problem was split.

#include "compare/CDiffKeyEngine.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using lumo::CDiffEngineBase;
using lumo::CDiffKeyEngine;

// Keys of a loop body of `period` test points, repeated.
std::vector<uint32_t> PeriodicKeys(size_t length, uint32_t period)
{
    std::vector<uint32_t> keys(length);
    for (size_t i = 0; i < length; ++i)
        keys[i] = static_cast<uint32_t>(i % period);
    return keys;
}

// A copy where about `rate` of the elements are changed: replaced, dropped or
// preceded by an extra element, in equal shares. Changed keys are drawn from
// the loop body, so they match elements elsewhere.
std::vector<uint32_t> Changed(const std::vector<uint32_t>& base, double rate, uint32_t period, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<uint32_t> key(0, period - 1);
    std::vector<uint32_t> out;
    out.reserve(base.size() + base.size() / 50);
    for (uint32_t element : base) {
        const double r = chance(random);
        if (r >= rate) {
            out.push_back(element);
        } else if (r < rate / 3) {
            continue;
        } else if (r < 2 * rate / 3) {
            out.push_back(key(random));
            out.push_back(element);
        } else {
            out.push_back((element + 1 + key(random) % (period - 1)) % period);
        }
    }
    return out;
}

void DiffPeriodic(benchmark::State& state)
{
    const size_t length = static_cast<size_t>(state.range(0));
    const double rate = static_cast<double>(state.range(1)) / 1000.0;  // per mille
    constexpr uint32_t kPeriod = 48;
    const auto first = Changed(PeriodicKeys(length, kPeriod), rate / 2, kPeriod, 1);
    const auto second = Changed(PeriodicKeys(length, kPeriod), rate / 2, kPeriod, 2);
    CDiffKeyEngine<uint32_t> engine(first, second);
    for (auto _ : state) {
        if (engine.Run(nullptr, true) != CDiffEngineBase::kFinished)
            state.SkipWithError("the run did not finish");
        benchmark::DoNotOptimize(engine.GetItemCount());
    }
    state.counters["items"] = static_cast<double>(engine.GetItemCount());
    state.counters["extensions"] = static_cast<double>(engine.Stats().extensions);
    state.counters["peakNodes"] = static_cast<double>(engine.Stats().peakNodes);
    state.counters["splits"] = static_cast<double>(engine.Stats().splits);
    state.counters["elements/s"] = benchmark::Counter(static_cast<double>(first.size() + second.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(DiffPeriodic)
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
