#pragma once
#include "engine/Behaviour.h"

class Rigidbody;

// On the projectile template. A projectile does nothing itself on contact: the player's
// trigger decides by the template's tag.
class Bullet : public Behaviour {
public:
    static void Describe(Schema<Bullet>& s);

protected:
    void OnCollisionEnter(const Collision& collision) override;

private:
    Routine RemoveRigidbodyAfterDelay(Ref<Rigidbody> rb, float delay);
};
