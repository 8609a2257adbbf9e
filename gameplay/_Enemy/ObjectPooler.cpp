/*
 * Keeps projectile copies in a vector read from head: Start fills it with inactive copies,
 * GetPooledObject takes the next live one or makes a new one, and ReturnToPool queues it again.
 */
#include "gameplay/_Enemy/ObjectPooler.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Schema.h"

REGISTER_COMPONENT(ObjectPooler);

void ObjectPooler::Describe(Schema<ObjectPooler>& s) {
    s.Field("objectPrefab", &ObjectPooler::objectPrefab).Field("poolSize", &ObjectPooler::poolSize);
}

void ObjectPooler::Start() {
    for (int i = 0; i < poolSize; ++i) {
        GameObject& copy = Instantiate(*objectPrefab);
        copy.SetActive(false);
        objectPool.emplace_back(copy);
    }
}

GameObject& ObjectPooler::GetPooledObject(Vector3 position, Quaternion rotation) {
    while (head < objectPool.size()) {
        Ref<GameObject> next = objectPool[head++];
        if (!next) continue;  // destroyed while it waited
        next->transform().SetPositionAndRotation(position, rotation);
        next->SetActive(true);
        return *next;
    }
    return Instantiate(*objectPrefab, position, rotation);
}

void ObjectPooler::ReturnToPool(GameObject& obj) {
    obj.SetActive(false);
    // Cuts off the used slots once they fill half the vector: with head at 5 of 10, five entries
    // move down and head returns to 0.
    if (head > 0 && head * 2 >= objectPool.size()) {
        objectPool.erase(objectPool.begin(), objectPool.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
    objectPool.emplace_back(obj);
}
