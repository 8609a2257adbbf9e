#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include "bench/AllocationCounter.h"

namespace {
constexpr int64_t kFrameMicros = 15625;  // 1/64 s

// Runs only the tween step, with the frame clock moved by hand, so other systems do not count.
void StepTweens(TweenSystem& tweens) {
    ++Time::frameCount;
    Time::timeMicros += kFrameMicros;
    Time::unscaledTimeMicros += kFrameMicros;
    tweens.BeforeLateUpdate();
}

void Measure(benchmark::State& state, TweenSystem& tweens, long count) {
    for (int i = 0; i < 8; ++i) StepTweens(tweens);  // every tween started
    long frameAllocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        StepTweens(tweens);
        frameAllocations += bench::Allocations() - before;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["time/tween"] =
        benchmark::Counter(frames * static_cast<double>(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(frameAllocations), benchmark::Counter::kAvgIterations);
}

void ConcurrentMoves(benchmark::State& state) {
    const long count = state.range(0);
    Engine engine;
    for (long i = 0; i < count; ++i) {
        Transform& t = GameObject::Create("mover").transform();
        Tween::Move(t, {1, 2, 3}, 1.0f + static_cast<float>(i % 7)).SetLoops(-1);
    }
    Measure(state, engine.System<TweenSystem>(), count);
}
BENCHMARK(ConcurrentMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);

void ConcurrentSequences(benchmark::State& state) {
    const long count = state.range(0);
    Engine engine;
    long calls = 0;
    for (long i = 0; i < count; ++i) {
        Transform& t = GameObject::Create("pulser").transform();
        Sequence s = Tween::NewSequence();
        s.Append(Tween::Move(t, {0, 1, 0}, 0.5f))
            .Join(Tween::Scale(t, 1.2f, 0.5f).SetEase(Ease::InOutSine))
            .Append(Tween::Move(t, {0, 0, 0}, 0.5f).SetEase(Ease::InQuad))
            .AppendInterval(0.25f)
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1);
    }
    Measure(state, engine.System<TweenSystem>(), count);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(ConcurrentSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
