// A raise of the hub, through the event and through the manager, beside the same calls made
// directly through a virtual function, and beside the naive copied vector of callables.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "core/EventManager.h"

#include "bench/AllocationCounter.h"

// Outside the anonymous namespace and not final, so the compiler can't see every receiver;
// every way below makes one real call per handler.
class CoinReceiver {
public:
    virtual ~CoinReceiver() = default;
    virtual void AddCoin(int amount) = 0;
};

class VirtualSink : public CoinReceiver {
public:
    [[gnu::noinline]] void AddCoin(int amount) override { total += amount; }
    long total = 0;
};

namespace {

// A hub handler: a plain member function, as components subscribe them. Its body is seen where
// it is subscribed, as a component's operation is in the file that subscribes it, so the
// compile-time handler's thunk is that one call; the member-pointer form adds a second.
class CoinSink {
public:
    void AddCoin(int amount) { total += amount; }
    long total = 0;
};

// Runs `raise` once per iteration; allocations are read around each raise only (the
// benchmark loop itself allocates now and then).
template <class Raise>
void Measure(benchmark::State& state, Raise raise) {
    long raiseAllocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        raise();
        benchmark::ClobberMemory();
        raiseAllocations += bench::Allocations() - before;
    }
    const double raises = static_cast<double>(state.iterations());
    state.counters["time/handler"] = benchmark::Counter(raises * static_cast<double>(state.range(0)),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/raise"] =
        benchmark::Counter(static_cast<double>(raiseAllocations), benchmark::Counter::kAvgIterations);
}

// The floor: each receiver called through its interface.
void VirtualCall(benchmark::State& state) {
    std::vector<VirtualSink> sinks(static_cast<size_t>(state.range(0)));
    std::vector<CoinReceiver*> receivers;
    for (VirtualSink& sink : sinks) receivers.push_back(&sink);
    benchmark::DoNotOptimize(receivers.data());
    Measure(state, [&receivers] {
        for (CoinReceiver* r : receivers) r->AddCoin(1);
    });
    benchmark::DoNotOptimize(sinks.data());
}

// Subscribes every sink to OnAddcoin for the length of a benchmark.
class Subscribed {
public:
    explicit Subscribed(long handlers) : sinks_(static_cast<size_t>(handlers)) {
        for (CoinSink& sink : sinks_) EventManager::OnAddcoin.Add<&CoinSink::AddCoin>(&sink);
    }
    ~Subscribed() {
        for (CoinSink& sink : sinks_) EventManager::OnAddcoin.Remove<&CoinSink::AddCoin>(&sink);
        benchmark::DoNotOptimize(sinks_.data());
    }
    Subscribed(const Subscribed&) = delete;
    Subscribed& operator=(const Subscribed&) = delete;

private:
    std::vector<CoinSink> sinks_;
};

// The two ways to make a handler: the operation fixed at compile time, as components
// subscribe, or a member pointer read at each call.
Handler<int> Direct(CoinSink& sink) { return Handler<int>::Of<&CoinSink::AddCoin>(&sink); }
Handler<int> ThroughMemberPointer(CoinSink& sink) { return {&sink, &CoinSink::AddCoin}; }

// The event alone: the hub's own events can only be raised through the manager.
template <Handler<int> (*Make)(CoinSink&)>
void EventRaise(benchmark::State& state) {
    std::vector<CoinSink> sinks(static_cast<size_t>(state.range(0)));
    Event<int> event;
    for (CoinSink& sink : sinks) event.Add(Make(sink));
    Measure(state, [&event] { event.Raise(1); });
    for (CoinSink& sink : sinks) event.Remove(Make(sink));
    benchmark::DoNotOptimize(sinks.data());
}

void HubRaise(benchmark::State& state) {
    Subscribed subscribed(state.range(0));
    Measure(state, [] { EventManager::DoFireAddcoin(1); });
}

// The naive snapshot: copy a vector of callables, then call each.
void FunctionVectorRaise(benchmark::State& state) {
    std::vector<CoinSink> sinks(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void(int)>> list;
    for (CoinSink& sink : sinks) list.push_back([&sink](int amount) { sink.AddCoin(amount); });
    Measure(state, [&list] {
        const std::vector<std::function<void(int)>> snapshot = list;
        for (const auto& handler : snapshot) handler(1);
    });
    benchmark::DoNotOptimize(sinks.data());
}

}  // namespace

BENCHMARK(VirtualCall)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK_TEMPLATE(EventRaise, Direct)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK_TEMPLATE(EventRaise, ThroughMemberPointer)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(HubRaise)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(FunctionVectorRaise)->Arg(1)->Arg(8)->Arg(64);

BENCHMARK_MAIN();
