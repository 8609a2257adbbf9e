#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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
    for (auto _ : state) {
        float t = static_cast<float>(frame++) / 64;
        for (size_t i = 0; i < carried.size(); ++i) {
            float a = t + static_cast<float>(i);
            carried[i]->SetPosition({30 + 20 * std::cos(a), 1.5f, 30 + 20 * std::sin(a)});
        }
        engine.Step(1.0 / 64);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(PhysicsStep1000Colliders)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
