/*
 * Measures button presses, audio frames and audio restarts with Google Benchmark, as time and, for
 * the first two, heap allocations. Each benchmark builds its own Engine and objects before the
 * timed loop, so setup stays out of the figures. AudioFrame and AudioPlay share MakeLoops, which
 * starts N looping sources on one clip and steps the engine once before handing them over.
 * Allocations are counted by reading bench::Allocations() before and after the measured call and
 * summing the differences.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioJournal.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"

namespace {
class Counter : public Behaviour {
public:
    void Hit() { ++hits; }
    long hits = 0;
};

// One press of a button with N listeners added in code.
void ButtonPress(benchmark::State& state) {
    Debug::SetCapture(false);
    Engine engine;
    GameObject& g = engine.CreateObject("Play");
    Button& button = g.AddComponent<Button>();
    Counter& counter = g.AddComponent<Counter>();
    // The same receiver and method are registered N times, and the item count below takes each
    // registration as one call.
    for (int64_t i = 0; i < state.range(0); ++i) button.onClick.AddListener({&counter, &Counter::Hit});
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        button.Press();
        allocations += bench::Allocations() - before;
    }
    // kAvgIterations divides the sum by the iteration count: 500 allocations over 1000 presses
    // show as 0.5.
    state.counters["allocs/press"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(counter.hits);
    // Items are listener calls, not presses: 1000 iterations with 64 listeners report 64000 items,
    // so rates compare across sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ButtonPress)->Arg(1)->Arg(8)->Arg(64)->Arg(1000)->Arg(10000);

AudioClip& LoopClip(Engine& engine) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = "Loop";
    clip->length = 1;
    // The store takes ownership through the moved pointer, leaving `clip` null, so the typed
    // reference has to come from what Add returns.
    return static_cast<AudioClip&>(engine.GetAssets().Add(std::move(clip), typeid(AudioClip)));
}

// The returned pointers own nothing; they are for use while `engine` is alive.
std::vector<AudioSource*> MakeLoops(Engine& engine, int64_t count) {
    AudioClip& loop = LoopClip(engine);
    std::vector<AudioSource*> sources;
    for (int64_t i = 0; i < count; ++i) {
        auto& source = engine.CreateObject("Source").AddComponent<AudioSource>();
        source.clip = &loop;
        source.loop = true;
        source.Play();
        sources.push_back(&source);
    }
    // One untimed step, so work left over from starting the sources is not charged to the first
    // measured frame.
    engine.Step(1.0 / 64);
    return sources;
}

// One engine frame with N looping sources sounding.
void AudioFrame(benchmark::State& state) {
    Debug::SetCapture(false);
    Engine engine;
    MakeLoops(engine, state.range(0));
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        engine.Step(1.0 / 64);
        allocations += bench::Allocations() - before;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(AudioFrame)->Arg(16)->Arg(256);

// One Play of a source, restarting it, while N sources sound.
void AudioPlay(benchmark::State& state) {
    Debug::SetCapture(false);
    Engine engine;
    std::vector<AudioSource*> sources = MakeLoops(engine, state.range(0));
    size_t next = 0;
    for (auto _ : state) {
        sources[next]->Play();
        if (++next == sources.size()) next = 0;
        // Also true when `next` wraps to 0. With 1000 sources the journal is cleared every 1000
        // plays; with 10000, at each multiple of 1024 up to 9216 and again at the wrap.
        if ((next & 1023) == 0) AudioJournal::Clear();  // keeps its room, so the journal stays small
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AudioPlay)->Arg(1000)->Arg(10000)->Arg(100000);
}  // namespace

BENCHMARK_MAIN();
