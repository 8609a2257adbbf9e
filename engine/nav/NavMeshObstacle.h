#pragma once
#include "engine/Behaviour.h"

// Marks the solid colliders of its object and of its children as obstacles: agents walk
// around them (kept an agent radius away) and never on top of them. Nearest marker wins.
class NavMeshObstacle : public Behaviour {
public:
    static void Describe(Schema<NavMeshObstacle>&) {}
};
