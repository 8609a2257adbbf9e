#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"

// A UI text label.
class Text : public Behaviour {
public:
    std::string text;              // scene data
    Color color = Color::black();  // scene data
    int fontSize = 14;             // scene data

    static void Describe(Schema<Text>& s);
};
