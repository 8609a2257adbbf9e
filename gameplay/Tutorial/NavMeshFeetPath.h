#pragma once
#include "engine/Behaviour.h"

// A path guide drawn on the ground, shown or hidden at the player's request.
class NavMeshFeetPath : public Behaviour {
public:
    Ref<GameObject> Path;  // scene data

    static void Describe(Schema<NavMeshFeetPath>& s);

    void Showpath(bool obj);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
