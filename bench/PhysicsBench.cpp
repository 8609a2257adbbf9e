#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// One frame of a level: 900 static boxes (a 30 x 30 grid of floor tiles and pillars),
// 50 balls under physics bouncing on them and 50 trigger volumes carried by their transforms.
void PhysicsStep1000Colliders(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 900; ++i) {
        GameObject& g = GameObject::Create("tile");
        g.transform().SetPosition({static_cast<float>(i % 30) * 2, (i % 7 == 0) ? 1.0f : 0.0f,
                                   static_cast<float>(i / 30) * 2});
        g.AddComponent<BoxCollider>().size = {2, 1, 2};
    }
    for (int i = 0; i < 50; ++i) {
        GameObject& g = GameObject::Create("ball");
        g.transform().SetPosition({static_cast<float>(i % 10) * 6 + 1, 3.0f + static_cast<float>(i / 10),
                                   static_cast<float>(i / 10) * 12 + 1});
        g.AddComponent<SphereCollider>().radius = 0.4f;
        g.AddComponent<Rigidbody>().SetVelocity({1, 0, 0.5f});
    }
    std::vector<Transform*> carried;
    for (int i = 0; i < 50; ++i) {
        GameObject& g = GameObject::Create("zone");
        auto& b = g.AddComponent<BoxCollider>();
        b.isTrigger = true;
        carried.push_back(&g.transform());
    }
    int frame = 0;
    auto carry = [&] {
        float t = static_cast<float>(frame++) / 64;
        for (size_t i = 0; i < carried.size(); ++i) {
            float a = t + static_cast<float>(i);
            carried[i]->SetPosition({30 + 20 * std::cos(a), 1.5f, 30 + 20 * std::sin(a)});
        }
    };
    // One turn of the zones first, so the contact buffers have grown to what a turn needs.
    for (int i = 0; i < 403; ++i) {
        carry();
        engine.Step(1.0 / 64);
    }
    long allocations = 0;
    for (auto _ : state) {
        carry();
        long before = bench::Allocations();
        engine.Step(1.0 / 64);
        allocations += bench::Allocations() - before;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Steady contacts: 100 body triggers, each overlapping its two limbs, all swaying a little every
// frame (so every pair is tested again) without any pair beginning or ending.
void PhysicsStepSteadyContacts(benchmark::State& state) {
    Engine engine;
    std::vector<Transform*> bodies;
    for (int i = 0; i < 100; ++i) {
        GameObject& body = GameObject::Create("body");
        body.transform().SetPosition({static_cast<float>(i % 10) * 4, 1, static_cast<float>(i / 10) * 4});
        auto& trigger = body.AddComponent<BoxCollider>();
        trigger.size = {1, 2, 1};
        trigger.isTrigger = true;
        for (float side : {-0.4f, 0.4f}) {
            GameObject& limb = GameObject::Create("limb", &body.transform());
            limb.transform().SetLocalPosition({side, 0, 0});
            limb.AddComponent<SphereCollider>().radius = 0.2f;
        }
        bodies.push_back(&body.transform());
    }
    int frame = 0;
    auto sway = [&] {
        float by = 0.05f * std::sin(static_cast<float>(frame++) / 8);
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->SetPosition({static_cast<float>(i % 10) * 4 + by, 1, static_cast<float>(i / 10) * 4});
    };
    for (int i = 0; i < 64; ++i) {  // the pairs begin, the buffers grow
        sway();
        engine.Step(1.0 / 64);
    }
    long allocations = 0;
    for (auto _ : state) {
        sway();
        long before = bench::Allocations();
        engine.Step(1.0 / 64);
        allocations += bench::Allocations() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Idle level geometry: n static boxes that never move, one ball rolling over them.
void PhysicsStepStaticBoxes(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::sqrt(static_cast<double>(n)));
    for (int i = 0; i < n; ++i) {
        GameObject& g = GameObject::Create("tile");
        g.transform().SetPosition({static_cast<float>(i % side) * 2, 0, static_cast<float>(i / side) * 2});
        g.AddComponent<BoxCollider>().size = {2, 1, 2};
    }
    GameObject& ball = GameObject::Create("ball");
    ball.transform().SetPosition({1, 1, 1});
    ball.AddComponent<SphereCollider>().radius = 0.4f;
    ball.AddComponent<Rigidbody>().SetVelocity({1, 0, 1});
    engine.Steps(64, 1.0 / 64);  // the ball lands and rolls; the contact buffers grow
    long allocations = 0;
    for (auto _ : state) {
        long before = bench::Allocations();
        engine.Step(1.0 / 64);
        allocations += bench::Allocations() - before;
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

// 15 s of play beside 2,000 trigger boxes stacked in one place (every pair of them overlaps):
// a ball rolls through the stack and a carried box sweeps through it and back, so pairs begin
// and end while the stacked pairs stay. One iteration is the whole 15 s; peak memory beside it.
void PhysicsStackedTriggers2000(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        GameObject& floor = GameObject::Create("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {100, 1, 100};
        for (int i = 0; i < 2000; ++i) {
            GameObject& g = GameObject::Create("zone");
            g.transform().SetPosition({0, 0.5f + static_cast<float>(i) * 0.0005f, 0});
            g.AddComponent<BoxCollider>().isTrigger = true;
        }
        GameObject& ball = GameObject::Create("ball");
        ball.transform().SetPosition({-10, 0.4f, 0.2f});
        ball.AddComponent<SphereCollider>().radius = 0.4f;
        ball.AddComponent<Rigidbody>().SetVelocity({2, 0, 0});
        GameObject& sweeper = GameObject::Create("sweeper");
        sweeper.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        for (int frame = 0; frame < 15 * 64; ++frame) {
            float t = static_cast<float>(frame) / 64;
            sweeper.transform().SetPosition({4 * std::sin(t), 0.8f, -0.2f});
            engine.Step(1.0 / 64);
        }
    }
    state.counters["peakMiB"] = PeakMiB();
}

}  // namespace

BENCHMARK(PhysicsStep1000Colliders)->Unit(benchmark::kNanosecond);
BENCHMARK(PhysicsStepSteadyContacts)->Unit(benchmark::kNanosecond);
BENCHMARK(PhysicsStepStaticBoxes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStackedTriggers2000)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
