/*
 * Answers a collision by picking a random panel, popping it up, moving it to its anchor origin
 * while it shrinks, and then restoring and hiding it. The sound starts together with the
 * animation.
 */
#include "gameplay/Mechanics/collision.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Schema.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiTween.h"

REGISTER_COMPONENT(collision);

void collision::Describe(Schema<collision>& s) {
    s.Field("panels", &collision::panels).Field("sound", &collision::sound);
}

void collision::OnCollisionEnter(const Collision&) {
    // With an empty list there is no index to draw, so the hit ends in a warning and without
    // sound.
    if (panels.empty()) {
        Debug::LogWarning(DebugName() + ": no panels to pop up");
        return;
    }
    Ref<GameObject> panel = panels[Random::Range(0, static_cast<int>(panels.size()))];
    panel->SetActive(true);
    Ref<RectTransform> rect = panel->GetComponent<RectTransform>();
    Transform& t = panel->transform();
    // A panel still popping is remembered as it is now, and put back there.
    const Vector2 anchored = rect->anchoredPosition;
    const Vector3 scale = t.localScale();
    // Two steps of 0.4 s: growing to full size, then moving and shrinking together, since Join
    // runs beside the Append before it. The callback comes after about 0.8 s, when the locals are
    // gone, so it captures by value.
    Tween::NewSequence()
        .Append(Tween::Scale(t, Vector3::one(), kStepSeconds).SetEase(Ease::OutBack))
        .Append(UiTween::AnchorPos(*rect, Vector2{0, 0}, kStepSeconds).SetEase(Ease::InOutSine))
        .Join(Tween::Scale(t, Vector3::zero(), kStepSeconds).SetEase(Ease::InBack))
        .AppendCallback([rect, panel, anchored, scale] {
            rect->anchoredPosition = anchored;
            panel->transform().SetLocalScale(scale);
            panel->SetActive(false);
        });
    sound->Play();
}
