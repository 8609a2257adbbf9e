#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Asset.h"
#include "engine/Math.h"

class GameObject;
class Transform;

// An object tree kept as scene data (`assets/prefabs/<name>.json`), instantiated on demand.
class Prefab : public Asset {
public:
    nlohmann::json data;
};

// Builds the prefab's objects and activates them (Awake/OnEnable before returning).
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
