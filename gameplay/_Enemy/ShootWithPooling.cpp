/*
 * Fires pooled projectiles and moves each by a routine of the shooter that sets its position frame
 * by frame. Shoot takes a copy from the pooler and starts its flight; Launched enters it in
 * inFlight, and GiveBack takes it out and returns it to the pool. OnDestroy returns what that list
 * still holds.
 */
#include "gameplay/_Enemy/ShootWithPooling.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/_Enemy/ObjectPooler.h"

REGISTER_COMPONENT(ShootWithPooling);

void ShootWithPooling::Describe(Schema<ShootWithPooling>& s) {
    s.Field("pooler", &ShootWithPooling::pooler)
        .Field("spawnPoint", &ShootWithPooling::spawnPoint)
        .Field("shoot", &ShootWithPooling::shoot);
    s.Method("Shoot", &ShootWithPooling::Shoot);
}

void ShootWithPooling::Awake() { shooting = this; }

// Its routines die with it: a projectile left in the air would stay a live hazard.
void ShootWithPooling::OnDestroy() {
    std::vector<Ref<GameObject>> out;
    out.swap(inFlight);
    // The pooler may have been destroyed first, and then there is no queue to go back to.
    if (!pooler) return;
    for (const Ref<GameObject>& bullet : out)
        if (bullet && bullet->activeSelf()) pooler->ReturnToPool(*bullet);
}

void ShootWithPooling::Shoot() {
    shoot->Play();
    Ref<GameObject> bullet = pooler->GetPooledObject(spawnPoint->position(), spawnPoint->rotation());
    // At 20 units a second for 3 seconds a shot travels about 60 units.
    StartRoutine(MoveBulletForward(bullet, spawnPoint->forward(), kSpeed, kLifeTime));
}

// The direction is fixed at the shot: no turning, falling or stopping on contact.
Routine ShootWithPooling::MoveBulletForward(Ref<GameObject> bullet, Vector3 direction, float speed, float lifeTime) {
    Launched(bullet);
    float timer = 0;
    while (timer < lifeTime) {
        Transform& t = bullet->transform();
        t.SetPosition(t.position() + direction * speed * Time::deltaTime);
        timer += Time::deltaTime;
        co_await NextFrame{};
    }
    GiveBack(bullet);
}

// A speed of zero or less ends the flight where it stands instead of dividing by it.
Routine ShootWithPooling::MoveBullet(Ref<GameObject> bullet, Vector3 targetPoint, float speed) {
    Launched(bullet);
    Vector3 start = bullet->transform().position();
    float duration = speed > 0 ? Vector3::Distance(start, targetPoint) / speed : 0;
    float elapsed = 0;
    while (duration > elapsed) {
        elapsed += Time::deltaTime;
        bullet->transform().SetPosition(Vector3::Lerp(start, targetPoint, elapsed / duration));
        co_await NextFrame{};
    }
    StartRoutine(ReturnBulletToPool(bullet, 0));
}

Routine ShootWithPooling::ReturnBulletToPool(Ref<GameObject> bullet, float delay) {
    co_await WaitForSeconds{delay};
    GiveBack(bullet);
}

void ShootWithPooling::Launched(const Ref<GameObject>& bullet) {
    // Copies destroyed in flight leave empty references, which would otherwise pile up here.
    std::erase_if(inFlight, [](const Ref<GameObject>& b) { return !b; });
    // A copy is listed once, however often it is launched.
    if (std::find(inFlight.begin(), inFlight.end(), bullet) == inFlight.end()) inFlight.push_back(bullet);
}

void ShootWithPooling::GiveBack(const Ref<GameObject>& bullet) {
    // Taken off the list before it is queued, so OnDestroy doesn't return it a second time.
    std::erase(inFlight, bullet);
    pooler->ReturnToPool(*bullet);
}
