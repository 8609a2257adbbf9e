#pragma once
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Ref.h"

class ParticleSystem;

// Resets the render statics for each engine, applies a scene's sky, and ends particle
// systems that do not loop.
class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    void SceneLoaded(const nlohmann::json& settings) override;
    void BeforeLateUpdate() override;
    // A system that does not loop, to be stopped when its duration is up.
    void Watch(ParticleSystem& system);

private:
    std::vector<Ref<ParticleSystem>> running_;
};
