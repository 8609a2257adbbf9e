#pragma once
#include <cstddef>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

class Prefab;

// A queue of inactive copies of a projectile template, handed out oldest first. It never
// shrinks: a copy made because the queue was empty joins it when given back.
class ObjectPooler : public Behaviour {
public:
    Ref<Prefab> objectPrefab;  // scene data: the projectile template
    int poolSize = 10;         // copies made before the first frame

    static void Describe(Schema<ObjectPooler>& s);

    // An active copy at that pose.
    GameObject& GetPooledObject(Vector3 position, Quaternion rotation);
    // Switches the copy off and queues it at the back.
    void ReturnToPool(GameObject& obj);
    size_t queued() const { return objectPool.size() - head; }

protected:
    void Start() override;

private:
    // First in, first out over one vector, so a steady stream of shots allocates nothing.
    std::vector<Ref<GameObject>> objectPool;
    size_t head = 0;
};
