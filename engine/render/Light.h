#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

// A light stand-in: its values are kept for whoever reads them.
class Light : public Behaviour {
public:
    float intensity = 1;           // scene data
    Color color = Color::white();  // scene data

    static void Describe(Schema<Light>& s);
};
