// One frame of the engine with many idle components, and with many waiting routines.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {
class Idle : public Behaviour {
protected:
    void Update() override {}
};

class Waiter : public Behaviour {
public:
    Routine Wait() {
        for (;;) co_await WaitForSeconds(1000);
    }
};

void IdleComponents(benchmark::State& state) {
    EngineOptions options;
    Engine engine(options);
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("idle").AddComponent<Idle>();
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.counters["ns/component"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(IdleComponents)->Arg(10000);

void WaitingRoutines(benchmark::State& state) {
    EngineOptions options;
    Engine engine(options);
    for (int i = 0; i < state.range(0); ++i) {
        auto& w = GameObject::Create("waiter").AddComponent<Waiter>();
        w.StartRoutine(w.Wait());
    }
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
}
BENCHMARK(WaitingRoutines)->Arg(1000);
}  // namespace

BENCHMARK_MAIN();
