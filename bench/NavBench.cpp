#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

namespace {

Vector3 Pillar(int i) { return {static_cast<float>(i % 8) * 11 - 38.5f, 1, static_cast<float>(i / 8) * 11 - 38.5f}; }

// A point a patrol can reach: on the floor, clear of the pillars (half size 1.5, agent radius 0.5).
Vector3 Spot(unsigned& seed) {
    for (;;) {
        seed = seed * 1664525u + 1013904223u;
        float x = static_cast<float>((seed >> 8) % 9000) / 100 - 45;
        seed = seed * 1664525u + 1013904223u;
        float z = static_cast<float>((seed >> 8) % 9000) / 100 - 45;
        bool clear = true;
        for (int i = 0; i < 64; ++i)
            clear &= std::fabs(x - Pillar(i).x) > 2.1f || std::fabs(z - Pillar(i).z) > 2.1f;
        if (clear) return {x, 0, z};
    }
}

// One frame of 200 guards walking a 100 x 100 level with 64 pillars; each takes a new
// reachable destination when it arrives, as a patrol does.
void NavAgents200(benchmark::State& state) {
    Engine engine;
    GameObject& floor = GameObject::Create("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {100, 1, 100};
    floor.AddComponent<NavMeshSurface>();
    for (int i = 0; i < 64; ++i) {
        GameObject& p = GameObject::Create("pillar");
        p.transform().SetPosition(Pillar(i));
        p.AddComponent<BoxCollider>().size = {3, 2, 3};
        p.AddComponent<NavMeshObstacle>();
    }
    if (!NavMesh::Bake()) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    unsigned seed = 7;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        GameObject& g = GameObject::Create("guard");
        auto& a = g.AddComponent<NavMeshAgent>();
        a.Warp(Spot(seed));
        a.stoppingDistance = 0.5f;
        a.SetDestination(Spot(seed));
        agents.push_back(&a);
    }
    auto patrol = [&] {
        for (NavMeshAgent* a : agents)
            if (a->remainingDistance() <= a->stoppingDistance) a->SetDestination(Spot(seed));
        engine.Step(1.0 / 64);
    };
    for (int i = 0; i < 512; ++i) patrol();  // until the path buffers have grown to the longest paths
    long allocations = 0;
    for (auto _ : state) {
        long before = bench::Allocations();
        patrol();
        allocations += bench::Allocations() - before;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(NavAgents200)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
