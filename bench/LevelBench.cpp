// One frame of the level "GamePlay" (player, camera, savers, the guard yard), standing and
// walking, with the heap allocations of each steady-state frame; the level with 100 more
// guards in the yard: half chase the player (who stands unhurt in the middle), half patrol
// their points, and the same yard with every guard patrolling, reported per guard; and a
// reload of the level.
#include <benchmark/benchmark.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/input/ScriptedInput.h"
#include "gameplay/_Enemy/EnemyAI.h"
#include "gameplay/_Player/PlayerManager.h"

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

// Loads the level and plays past its start and the model change; false (and the benchmark
// skipped) when it does not load.
bool StartLevel(benchmark::State& state, Engine& engine) {
    Debug::SetCapture(false);
    if (!engine.LoadSceneNow("GamePlay")) {
        state.SkipWithError("GamePlay did not load");
        return false;
    }
    engine.Steps(128, kFrame);
    return true;
}

// The store is not needed for a frame; without a data directory nothing is written.
void LevelFrameStanding(benchmark::State& state) {
    Engine engine;
    if (!StartLevel(state, engine)) return;
    Measure(state, engine);
}
BENCHMARK(LevelFrameStanding)->Unit(benchmark::kNanosecond);

// Walking east across the open ground; 600 frames stay clear of the wall.
void LevelFrameWalking(benchmark::State& state) {
    Engine engine;
    if (!StartLevel(state, engine)) return;
    ScriptedInput::Stick({1, 0}, 1000);
    engine.Steps(16, kFrame);  // up to walking speed
    Measure(state, engine);
}
BENCHMARK(LevelFrameWalking)->Iterations(600)->Unit(benchmark::kNanosecond);

// A chaser never gets close enough to strike and never gives up; a patroller never sees the player.
void AddGuards(Engine& engine, int count, int chasers) {
    const Prefab& guard = *engine.GetAssets().Get<Prefab>("Guard");
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>(i % 10) * 3.6f - 16.2f;
        float z = 185 + static_cast<float>(i / 10) * 9;
        GameObject& g = Instantiate(guard, {x, 0, z}, Quaternion::identity());
        auto& ai = *g.GetComponent<EnemyAI>();
        bool chaser = chasers > 0 && i % (count / chasers) == 0;
        ai.chaseRange = chaser ? 1000 : 0;
        ai.chaseDuration = 1e9f;
        ai.attackRange = 0.5f;
        for (float dz : {-3.0f, 3.0f}) {
            GameObject& point = GameObject::Create("patrol");
            point.transform().SetPosition({x, 0, z + dz});
            ai.patrolPoints.emplace_back(&point.transform());
        }
    }
}

void LevelFrameGuards(benchmark::State& state) {
    const int guards = static_cast<int>(state.range(0));
    Debug::SetCapture(false);
    Engine engine;
    if (!engine.LoadSceneNow("GamePlay")) {
        state.SkipWithError("GamePlay did not load");
        return;
    }
    PlayerManager& player = *PlayerManager::instance;
    player.SetEnabled(false);  // strikes don't end the run with a reload
    engine.Steps(128, kFrame);
    player.transform().SetPosition({0, 0, 230});
    AddGuards(engine, guards, static_cast<int>(state.range(1)));
    engine.Steps(192, kFrame);  // chasers have reached the player, patrollers are on their rounds
    Measure(state, engine);
    state.counters["frame/guard"] =
        benchmark::Counter(guards, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LevelFrameGuards)
    ->ArgNames({"guards", "chasers"})
    ->Args({100, 50})
    ->Args({100, 0})
    ->Iterations(640)
    ->Unit(benchmark::kMicrosecond);

// A death's reload of the level: the old scene goes, the new one loads and plays its first frame.
void LevelReload(benchmark::State& state) {
    Engine engine;
    if (!StartLevel(state, engine)) return;
    for (auto _ : state) {
        engine.LoadSceneNow("GamePlay");
        engine.Step(kFrame);
    }
}
BENCHMARK(LevelReload)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
