#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/Camera/CameraFollow.h"

namespace {

// One frame of the level with the orbit camera: a target circling among 900 static boxes,
// the camera casting its obstacle ray against all of them and turning under a drag.
void OrbitCameraFrame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 900; ++i) {
        GameObject& g = GameObject::Create("tile");
        g.transform().SetPosition({static_cast<float>(i % 30) * 2, (i % 7 == 0) ? 2.0f : -1.0f,
                                   static_cast<float>(i / 30) * 2});
        g.AddComponent<BoxCollider>().size = {2, 1, 2};
    }
    GameObject& target = GameObject::Create("target");
    GameObject& camera = GameObject::Create("camera");
    auto& follow = camera.AddComponent<CameraFollow>();
    follow.Player = &target.transform();
    follow.collisionLayer = LayerMask::Everything();
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++) / 64;
        target.transform().SetPosition({30 + 20 * std::cos(t), 0.5f, 30 + 20 * std::sin(t)});
        follow.ManualRotate({3, std::sin(t) * 5});
        engine.Step(1.0 / 64);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(OrbitCameraFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
