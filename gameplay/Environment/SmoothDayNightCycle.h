#pragma once
#include "engine/Behaviour.h"

class Light;
class Material;

// Alternates day and night: every `dayLength` seconds the sun fades over half a change, the
// sky swaps, and the other half only holds.
class SmoothDayNightCycle : public Behaviour {
public:
    Ref<Light> directionalLight;  // scene data
    Ref<Material> daySkybox;      // scene data
    Ref<Material> nightSkybox;    // scene data

    float minIntensity = 0.75f;
    float maxIntensity = 2;
    float transitionDuration = 5;  // one change: half fading, half holding
    float dayLength = 10;          // from the start of one change to the start of the next

    static void Describe(Schema<SmoothDayNightCycle>& s);

    bool day() const { return isDay; }

protected:
    void Start() override;
    void Update() override;

private:
    Routine SwapSkyboxRoutine();
    // One frame's share of a half change; a half of no length completes at once.
    float HalfStep() const;

    bool isDay = true;
    float phaseTimer = 0;
    bool transitioning = false;
};
