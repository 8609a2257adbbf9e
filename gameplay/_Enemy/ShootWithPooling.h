#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

class AudioSource;
class ObjectPooler;

// Fires a projectile from its pool straight ahead of the spawn point and gives it back when
// its flight time is over. Projectiles still out when the shooter is destroyed go back at once.
class ShootWithPooling : public Behaviour {
public:
    // The shooter created last; nothing reads it.
    static inline Ref<ShootWithPooling> shooting;

    Ref<ObjectPooler> pooler;   // scene data
    Ref<Transform> spawnPoint;  // scene data: pose and direction of each shot
    Ref<AudioSource> shoot;     // scene data

    static constexpr float kSpeed = 20;
    static constexpr float kLifeTime = 3;

    static void Describe(Schema<ShootWithPooling>& s);

    void Shoot();
    // Flies a projectile to a point, then gives it back; start it on this shooter.
    Routine MoveBullet(Ref<GameObject> bullet, Vector3 targetPoint, float speed);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine MoveBulletForward(Ref<GameObject> bullet, Vector3 direction, float speed, float lifeTime);
    Routine ReturnBulletToPool(Ref<GameObject> bullet, float delay);
    void Launched(const Ref<GameObject>& bullet);
    void GiveBack(const Ref<GameObject>& bullet);

    std::vector<Ref<GameObject>> inFlight;
};
