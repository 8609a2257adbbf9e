#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"

class RectTransform;
class Text;

// The message toast: writes the message, slides its panel in, holds it and slides it back.
class TextDisplayer : public Behaviour {
public:
    Ref<RectTransform> textpanel;  // scene data
    Ref<Text> text;                // scene data
    float moveDuration = 0.5f;
    float stayDuration = 2;
    Vector2 originalAnchoredPos;   // taken at start

    static void Describe(Schema<TextDisplayer>& s);

    void ShowText(const std::string& msj);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};
