#pragma once
#include <vector>

#include "engine/Behaviour.h"

template <class T>
class Schema;
class GameObject;

// Reveals its objects one after another each time it is enabled; also the menu's
// character chooser.
class EnableObjectsSequence : public Behaviour {
public:
    std::vector<Ref<GameObject>> objectsToEnable;  // scene data, revealed in this order
    float delay = 0.5f;                             // seconds before each reveal

    static void Describe(Schema<EnableObjectsSequence>& s);

    // Bound to the character buttons: the model the level starts with.
    void CurrentPlayer(int i);

protected:
    void OnEnable() override;

private:
    Routine Reveal();
};
