#include "gameplay/Environment/ParticleOnMove.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/render/ParticleSystem.h"

REGISTER_COMPONENT(ParticleOnMove);

void ParticleOnMove::Describe(Schema<ParticleOnMove>& s) {
    s.Field("minMoveThreshold", &ParticleOnMove::minMoveThreshold);
}

void ParticleOnMove::Start() {
    ps = GetComponent<ParticleSystem>();
    lastPosition = transform().position();
}

// The threshold is per frame, so the speed that starts the particles follows the frame rate.
void ParticleOnMove::Update() {
    Vector3 now = transform().position();
    if (Vector3::Distance(now, lastPosition) > minMoveThreshold) {
        if (!ps->isPlaying()) ps->Play();
    } else if (ps->isPlaying()) {
        ps->Stop();
    }
    lastPosition = now;
}
