/*
 * Tracks whether a particle system is playing, how often it started and when, following the
 * component's enabling and disabling.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/Engine.h"
#include "engine/Schema.h"
#include "engine/render/RenderSystem.h"
#include "engine/Time.h"

REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Describe(Schema<ParticleSystem>& s) {
    s.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration);
    s.Method("Play", &ParticleSystem::Play).Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Play() {
    // Play while already playing neither counts again nor moves the start time.
    if (playing_) return;
    playing_ = true;
    ++playCount_;
    startedMicros_ = Time::timeMicros;
    // Only a system that does not loop is handed to RenderSystem, at each start.
    if (!loop) Engine::Get().System<RenderSystem>().Watch(*this);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(); }
