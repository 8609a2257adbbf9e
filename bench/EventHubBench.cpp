#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "core/EventManager.h"

#include "bench/AllocationCounter.h"

namespace {

class CoinSink {
public:
    void AddCoin(int amount) { total += amount; }
    long total = 0;
};

// Allocations are read around each raise only: the benchmark loop itself allocates now and then.
long AllocationsSince(long before) { return bench::Allocations() - before; }

void Report(benchmark::State& state, long handlers, long raiseAllocations) {
    const double raises = static_cast<double>(state.iterations());
    state.counters["time/handler"] = benchmark::Counter(raises * handlers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/raise"] = benchmark::Counter(
        static_cast<double>(raiseAllocations), benchmark::Counter::kAvgIterations);
}

void HubRaise(benchmark::State& state) {
    const long handlers = state.range(0);
    std::vector<CoinSink> sinks(handlers);
    for (CoinSink& sink : sinks) EventManager::OnAddcoin.Add({&sink, &CoinSink::AddCoin});

    long raiseAllocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        EventManager::DoFireAddcoin(1);
        benchmark::ClobberMemory();
        raiseAllocations += AllocationsSince(before);
    }
    Report(state, handlers, raiseAllocations);

    for (CoinSink& sink : sinks) EventManager::OnAddcoin.Remove({&sink, &CoinSink::AddCoin});
    benchmark::DoNotOptimize(sinks.data());
}

// The naive snapshot: copy a vector of callables, then call each.
void FunctionVectorRaise(benchmark::State& state) {
    const long handlers = state.range(0);
    std::vector<CoinSink> sinks(handlers);
    std::vector<std::function<void(int)>> list;
    for (CoinSink& sink : sinks) list.push_back([&sink](int amount) { sink.AddCoin(amount); });

    long raiseAllocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        {
            const std::vector<std::function<void(int)>> snapshot = list;
            for (const auto& handler : snapshot) handler(1);
        }
        benchmark::ClobberMemory();
        raiseAllocations += AllocationsSince(before);
    }
    Report(state, handlers, raiseAllocations);
    benchmark::DoNotOptimize(sinks.data());
}

}  // namespace

BENCHMARK(HubRaise)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(FunctionVectorRaise)->Arg(1)->Arg(8)->Arg(64);

BENCHMARK_MAIN();
