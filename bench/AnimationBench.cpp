/*
 * Measures the time and heap allocations of engine frames dominated by animation, in three
 * set-ups: full walking players, bare animators fed a changing speed, and platforms moved by keyed
 * paths. Each benchmark writes the controller files to a temporary folder, starts an engine on it,
 * builds its objects and runs 60 frames to get past start-up. Measure then times the steps that
 * follow and reports the results per object and per frame.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/anim/Animator.h"
#include "engine/controller/ThirdPersonController.h"
#include "engine/input/InputHolder.h"
#include "engine/physics/CharacterController.h"

#include "bench/AllocationCounter.h"

namespace {
// A walker's loop with two footsteps, and the five parameters the controller writes.
constexpr const char* kWalker = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "MotionSpeed", "type": "float"},
                 {"name": "Grounded", "type": "bool"}, {"name": "Jump", "type": "bool"},
                 {"name": "FreeFall", "type": "bool"}, {"name": "attack", "type": "trigger"}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true,
     "transitions": [{"to": "Walk", "conditions": [{"parameter": "Speed", "greater": 0.1}]}]},
    {"name": "Walk", "length": 0.75, "loop": true,
     "events": [{"time": 0.2, "method": "OnFootstep"}, {"time": 0.55, "method": "OnFootstep"}],
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "less": 0.1}]}]}],
  "anyState": [{"to": "Idle", "conditions": [{"parameter": "attack"}]}]})";

// Steps the engine once per iteration and reports the heap allocations of each frame.
void Measure(benchmark::State& state, Engine& engine, const std::function<void()>& beforeStep = [] {}) {
    // beforeStep runs inside the timed loop but before the allocation count is read, so its time
    // is measured and its allocations are not.
    long allocations = 0;
    for (auto _ : state) {
        beforeStep();
        const long before = bench::Allocations();
        engine.Step(1.0 / 60);
        allocations += bench::Allocations() - before;
    }
    // An item is one object stepped once: 100 iterations with 256 objects make 25600 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// A platform that shuttles and tilts its deck: two keyed paths, sampled every step.
constexpr const char* kShuttle = R"({
  "states": [
    {"name": "Shuttle", "length": 4, "loop": true,
     "keys": {"": [{"time": 0, "position": [0, 0, 0]}, {"time": 2, "position": [0, 0, 8]},
                   {"time": 4, "position": [0, 0, 0]}],
              "Deck": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 1, "rotation": [5, 0, 0]},
                       {"time": 3, "rotation": [-5, 0, 0]}, {"time": 4, "rotation": [0, 0, 0]}]}}]})";

std::filesystem::path Assets() {
    auto dir = std::filesystem::temp_directory_path() / "animation-bench-assets";
    std::filesystem::create_directories(dir / "animators");
    // The temporary stream closes at the end of the statement, so the file is complete before an
    // engine loads it. Each call overwrites the files with the same content.
    std::ofstream(dir / "animators" / "Walker.json") << kWalker;
    std::ofstream(dir / "animators" / "Shuttle.json") << kShuttle;
    return dir;
}

// Frames of 1/60 s with `range(0)` walking players: controller, capsule and animator each.
void WalkingPlayersFrame(benchmark::State& state) {
    EngineOptions options;
    options.assetsDir = Assets();
    Engine engine(options);
    GameObject::Create("Camera").tag = "MainCamera";
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject& g = GameObject::Create("Player");
        // Players stand two units apart along x, so their capsules don't start on top of each
        // other.
        g.transform().SetPosition({static_cast<float>(i) * 2, 0, 0});
        g.AddComponent<CharacterController>();
        g.AddComponent<InputHolder>().move = {0.3f, 1};
        Animator& a = g.AddComponent<Animator>();
        a.controller = engine.GetAssets().Get<AnimatorController>("Walker");
        // The scene has no floor; without gravity the players aren't pulled down while they walk.
        g.AddComponent<ThirdPersonController>().Gravity = 0;
    }
    engine.Steps(60, 1.0 / 60);  // past the start, into the walk
    Measure(state, engine);
}
BENCHMARK(WalkingPlayersFrame)->Arg(1)->Arg(16)->Arg(256);

// Animators alone: parameter writes (by name, or by id as a guard sets its flags) and state
// steps, no controller.
void StepAnimators(benchmark::State& state, bool byId) {
    EngineOptions options;
    options.assetsDir = Assets();
    Engine engine(options);
    std::vector<Animator*> animators;
    for (int64_t i = 0; i < state.range(0); ++i) {
        Animator& a = GameObject::Create("A").AddComponent<Animator>();
        a.controller = engine.GetAssets().Get<AnimatorController>("Walker");
        animators.push_back(&a);
    }
    float speed = 0;
    // Hashed at compile time, so the by-id variant passes a ready number where the other passes
    // the name on every write.
    constexpr int kSpeed = Animator::StringToHash("Speed");
    auto write = [&] {
        // Climbs in steps of 0.05 until it passes 1, then drops to 0. Each sweep crosses the 0.1
        // threshold both ways, so the animators keep switching between Idle and Walk instead of
        // resting in one state.
        speed = speed > 1 ? 0 : speed + 0.05f;
        for (Animator* a : animators) byId ? a->SetFloat(kSpeed, speed) : a->SetFloat("Speed", speed);
    };
    // The warm-up writes too, so the measured steps carry on from a speed sweep already in
    // progress.
    for (int i = 0; i < 60; ++i) {
        write();
        engine.Step(1.0 / 60);
    }
    Measure(state, engine, write);
}
void AnimatorStep(benchmark::State& state) { StepAnimators(state, false); }
void AnimatorStepById(benchmark::State& state) { StepAnimators(state, true); }
BENCHMARK(AnimatorStep)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(AnimatorStepById)->Arg(16)->Arg(256)->Arg(4096);

// Keyed animators: `range(0)` shuttling platforms, each moving itself and tilting its deck.
void KeyedAnimatorStep(benchmark::State& state) {
    EngineOptions options;
    options.assetsDir = Assets();
    Engine engine(options);
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject& platform = GameObject::Create("Platform");
        // The child's name must match the "Deck" path in the keys; the empty path moves the
        // platform itself.
        GameObject::Create("Deck", &platform.transform());
        platform.AddComponent<Animator>().controller = engine.GetAssets().Get<AnimatorController>("Shuttle");
    }
    // One second of the four-second loop, so measuring starts with the platforms already between
    // keys.
    engine.Steps(60, 1.0 / 60);
    Measure(state, engine);
}
BENCHMARK(KeyedAnimatorStep)->Arg(16)->Arg(256)->Arg(4096);
}  // namespace

BENCHMARK_MAIN();
