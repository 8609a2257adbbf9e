// The tween step at 1k, 10k and 100k tweens, beside a floor: plain structs eased and
// written to the same transforms by a bare loop.
#include <benchmark/benchmark.h>

#include <vector>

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

// Times `frame` once per iteration, per item, with what it allocates.
template <class Frame>
void Measure(benchmark::State& state, long count, Frame frame) {
    long frameAllocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        frame();
        frameAllocations += bench::Allocations() - before;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["time/tween"] =
        benchmark::Counter(frames * static_cast<double>(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(frameAllocations), benchmark::Counter::kAvgIterations);
}

void Measure(benchmark::State& state, TweenSystem& tweens, long count) {
    for (int i = 0; i < 8; ++i) StepTweens(tweens);  // every tween started
    Measure(state, count, [&tweens] { StepTweens(tweens); });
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
BENCHMARK(ConcurrentMoves)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// What a move tween can't do without: per item its times, ends and transform, eased and written.
struct PlainMove {
    Transform* transform;
    Vector3 start;
    Vector3 end;
    int64_t elapsed;
    int64_t duration;
};

void PlainEasedMoves(benchmark::State& state) {
    const long count = state.range(0);
    Engine engine;
    std::vector<PlainMove> moves;
    for (long i = 0; i < count; ++i) {
        Transform& t = GameObject::Create("mover").transform();
        moves.push_back({&t, t.position(), {1, 2, 3}, 0, Time::ToMicros(1.0 + static_cast<double>(i % 7))});
    }
    Measure(state, count, [&moves] {
        for (PlainMove& m : moves) {
            m.elapsed += kFrameMicros;
            float t = static_cast<float>(static_cast<double>(m.elapsed % m.duration) / static_cast<double>(m.duration));
            m.transform->SetPosition(Vector3::LerpUnclamped(m.start, m.end, EaseValue(Ease::OutQuad, t)));
        }
    });
}
BENCHMARK(PlainEasedMoves)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(ConcurrentSequences)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
