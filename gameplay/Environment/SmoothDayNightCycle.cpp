/*
 * Update counts the time and starts SwapSkyboxRoutine, which spreads one change over many frames
 * and flips isDay in the middle. The two share the transitioning flag, which keeps a second change
 * from starting while one runs.
 */
#include "gameplay/Environment/SmoothDayNightCycle.h"

#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/render/DynamicGI.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

REGISTER_COMPONENT(SmoothDayNightCycle);

void SmoothDayNightCycle::Describe(Schema<SmoothDayNightCycle>& s) {
    s.Field("directionalLight", &SmoothDayNightCycle::directionalLight)
        .Field("daySkybox", &SmoothDayNightCycle::daySkybox)
        .Field("nightSkybox", &SmoothDayNightCycle::nightSkybox)
        .Field("minIntensity", &SmoothDayNightCycle::minIntensity)
        .Field("maxIntensity", &SmoothDayNightCycle::maxIntensity)
        .Field("transitionDuration", &SmoothDayNightCycle::transitionDuration)
        .Field("dayLength", &SmoothDayNightCycle::dayLength)
        .Field("isDay", &SmoothDayNightCycle::isDay)
        .Field("phaseTimer", &SmoothDayNightCycle::phaseTimer)
        .Field("transitioning", &SmoothDayNightCycle::transitioning);
}

void SmoothDayNightCycle::Start() {
    RenderSettings::skybox = daySkybox;
    directionalLight->intensity = maxIntensity;
}

// The timer keeps counting through a change, so changes start every dayLength seconds.
void SmoothDayNightCycle::Update() {
    phaseTimer += Time::deltaTime;
    // A change longer than dayLength delays the next one until the flag clears.
    if (!transitioning && phaseTimer >= dayLength) {
        phaseTimer = 0;
        StartRoutine(SwapSkyboxRoutine());
    }
}

float SmoothDayNightCycle::HalfStep() const {
    float half = transitionDuration / 2;
    // With a 5 second change, a 0.02 second frame gives 0.02 / 2.5 = 0.008, about 125 frames for a
    // half.
    return half > 0 ? Time::deltaTime / half : 1;
}

Routine SmoothDayNightCycle::SwapSkyboxRoutine() {
    transitioning = true;
    float from = isDay ? maxIntensity : minIntensity;
    float to = isDay ? minIntensity : maxIntensity;
    float t = 0;
    while (t < 1) {
        t += HalfStep();
        // The last step can carry t past 1; the clamp stops the light at its target.
        directionalLight->intensity = from + (to - from) * Mathf::Clamp01(t);
        co_await NextFrame{};
    }
    // isDay still names the phase being left here, so it is flipped only after the sky is chosen.
    RenderSettings::skybox = isDay ? nightSkybox : daySkybox;
    DynamicGI::UpdateEnvironment();
    isDay = !isDay;
    t = 0;
    while (t < 1) {
        t += HalfStep();
        co_await NextFrame{};
    }
    transitioning = false;
}
