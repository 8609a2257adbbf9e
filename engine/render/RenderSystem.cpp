/*
 * Keeps render state that outlives any one engine: construction puts the statics back to defaults,
 * and a loaded scene may then replace the sky. Watched particle systems sit in a list that is
 * pruned before each late update.
 */
#include "engine/render/RenderSystem.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/render/DynamicGI.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"

REGISTER_ENGINE_SYSTEM(RenderSystem, SystemSlot::Render);

RenderSystem::RenderSystem() {
    RenderSettings::skybox.Reset();
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    DynamicGI::updateEnvironmentCount = 0;
    Screen::sleepTimeout = Screen::kSystemSetting;
}

void RenderSystem::SceneLoaded(const nlohmann::json& settings) {
    auto sky = settings.find("skybox");
    // A scene that names no sky keeps the current one, as does one whose name fails below.
    if (sky == settings.end()) return;
    std::string error;
    Asset* found = sky->is_string() ? Engine::Get().GetAssets().Find(typeid(Material), sky->get<std::string>(), &error)
                                    : nullptr;
    if (!found) {
        Debug::LogError(fmt::format("scene settings 'skybox': {}", sky->is_string() ? error : "expected a material name"));
        return;
    }
    RenderSettings::skybox = static_cast<Material*>(found);
}

void RenderSystem::Watch(ParticleSystem& system) { running_.emplace_back(&system); }

void RenderSystem::BeforeLateUpdate() {
    std::erase_if(running_, [](const Ref<ParticleSystem>& r) {
        ParticleSystem* p = r.TryGet();
        if (!p || !p->playing_) return true;
        // Reads loop afresh, so a system switched to looping after Watch stays listed. With
        // duration 5, one started at 10 s stays at 14.9 s and stops at 15 s.
        if (p->loop || Time::timeMicros - p->startedMicros_ < Time::ToMicros(p->duration)) return false;
        p->Stop();
        return true;
    });
}
