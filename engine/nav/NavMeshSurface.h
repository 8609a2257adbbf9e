#pragma once
#include "engine/Behaviour.h"

// Marks the solid colliders of its object and of the object's children as walkable ground
// for the navigation mesh, which is built when the scene loads (or at NavMesh::Bake).
class NavMeshSurface : public Behaviour {
public:
    static void Describe(Schema<NavMeshSurface>&) {}
};
