#pragma once
#include <vector>

#include "engine/Behaviour.h"

class AudioSource;

// Pops one of its panels up and away whenever something bumps into its object.
class collision : public Behaviour {
public:
    std::vector<Ref<GameObject>> panels;  // scene data: UI panels with a RectTransform
    Ref<AudioSource> sound;               // scene data

    static constexpr float kStepSeconds = 0.4f;

    static void Describe(Schema<collision>& s);

protected:
    void OnCollisionEnter(const Collision& hit) override;
};
