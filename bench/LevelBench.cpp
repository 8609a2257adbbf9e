// One frame of the level "GamePlay" (player, camera, savers, the swinging bat), standing and
// walking, with the heap allocations of each steady-state frame; and a reload of the level.
#include <benchmark/benchmark.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/input/ScriptedInput.h"

#include "bench/AllocationCounter.h"

namespace {
constexpr double kFrame = 1.0 / 64;

void Measure(benchmark::State& state, Engine& engine) {
    long frameAllocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        engine.Step(kFrame);
        frameAllocations += bench::Allocations() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(frameAllocations), benchmark::Counter::kAvgIterations);
}

// The store is not needed for a frame; without a data directory nothing is written.
void LevelFrameStanding(benchmark::State& state) {
    Debug::SetCapture(false);
    Engine engine;
    if (!engine.LoadSceneNow("GamePlay")) {
        state.SkipWithError("GamePlay did not load");
        return;
    }
    engine.Steps(128, kFrame);  // past the start and the model change
    Measure(state, engine);
}
BENCHMARK(LevelFrameStanding)->Unit(benchmark::kNanosecond);

// Walking east across the open ground; 600 frames stay clear of the wall.
void LevelFrameWalking(benchmark::State& state) {
    Debug::SetCapture(false);
    Engine engine;
    if (!engine.LoadSceneNow("GamePlay")) {
        state.SkipWithError("GamePlay did not load");
        return;
    }
    engine.Steps(128, kFrame);
    ScriptedInput::Stick({1, 0}, 1000);
    engine.Steps(16, kFrame);  // up to walking speed
    Measure(state, engine);
}
BENCHMARK(LevelFrameWalking)->Iterations(600)->Unit(benchmark::kNanosecond);

// A death's reload of the level: the old scene goes, the new one loads and plays its first frame.
void LevelReload(benchmark::State& state) {
    Debug::SetCapture(false);
    Engine engine;
    if (!engine.LoadSceneNow("GamePlay")) {
        state.SkipWithError("GamePlay did not load");
        return;
    }
    engine.Steps(128, kFrame);
    for (auto _ : state) {
        engine.LoadSceneNow("GamePlay");
        engine.Step(kFrame);
    }
}
BENCHMARK(LevelReload)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
