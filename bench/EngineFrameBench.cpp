// One frame of the engine with many idle components, and with many waiting routines; and
// what making and tearing down objects that wait in routines or on delayed calls costs,
// at 1k, 10k and 100k.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"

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

class BenchInvoker : public Behaviour {
public:
    static void Describe(Schema<BenchInvoker>& s) { s.Method("Ring", &BenchInvoker::Ring); }
    void Ring() {}
};
REGISTER_COMPONENT(BenchInvoker);

constexpr double kFrame = 1.0 / 60;

void PerItem(benchmark::State& state, const char* name, double items) {
    state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * items,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Steps the engine once per iteration, counting what the steady frames allocate.
void SteadyFrames(benchmark::State& state, Engine& engine, const char* perItem) {
    for (int i = 0; i < 4; ++i) engine.Step(kFrame);
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        engine.Step(kFrame);
        allocations += bench::Allocations() - before;
    }
    PerItem(state, perItem, static_cast<double>(state.range(0)));
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

template <class T, class Setup>
std::vector<GameObject*> MakeObjects(long count, Setup setup) {
    std::vector<GameObject*> objects;
    objects.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        GameObject& g = GameObject::Create("waiter");
        setup(g.AddComponent<T>());
        objects.push_back(&g);
    }
    return objects;
}

std::vector<GameObject*> MakeWaiters(long count) {
    return MakeObjects<Waiter>(count, [](Waiter& w) { w.StartRoutine(w.Wait()); });
}

std::vector<GameObject*> MakeInvokers(long count) {
    return MakeObjects<BenchInvoker>(count, [](BenchInvoker& b) { b.Invoke("Ring", 1000); });
}

void IdleComponents(benchmark::State& state) {
    Engine engine;
    for (long i = 0; i < state.range(0); ++i) GameObject::Create("idle").AddComponent<Idle>();
    SteadyFrames(state, engine, "time/component");
}
BENCHMARK(IdleComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void WaitingRoutines(benchmark::State& state) {
    Engine engine;
    MakeWaiters(state.range(0));
    SteadyFrames(state, engine, "time/routine");
}
BENCHMARK(WaitingRoutines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A whole life: an engine, N objects each waiting in a routine, one frame, and the engine
// gone (everything destroyed as at a quit).
void RoutineSetupAndTeardown(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>();
        MakeWaiters(state.range(0));
        engine->Step(kFrame);
        engine.reset();
    }
    PerItem(state, "time/object", static_cast<double>(state.range(0)));
}
BENCHMARK(RoutineSetupAndTeardown)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Destroying N objects that wait, and the frame that frees them.
void DestroyObjects(benchmark::State& state, std::vector<GameObject*> (*make)(long)) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        std::vector<GameObject*> objects = make(state.range(0));
        engine->Step(kFrame);
        state.ResumeTiming();
        for (GameObject* g : objects) Destroy(*g);
        engine->Step(kFrame);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    PerItem(state, "time/object", static_cast<double>(state.range(0)));
}

void DestroyWaitingObjects(benchmark::State& state) { DestroyObjects(state, MakeWaiters); }
BENCHMARK(DestroyWaitingObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each with a delayed call pending.
void DestroyInvokingObjects(benchmark::State& state) { DestroyObjects(state, MakeInvokers); }
BENCHMARK(DestroyInvokingObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
