#include <benchmark/benchmark.h>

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
    long allocations = 0;
    for (auto _ : state) {
        float t = static_cast<float>(frame++) / 64;
        for (size_t i = 0; i < carried.size(); ++i) {
            float a = t + static_cast<float>(i);
            carried[i]->SetPosition({30 + 20 * std::cos(a), 1.5f, 30 + 20 * std::sin(a)});
        }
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
    engine.Step(1.0 / 64);
    int frame = 0;
    long allocations = 0;
    for (auto _ : state) {
        float sway = 0.05f * std::sin(static_cast<float>(frame++) / 8);
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->SetPosition({static_cast<float>(i % 10) * 4 + sway, 1, static_cast<float>(i / 10) * 4});
        long before = bench::Allocations();
        engine.Step(1.0 / 64);
        allocations += bench::Allocations() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(PhysicsStep1000Colliders)->Unit(benchmark::kNanosecond);
BENCHMARK(PhysicsStepSteadyContacts)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
