#pragma once
#include "engine/Behaviour.h"

// A camera stand-in: nothing is drawn.
class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // scene data
    float depth = 0;         // scene data

    static void Describe(Schema<Camera>& s);
    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main();
};
